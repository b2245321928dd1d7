#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace UITest
{
    /**
        Puts a component on the desktop (its own window, so it has a peer) and
        drives mouse and keys through the peer's handlers, the path real input
        takes: hit-testing, mouse listeners, focus and key propagation behave
        as in a host. Positions are in the component's local coordinates.
    */
    class EventDriver
    {
    public:
        explicit EventDriver (juce::Component& component);
        ~EventDriver();

        juce::ComponentPeer& getPeer() const;

        void moveTo (juce::Point<float> position);
        void press (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
        void release (juce::Point<float> position);
        void click (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
        void rightClick (juce::Point<float> position);
        /** Press at from, move in steps to to, release there. */
        void drag (juce::Point<float> from, juce::Point<float> to, int steps = 8,
                   juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
        void wheel (juce::Point<float> position, float deltaY);

        /** A key press delivered to the focused component (through the peer). */
        void pressKey (const juce::KeyPress& key);
        /** Types text: one key press per character. */
        void typeText (const juce::String& text);

        /** Centre of a child (any depth) in the driven component's coordinates. */
        juce::Point<float> centreOf (const juce::Component& child) const;

    private:
        void send (juce::Point<float> position, juce::ModifierKeys modifiers);

        juce::Component& component;
        /** Null once the component is gone: a test may delete it while the driver is still in scope. */
        juce::Component::SafePointer<juce::Component> stillThere { &component };
        juce::int64 time;
        bool wasOnDesktop = false;
    };
}
