#pragma once

#include "UITestSupport.h"

#include "ContainerBuilder.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UITest
{
    /** Counts the host-visible value changes and gestures of one host parameter. */
    class HostChangeCounter : public juce::AudioProcessorParameter::Listener
    {
    public:
        explicit HostChangeCounter (juce::RangedAudioParameter* parameter);
        ~HostChangeCounter() override;

        HostChangeCounter (const HostChangeCounter&) = delete;
        HostChangeCounter& operator= (const HostChangeCounter&) = delete;

        void parameterValueChanged (int, float) override           { ++valueChanges; }
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }

        int valueChanges = 0, begins = 0, ends = 0;

    private:
        juce::RangedAudioParameter* parameter;
    };

    /** Records what containers hand to the control editor. */
    class RecordingDelegate : public UIContainerDelegate
    {
    public:
        void openControlEditor (std::vector<ControlEditorEntry> entries) override  { requests.push_back (std::move (entries)); }
        std::vector<std::vector<ControlEditorEntry>> requests;
    };

    /** The editor's tick for one container: title colour, then refresh when it has output. */
    void tick (UIContainer& container, int times = 1);

    /** A held left button driven through the peer of an EventDriver's component: press,
        moves with the button down, release (positions in the component's coordinates). */
    class HeldMouse
    {
    public:
        explicit HeldMouse (EventDriver& driver);

        void press (juce::Point<float> position);
        void moveTo (juce::Point<float> position);
        void release (juce::Point<float> position);

    private:
        void send (juce::Point<float> position, juce::ModifierKeys modifiers);

        EventDriver& driver;
        juce::int64 time;
    };

    /** A point of a child in the driven component's coordinates, at fractions of the child's size. */
    juce::Point<float> pointIn (const juce::Component& root, const juce::Component& child, float fx, float fy);

    /**
        The product's processor (its real parameter layout) and the builder: containers
        are made from identifiers the way an editor makes them. A test folder derives its
        own fixture and gives it the size its containers have when a test names none.
    */
    class ContainerFixture : public testing::Test
    {
    protected:
        explicit ContainerFixture (juce::Rectangle<int> defaultSizeToUse) : defaultSize (defaultSizeToUse) {}

        void SetUp() override;

        std::vector<ParameterBase*> entries (const std::vector<std::string>& identifiers) const;

        /** Builds a container of a type for an element (own identifier, further identifiers,
            labels, colours, name), sets the delegate, attaches it, sizes it (an empty size: the
            fixture's default size) and runs one tick. */
        std::unique_ptr<UIContainer> build (int type, const std::string& identifier,
                                            const std::vector<std::string>& further = {},
                                            std::vector<std::string> labels = {},
                                            std::vector<juce::Colour> colours = {},
                                            const std::string& name = "",
                                            juce::Rectangle<int> size = {});

        /** build(), as the class the type should build; fails the test otherwise. */
        template <typename T>
        std::unique_ptr<T> buildAs (int type, const std::string& identifier,
                                    const std::vector<std::string>& further = {},
                                    std::vector<std::string> labels = {},
                                    std::vector<juce::Colour> colours = {},
                                    const std::string& name = "",
                                    juce::Rectangle<int> size = {})
        {
            return as<T> (build (type, identifier, further, std::move (labels), std::move (colours), name, size), type);
        }

        /** The built container as the class a type should build; fails the test otherwise. */
        template <typename T>
        static std::unique_ptr<T> as (std::unique_ptr<UIContainer> built, int type)
        {
            auto* typed = dynamic_cast<T*> (built.get());
            EXPECT_NE (typed, nullptr) << "type " << type << " built another class";

            if (typed == nullptr)
                return {};

            built.release();
            return std::unique_ptr<T> (typed);
        }

        /** Lets the value-tree state write pending values into its tree (where the undo
            manager records them). */
        void settle();

        void undo();
        void redo();

        ProcessorFixture processor;
        ContainerBuilder builder;
        RecordingDelegate delegate;

    private:
        const juce::Rectangle<int> defaultSize;
    };
}
