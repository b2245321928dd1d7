#pragma once

#include "ContainerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace ControlsTest
{
    /** Records the host gestures and value changes of one host parameter. */
    using GestureRecorder = UITest::HostChangeCounter;

    using UITest::RecordingDelegate;
    using UITest::tick;

    /** The product's processor, containers built through the builder from identifiers
        (a control's default size, a name when the test gives one). */
    class ControlsFixture : public UITest::ContainerFixture
    {
    protected:
        std::unique_ptr<UIContainer> build (int type, const std::string& identifier,
                                            const std::vector<std::string>& further = {},
                                            std::vector<std::string> labels = {},
                                            std::vector<juce::Colour> colours = {},
                                            const std::string& name = "",
                                            juce::Rectangle<int> size = { 0, 0, 120, 160 })
        {
            return buildContainer (type, identifier, further, std::move (labels), std::move (colours), name, size);
        }

        template <typename T>
        std::unique_ptr<T> buildAs (int type, const std::string& identifier,
                                    const std::vector<std::string>& further = {},
                                    std::vector<std::string> labels = {},
                                    std::vector<juce::Colour> colours = {},
                                    const std::string& name = "",
                                    juce::Rectangle<int> size = { 0, 0, 120, 160 })
        {
            return as<T> (build (type, identifier, further, std::move (labels), std::move (colours), name, size), type);
        }
    };
}
