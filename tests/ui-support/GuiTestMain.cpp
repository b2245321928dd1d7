// The main of the editor test executables: HOME points at a fresh temporary
// folder (the user's presets, packs and settings all lie inside it), JUCE's GUI
// is initialised for the whole run, and everything JUCE owns (fonts, desktop
// windows, look-and-feels) is released before JUCE shuts down.

#include "DesignScale.h"
#include "PresetFolders.h"
#include "TemporaryHome.h"
#include "XServerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

namespace
{
    // Every test starts from the design-scale values a fresh process has.
    class DesignScaleReset : public testing::EmptyTestEventListener
    {
        void OnTestStart (const testing::TestInfo&) override  { DesignScale::resetToDefaults(); }
    };
}

int main (int argc, char** argv)
{
    const TemporaryHome home ("/tmp/kalvor-ui-tests");

    if (! home.isValid())
        return 2;

    TemporaryHome::bypassProxies();

    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new DesignScaleReset());
    int result = 0;

    {
        const UITest::XServerAtoms atoms;
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        PresetFolders::setSharedDataBase (home.getFolder().getChildFile ("machine-data"));
        result = RUN_ALL_TESTS();
    }

    return result;
}
