#pragma once

#include "HostedPlugin.h"
#include "OfflineRenderer.h"

#include <gtest/gtest.h>

/** Loads a fresh instance of the built plug-in for every test. */
class PluginFixture : public ::testing::Test
{
protected:
    static juce::File bundle() { return juce::File (juce::String (KALVOR_TEST_BUNDLE)); }

    std::unique_ptr<HostedPlugin> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        auto p = HostedPlugin::load (bundle(), sampleRate, blockSize, error);
        EXPECT_NE (p, nullptr) << error;
        return p;
    }

    void SetUp() override
    {
        plugin = load();
        ASSERT_NE (plugin, nullptr);
    }

    void TearDown() override { plugin.reset(); }

    juce::AudioPluginInstance& instance() { return plugin->getInstance(); }

    std::unique_ptr<HostedPlugin> plugin;
};
