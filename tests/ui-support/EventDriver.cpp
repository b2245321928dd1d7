/*
 * Drives a component through its own peer as real input would. The constructor puts the component
 * on the desktop if it is not there yet, then pumps messages so that a peer exists before the
 * first event. Every mouse helper ends in send, which stamps a rising time and calls the peer's
 * mouse handler. A press is a plain move followed by the buttons, and a release is the same
 * position with no buttons. The destructor takes the component off the desktop only if this driver
 * put it there and the component still exists.
 */
#include "EventDriver.h"
#include "UITestSupport.h"

namespace UITest
{
    EventDriver::EventDriver (juce::Component& target)
        : component (target), time (juce::Time::currentTimeMillis())
    {
        // Recorded so that the destructor undoes only what this constructor did.
        wasOnDesktop = component.isOnDesktop();

        if (! wasOnDesktop)
        {
            component.setVisible (true);
            component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        }

        // Gives the new window time to be created and shown, so getPeer finds a peer and
        // hit-testing works from the first event.
        pumpMessages (10);
    }

    EventDriver::~EventDriver()
    {
        // stillThere becomes null if the test deleted the component, and then the dangling
        // reference is never touched.
        if (stillThere != nullptr && ! wasOnDesktop && component.isOnDesktop())
            component.removeFromDesktop();
    }

    juce::ComponentPeer& EventDriver::getPeer() const
    {
        auto* peer = component.getPeer();
        jassert (peer != nullptr);
        return *peer;
    }

    void EventDriver::send (juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        // Every event a new time, so two presses are never taken for one.
        time += 50;
        getPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
    }

    void EventDriver::moveTo (juce::Point<float> position)
    {
        send (position, juce::ModifierKeys());
    }

    void EventDriver::press (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        // The button-free event first moves the mouse to the spot, so the second event is seen as
        // the buttons going down there.
        send (position, juce::ModifierKeys());
        send (position, buttons);
    }

    void EventDriver::release (juce::Point<float> position)
    {
        // Clearing the buttons at this position is what the peer takes as the end of the press.
        send (position, juce::ModifierKeys());
    }

    void EventDriver::click (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        press (position, buttons);
        release (position);
    }

    void EventDriver::rightClick (juce::Point<float> position)
    {
        click (position, juce::ModifierKeys::rightButtonModifier);
    }

    void EventDriver::drag (juce::Point<float> from, juce::Point<float> to, int steps, juce::ModifierKeys buttons)
    {
        press (from, buttons);

        // Intermediate points run from 1/steps of the way to the end itself. With 8 steps from (0,
        // 0) to (80, 0), the moves go to x 10, 20 and so on up to 80. With 0 steps no move is sent
        // and the press goes straight to release.
        for (int i = 1; i <= steps; ++i)
            send (from + (to - from) * ((float) i / (float) steps), buttons);

        release (to);
    }

    void EventDriver::wheel (juce::Point<float> position, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        // Wheel events also advance the shared clock, so their times stay ordered with the mouse
        // events.
        time += 50;
        getPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, time, details);
    }

    void EventDriver::pressKey (const juce::KeyPress& key)
    {
        getPeer().handleKeyPress (key);
    }

    void EventDriver::typeText (const juce::String& text)
    {
        // Each character goes out as its own key code and text character with no modifiers,
        // through the peer to the focused component.
        for (auto c : text)
            pressKey (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
    }

    juce::Point<float> EventDriver::centreOf (const juce::Component& child) const
    {
        // getLocalArea converts the child's bounds into the driven component's space through every
        // parent in between, so nested children work too.
        return component.getLocalArea (&child, child.getLocalBounds()).getCentre().toFloat();
    }
}
