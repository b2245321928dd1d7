// The hosted editor tests run on a JUCE message thread of their own, as a DAW's main
// thread would, with HOME in a fresh temporary folder.

#include "EditorScreenshot.h"
#include "TemporaryHome.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    const TemporaryHome home ("/tmp/kalvor-hosted-editor-tests");

    if (! home.isValid())
        return 2;

    EditorScreenshot::prepareDisplay();

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    return result;
}
