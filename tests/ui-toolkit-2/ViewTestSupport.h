#pragma once

#include "ContainerTestSupport.h"

#include "Parameter.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ViewTest
{
    /** One parameter of a small test layout: identifier, range, default, kind. */
    struct ParameterSpec
    {
        enum Kind { floating, integer, boolean };

        std::string identifier;
        float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f;
        Kind kind = floating;
        float skew = 1.0f;
    };

    /**
        A stand-in processor whose value-tree state holds exactly the parameters
        a test names (booleans as AudioParameterBool, integers as
        AudioParameterInt), the engine Parameter objects that name them (index =
        position in the list), and published values for the views.
    */
    class SmallLayout
    {
    public:
        explicit SmallLayout (std::vector<ParameterSpec> specs);
        ~SmallLayout();

        Parameter* parameter (const std::string& identifier) const;
        std::vector<Parameter*> parameters() const;
        juce::RangedAudioParameter* host (const std::string& identifier) const;
        juce::AudioProcessorValueTreeState& getState()  { return processor->getState(); }
        UITest::FakeOutputProcessor& getProcessor()     { return *processor; }

        float plain (const std::string& identifier) const;
        /** Sets a plain value as the host would (listeners are told). */
        void set (const std::string& identifier, float plainValue);

    private:
        std::vector<ParameterSpec> specs;
        std::vector<std::unique_ptr<Parameter>> engineParameters;
        std::unique_ptr<UITest::FakeOutputProcessor> processor;
    };

    /** Records what containers hand to the control editor. */
    using UITest::RecordingDelegate;

    using UITest::anyNearIgnoringAlpha;

    /** The number of sub-paths of a path. */
    int countSubPaths (const juce::Path& path);
}
