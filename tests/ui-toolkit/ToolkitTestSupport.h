#pragma once

#include "ContainerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace ToolkitTest
{
    using UITest::HostChangeCounter;
    using UITest::RecordingDelegate;
    using UITest::HeldMouse;
    using UITest::tick;
    using UITest::pointIn;

    /** The product's processor (its real parameter layout) and the builder: toolkit
        containers are made the way an editor makes them, unnamed, at a view's size. */
    class ToolkitFixture : public UITest::ContainerFixture
    {
    protected:
        std::unique_ptr<UIContainer> build (int type, const std::string& identifier,
                                            const std::vector<std::string>& further = {},
                                            std::vector<std::string> labels = {},
                                            std::vector<juce::Colour> colours = {},
                                            juce::Rectangle<int> size = { 0, 0, 240, 200 })
        {
            return buildContainer (type, identifier, further, std::move (labels), std::move (colours), "", size);
        }

        template <typename T>
        std::unique_ptr<T> buildAs (int type, const std::string& identifier,
                                    const std::vector<std::string>& further = {},
                                    std::vector<std::string> labels = {},
                                    std::vector<juce::Colour> colours = {},
                                    juce::Rectangle<int> size = { 0, 0, 240, 200 })
        {
            return as<T> (build (type, identifier, further, std::move (labels), std::move (colours), size), type);
        }

        float value (const std::string& identifier) const  { return processor.getPlainValue (identifier); }
        float minimumOf (const std::string& identifier) const;
        float maximumOf (const std::string& identifier) const;
    };
}
