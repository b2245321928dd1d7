// The header and the control editor inside the product's editor: right clicks on
// real controls, typed values, preset arrows, the dice and undo/redo enabling as
// the editor's timer drives them.

#include "HeaderTestSupport.h"

#include "ControlEditorOverlay.h"
#include "EditorFixture.h"
#include "MultibandCompressorEditor.h"
#include "MultibandCompressorParameterList.h"
#include "PresetManager.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

using Index = MultibandCompressorParameterList::Index;
using namespace HeaderTest;

namespace
{
    // Runs against the real editor the fixture builds, with the header and driver it provides.
    class EditorHeaderTest : public UITest::EditorFixture
    {
    protected:
        juce::UndoManager& undo()       { return fixture.getProcessor().getUndoManager(); }
        // The control editor overlay the editor itself owns, the same one a right click opens.
        ControlEditorOverlay& overlay() { return editor->getControlEditorOverlay(); }

        void rightClick (int index)
        {
            // Looks up the control container for a parameter index and right-clicks its centre; a
            // missing container stops only this helper.
            auto* container = editor->getContainer (index);
            ASSERT_NE (container, nullptr) << index;
            driver->rightClick (driver->centreOf (*container));
        }

        void typeAndReturn (const juce::String& text)
        {
            auto& field = *overlay().rows.front()->valueEditor;
            ASSERT_TRUE (field.hasKeyboardFocus (false));
            field.clear();
            driver->typeText (text);
            driver->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
            UITest::pumpMessages (20);
        }
    };
}

TEST_F (EditorHeaderTest, CrossoverPanelListsItsTwoParameters)
{
    rightClick (Index::LowBandFrequency);
    ASSERT_TRUE (overlay().isVisible());
    ASSERT_EQ (overlay().entries.size(), 2u);
    EXPECT_EQ (overlay().entries[0].first->getParameterID(), "LowBandFrequency");
    EXPECT_EQ (overlay().entries[1].first->getParameterID(), "HighBandFrequency");
    EXPECT_TRUE (overlay().rows[1]->isVisible());
    EXPECT_EQ (overlay().rows[0]->unitLabel->getText(), "Hz");
    // The panel loses a fifth of the editor's width on each side, each fifth truncated to an int
    // before doubling.
    EXPECT_EQ (overlay().contentBounds.getWidth(), editor->getWidth() - 2 * (int) (0.2f * (float) editor->getWidth()));
}

TEST_F (EditorHeaderTest, RightClickTypeReturnSetsTheClampedValueAsOneUndoStep)
{
    const auto minimum = fixture.hostParameter ("OutputGain")->getNormalisableRange().start;
    fixture.setPlainValue ("OutputGain", -4.0f);
    // Waits until the earlier set is in the undo history, then starts a new transaction so the
    // typed value becomes a step of its own.
    ASSERT_TRUE (pumpUntil ([this] { return undo().canUndo(); }));
    undo().beginNewTransaction();

    rightClick (Index::OutputGain);
    ASSERT_TRUE (overlay().isVisible());
    EXPECT_EQ (overlay().entries.size(), 1u);
    // Far below the range, so the value clamps to the range start.
    typeAndReturn ("-100000");

    EXPECT_FLOAT_EQ (fixture.getPlainValue ("OutputGain"), minimum);
    EXPECT_FALSE (overlay().isVisible());
    ASSERT_TRUE (pumpUntil ([this] { return undo().getNumActionsInCurrentTransaction() > 0; }));

    // The header's undo takes back the typed value only.
    editor->timerCallback();
    ASSERT_TRUE (header->undoButton->isEnabled());
    driver->click (driver->centreOf (*header->undoButton));
    EXPECT_FLOAT_EQ (fixture.getPlainValue ("OutputGain"), -4.0f);

    editor->timerCallback();
    // After the undo, the redo button is enabled on the next tick.
    EXPECT_TRUE (header->redoButton->isEnabled());
}

TEST_F (EditorHeaderTest, ClickOutsideThePanelClosesWithoutAChange)
{
    fixture.setPlainValue ("Knee", 3.0f);
    rightClick (Index::Knee);
    ASSERT_TRUE (overlay().isVisible());
    overlay().rows.front()->valueEditor->setText ("7");

    // One row height below the row's centre lies outside the panel, so the click closes it.
    driver->click (driver->centreOf (*overlay().rows.front()) + juce::Point<float> (0.0f, (float) overlay().rows.front()->getHeight()));
    EXPECT_FALSE (overlay().isVisible());
    EXPECT_FLOAT_EQ (fixture.getPlainValue ("Knee"), 3.0f);
}

TEST_F (EditorHeaderTest, ArrowsWrapThroughTheEditorsPresetList)
{
    auto& manager = fixture.getProcessor().getPresetManager();
    const auto presets = manager.getFilteredPresets();
    ASSERT_GE (presets.size(), 2u);

    manager.loadPreset (presets.front());
    // Loading the first preset and refreshing makes the header's display start from that preset.
    editor->refreshPresetDisplay();
    editor->timerCallback();

    driver->click (driver->centreOf (*header->previousButton));
    // Previous from the first preset wraps to the last one in the filtered list.
    EXPECT_EQ (manager.getCurrentPreset(), presets.back());
    editor->timerCallback();
    EXPECT_EQ (header->presetNameButton->getButtonText(), presets.back()->name);
    // After the preset change and a tick, the undo button is still disabled.
    EXPECT_FALSE (header->undoButton->isEnabled());

    driver->click (driver->centreOf (*header->nextButton));
    // Next from the last preset wraps back to the first.
    EXPECT_EQ (manager.getCurrentPreset(), presets.front());
}

TEST_F (EditorHeaderTest, DiceThenUndoAndRedoFollowTheTicks)
{
    editor->timerCallback();
    EXPECT_FALSE (header->undoButton->isEnabled());
    // Plain values of every host parameter are captured so whole states can be compared.
    const auto before = captureValues (fixture.getState());

    driver->click (driver->centreOf (*header->randomiseButton));
    ASSERT_TRUE (pumpUntil ([this] { return undo().canUndo(); }));
    const auto randomised = captureValues (fixture.getState());
    // The dice must change at least one value.
    EXPECT_NE (randomised, before);

    editor->timerCallback();
    EXPECT_TRUE (header->undoButton->isEnabled());
    driver->click (driver->centreOf (*header->undoButton));
    EXPECT_EQ (captureValues (fixture.getState()), before);

    editor->timerCallback();
    // Once the only step is undone, undo disables and redo enables on the next tick.
    EXPECT_FALSE (header->undoButton->isEnabled());
    EXPECT_TRUE (header->redoButton->isEnabled());
    driver->click (driver->centreOf (*header->redoButton));
    EXPECT_EQ (captureValues (fixture.getState()), randomised);
}

TEST_F (EditorHeaderTest, AboutFromTheLogoOverThePageAndSnapshot)
{
    auto& manager = *header->overlaysManager;
    driver->click (driver->centreOf (*header->logoButton));
    ASSERT_EQ (manager.getVisibleOverlay(), manager.aboutOverlay.get());
    // The About overlay is placed in the editor, not inside the header.
    EXPECT_EQ (manager.aboutOverlay->getParentComponent(), editor);
    EXPECT_NEAR (manager.aboutOverlay->getY(), header->getBottom(), 1);   // rounded, the header truncated

    const auto image = UITest::writeSnapshot (*editor, "editor-about");
    // Converts the logo button's bounds from the info panel's coordinates into the editor's, to
    // match the snapshot image.
    const auto logo = editor->getLocalArea (manager.aboutOverlay->infoPanel.get(), manager.aboutOverlay->logoButton->getBounds());
    EXPECT_TRUE (UITest::anyNear (image, logo, juce::Colour (0xffffcc00), 30));

    // A second click on the logo toggles About closed.
    driver->click (driver->centreOf (*header->logoButton));
    EXPECT_EQ (manager.getVisibleOverlay(), nullptr);

    const auto headerImage = UITest::writeSnapshot (*editor, "editor-header");
    EXPECT_TRUE (UITest::anyNear (headerImage, header->logoButton->getBounds(), juce::Colour (0xff00b8f8), 30));
}

TEST_F (EditorHeaderTest, HeaderTogglesCloseTheControlEditorNeverTwoOverlays)
{
    // Opening a header overlay hides the control editor, so the two are never visible together.
    rightClick (Index::Knee);
    ASSERT_TRUE (overlay().isVisible());

    driver->click (driver->centreOf (*header->logoButton));
    EXPECT_FALSE (overlay().isVisible());
    EXPECT_EQ (header->overlaysManager->getVisibleOverlay(), header->overlaysManager->aboutOverlay.get());

    // First closes About, so the control editor can be opened again before trying the preset name.
    driver->click (driver->centreOf (*header->logoButton));
    rightClick (Index::Knee);
    ASSERT_TRUE (overlay().isVisible());
    driver->click (driver->centreOf (*header->presetNameButton));
    EXPECT_FALSE (overlay().isVisible());
    EXPECT_EQ (header->overlaysManager->getVisibleOverlay(), header->presetBrowser);
}
