#pragma once

#include "UITestSupport.h"

#include "ContainerBuilder.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ControlsTest
{
    /** Records the host gestures and value changes of one host parameter. */
    class GestureRecorder : public juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GestureRecorder (juce::RangedAudioParameter* parameter);
        ~GestureRecorder() override;

        void parameterValueChanged (int, float) override           { ++valueChanges; }
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }

        int begins = 0, ends = 0, valueChanges = 0;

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

    /** The product's processor, containers built through the builder from identifiers. */
    class ControlsFixture : public testing::Test
    {
    protected:
        void SetUp() override;

        /** Builds a container of a type for an element: its own identifier, the further
            identifiers, labels and colours; attaches it and gives it a size. */
        std::unique_ptr<UIContainer> build (int type, const std::string& identifier,
                                            const std::vector<std::string>& further = {},
                                            std::vector<std::string> labels = {},
                                            std::vector<juce::Colour> colours = {},
                                            const std::string& name = "",
                                            juce::Rectangle<int> size = { 0, 0, 120, 160 });

        template <typename T>
        std::unique_ptr<T> buildAs (int type, const std::string& identifier,
                                    const std::vector<std::string>& further = {},
                                    std::vector<std::string> labels = {},
                                    std::vector<juce::Colour> colours = {},
                                    const std::string& name = "",
                                    juce::Rectangle<int> size = { 0, 0, 120, 160 })
        {
            auto built = build (type, identifier, further, std::move (labels), std::move (colours), name, size);
            auto* typed = dynamic_cast<T*> (built.get());
            EXPECT_NE (typed, nullptr) << "type " << type << " built another class";

            if (typed == nullptr)
                return {};

            built.release();
            return std::unique_ptr<T> (typed);
        }

        /** Lets the value-tree state write pending values into its tree (the undo
            manager records them from there). */
        void settle();

        void undo();
        void redo();

        UITest::ProcessorFixture processor;
        ContainerBuilder builder;
        RecordingDelegate delegate;
    };

    /** The containers' editor tick: title colour, then refresh when it has output. */
    void tick (UIContainer& container, int times = 1);
}
