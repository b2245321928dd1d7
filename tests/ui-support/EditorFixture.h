#pragma once

#include "EventDriver.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>

class MultibandCompressorEditor;
class PluginHeader;

namespace UITest
{
    /**
        The product's processor with its editor open, as a host opens it (on the
        desktop through the event driver, which clicks and types into it through
        JUCE's event path), and the editor's header. A test class derives from it;
        its own SetUp calls this one first and stops when it failed.
    */
    class EditorFixture : public testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        ProcessorFixture fixture;
        std::unique_ptr<juce::AudioProcessorEditor> window;
        MultibandCompressorEditor* editor = nullptr;
        PluginHeader* header = nullptr;
        std::unique_ptr<EventDriver> driver;
    };
}
