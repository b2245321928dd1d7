// The main of the editor test executables: HOME points at a fresh temporary
// folder (the user's presets, packs and settings all lie inside it), JUCE's GUI
// is initialised for the whole run, and everything JUCE owns (fonts, desktop
// windows, look-and-feels) is released before JUCE shuts down.

#include "DesignScale.h"
#include "PresetFolders.h"
#include "XServerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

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
    char home[] = "/tmp/kalvor-ui-tests-XXXXXX";

    if (::mkdtemp (home) == nullptr)
        return 2;

    ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new DesignScaleReset());
    int result = 0;

    {
        const UITest::XServerAtoms atoms;
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        PresetFolders::setSharedDataBase (juce::File (home).getChildFile ("machine-data"));
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
