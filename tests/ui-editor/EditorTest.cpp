// The product editor opened through the processor: size, layout, resizing, the
// saved size, and the control rules - each checked through the containers' state
// and at named pixels of a snapshot (written under <build>/snapshots).

#include "UITestSupport.h"

#include "ControlEditorOverlay.h"
#include "DesignScale.h"
#include "DoubleCompressorViewContainer.h"
#include "DoubleCompressorWindow.h"
#include "DoubleSliderContainer.h"
#include "MultibandCompressorContainer.h"
#include "MultibandCompressorDesign.h"
#include "MultibandCompressorEditor.h"
#include "MultibandCompressorParameterList.h"
#include "Page.h"
#include "PageSelector.h"
#include "Section.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using Index = MultibandCompressorParameterList::Index;

namespace
{
// The editor's background, used as the base under each section's tint and as the expected colour
// in the gap between sections.
constexpr juce::uint32 background = 0xff1d1d1d;
// The three band accents, equal to the band colours the design test pins.
const juce::Colour lowColour (0xffff6759), midColour (0xffffa600), highColour (0xffffcc00);

class EditorTest : public testing::Test
{
protected:
    UITest::ProcessorFixture fixture;
    std::unique_ptr<juce::AudioProcessorEditor> window;

    // Builds the editor through the processor, as a host would, and keeps it in window until
    // close() or the next open().
    MultibandCompressorEditor& open()
    {
        window.reset (fixture.getProcessor().createEditorIfNeeded());
        auto* editor = dynamic_cast<MultibandCompressorEditor*> (window.get());
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    void close() { window.reset(); }

    // Valid only between open() and close(); it dereferences whatever the cast gives.
    MultibandCompressorEditor& editor() { return *dynamic_cast<MultibandCompressorEditor*> (window.get()); }

    // Reports a missing container by its parameter index, so a failure names the control.
    UIContainer& container (int index)
    {
        auto* c = editor().getContainer (index);
        EXPECT_NE (c, nullptr) << "no container for " << index;
        return *c;
    }

    /** Sets a parameter as the host would and lets one editor tick apply it. */
    void set (const char* identifier, float value)
    {
        // The host-side write only queues the change; one timerCallback applies it. The tests
        // check state right after set, so every rule must settle within that single tick.
        fixture.setPlainValue (identifier, value);
        editor().timerCallback();
    }

    // The first page's sections; the design has a single page.
    std::vector<Section*> sections() { return editor().getDesign().pages.at (0)->getSections(); }

    /** A container's bounds in the editor's coordinates. */
    juce::Rectangle<int> boundsInEditor (juce::Component& c) { return editor().getLocalArea (c.getParentComponent(), c.getBounds()); }

    juce::Image snapshot (const juce::String& name) { return UITest::writeSnapshot (editor(), name); }

    // Returns 0 when there is no primary display; the first test asserts a positive width before
    // using it.
    static float displayWidth()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display != nullptr ? (float) display->userArea.getWidth() : 0.0f;
    }
};

/** Share of a container's area drawn in its (undimmed) accent colour. */
float accentShare (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // A tolerance of 12 per channel; a dimmed or other-band colour falls outside it, so a lower
    // share means the accent was dimmed or replaced.
    return UITest::fractionNear (image, area, colour, 12);
}
} // namespace

//==============================================================================
TEST_F (EditorTest, OpensAtTheDesignSizeOrFourFifthsOfANarrowScreen)
{
    auto& e = open();
    const auto screen = displayWidth();
    ASSERT_GT (screen, 0.0f);

    // Screens of 1400 px or more get the design size; narrower ones get four fifths of their width
    // at the design's aspect. At 1000 px: 800 wide and (int)(0.8 x 1000 x 500 / 1120) = 357 high.
    const auto expectedWidth = screen >= 1400.0f ? 1120 : (int) (0.8f * screen);
    const auto expectedHeight = screen >= 1400.0f ? 500 : (int) (0.8f * screen * 500.0f / 1120.0f);
    EXPECT_EQ (e.getWidth(), expectedWidth);
    EXPECT_EQ (e.getHeight(), expectedHeight);
    EXPECT_TRUE (fixture.getProcessor().savedEditorSizeValid);
    // The design height is fixed from the opening width at the design's aspect, so at 800 px wide
    // it is about 357.14.
    EXPECT_FLOAT_EQ (DesignScale::designHeight, (float) expectedWidth * 500.0f / 1120.0f);
    EXPECT_FLOAT_EQ (DesignScale::editorHeight, (float) e.getHeight());
    EXPECT_FLOAT_EQ (DesignScale::pageSelectorHeight, 0.0f);
    EXPECT_NEAR (DesignScale::contentHeightRatio, 325.0f / 360.0f, 1e-6f);

    // One page: no page selector in the window; the page fills the area below the header.
    EXPECT_EQ (e.getPageSelector().getParentComponent(), nullptr);
    auto* page = e.getDesign().pages.at (0);
    // The header's design height, scaled by editor height over design height; the page starts at
    // that height, truncated, and fills the rest of the window.
    const auto headerHeight = (float) e.getHeight() / DesignScale::designHeight * DesignScale::headerHeight;
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, (int) headerHeight, e.getWidth(), (int) ((float) e.getHeight() - headerHeight)));
    EXPECT_TRUE (page->isVisible());

    // Section pixel positions are only known at the design width, so narrower screens skip this
    // part.
    if (expectedWidth == 1120)
    {
        const int xs[] = { 0, 200, 360, 790, 1000 }, widths[] = { 200, 160, 430, 210, 119 };
        const auto s = sections();
        ASSERT_EQ (s.size(), 5u);

        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ (s[i]->getX(), xs[i]) << s[i]->title;
            EXPECT_EQ (s[i]->getWidth(), widths[i]) << s[i]->title;
            EXPECT_EQ (s[i]->getHeight(), page->getHeight()) << s[i]->title;
        }
    }
}

TEST_F (EditorTest, FirstSizeFollowsTheMainDisplayWidth)
{
    MultibandCompressorDesign design;
    // The same rule as the opened editor, worked for fixed widths. A width of 0 falls back to the
    // design size.
    const auto narrow = Editor::getInitialSize (design, 1000.0f);
    EXPECT_EQ ((int) narrow.x, 800);
    EXPECT_EQ ((int) narrow.y, 357);

    const auto wide = Editor::getInitialSize (design, 1920.0f);
    EXPECT_EQ ((int) wide.x, 1120);
    EXPECT_EQ ((int) wide.y, 500);

    const auto none = Editor::getInitialSize (design, 0.0f);
    EXPECT_EQ ((int) none.x, 1120);
}

TEST_F (EditorTest, CornerDragKeepsTheAspectRatioWithinTheLimits)
{
    auto& e = open();
    // The host cannot resize the editor, but the constrainer still bounds what the corner drag
    // produces.
    EXPECT_FALSE (e.isResizable());   // the host may not resize it; the corner does

    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // Minimum and maximum are the design size of 1120 x 500 times 0.7 and 1.5: 784 x 350 and 1680
    // x 750.
    EXPECT_EQ (constrainer->getMinimumWidth(), 784);
    EXPECT_EQ (constrainer->getMinimumHeight(), 350);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1680);
    EXPECT_EQ (constrainer->getMaximumHeight(), 750);

    juce::ResizableCornerComponent* corner = nullptr;

    // Finds the resize corner among the editor's children; if several match, the last one is used.
    for (auto* child : e.getChildren())
        if (auto* c = dynamic_cast<juce::ResizableCornerComponent*> (child))
            corner = c;

    ASSERT_NE (corner, nullptr);
    UITest::EventDriver driver (e);

    // Each drag starts at the corner's current centre, because the corner moves with every resize;
    // pumping 20 messages lets the resize and relayout arrive.
    const auto dragCornerBy = [&] (float dx, float dy)
    {
        const auto from = driver.centreOf (*corner);
        driver.drag (from, from + juce::Point<float> (dx, dy));
        UITest::pumpMessages (20);
    };

    dragCornerBy (200.0f, 0.0f);
    const auto ratio = (double) e.getWidth() / (double) e.getHeight();
    // 1120 / 500 = 2.24: a purely horizontal drag still resizes both sides to keep the aspect
    // ratio.
    EXPECT_NEAR (ratio, 2.24, 0.01);
    EXPECT_GT (e.getWidth(), 1120);

    // Drags far past both limits so that the clamped sizes, not the drag distance, decide the
    // result.
    dragCornerBy (3000.0f, 3000.0f);
    EXPECT_EQ (e.getWidth(), 1680);
    EXPECT_EQ (e.getHeight(), 750);
    EXPECT_FLOAT_EQ (DesignScale::editorHeight, 750.0f);

    dragCornerBy (-3000.0f, -3000.0f);
    EXPECT_EQ (e.getWidth(), 784);
    EXPECT_EQ (e.getHeight(), 350);

    // The scale follows: sections keep their proportions.
    EXPECT_EQ (sections()[1]->getX(), (int) (784.0f * 0.2f / 1.12f));
    // The processor records the width the drag ended at, so a reopened editor can restore it.
    EXPECT_FLOAT_EQ (fixture.getProcessor().savedEditorWidth, 784.0f);
}

TEST_F (EditorTest, SizeAndPageSurviveClosingAndReopening)
{
    // 896 x 400 is 0.8 of the design size, inside the limits, so the constrainer leaves it
    // unchanged.
    open().setSize (896, 400);
    const auto designHeight = DesignScale::designHeight;
    close();

    auto& reopened = open();
    EXPECT_EQ (reopened.getWidth(), 896);
    EXPECT_EQ (reopened.getHeight(), 400);
    EXPECT_EQ (fixture.getProcessor().currentPageIndex, 0);
    EXPECT_FLOAT_EQ (DesignScale::designHeight, designHeight); // a reopened editor keeps the first scale
    EXPECT_FLOAT_EQ (DesignScale::editorHeight, 400.0f);
}

TEST_F (EditorTest, DefaultPictureAndSectionTints)
{
    auto& e = open();
    // The probes below are placed at pixel positions that hold only at the 1120 px design width.
    if (e.getWidth() != 1120)
        GTEST_SKIP() << "needs a screen at least 1400 px wide";

    const auto image = snapshot ("editor-default");
    // Each probe sits 2 px inside its section's top-left corner, measured from the page's top.
    const auto pageTop = e.getDesign().pages.at (0)->getY();

    // Each section's background: its colour at alpha 54 over the editor's background, near its top.
    const std::vector<UITest::PixelProbe> probes {
        { "SIDECHAIN tint", 2, pageTop + 2, UITest::over (juce::Colour (background), juce::Colour (0xff54bd61).withAlpha ((juce::uint8) 54)), 6 },
        { "GENERAL tint", 202, pageTop + 2, UITest::over (juce::Colour (background), juce::Colour (0xff00b8f8).withAlpha ((juce::uint8) 54)), 6 },
        { "COMPRESSOR tint", 362, pageTop + 2, UITest::over (juce::Colour (background), juce::Colour (0xffeee2df).withAlpha ((juce::uint8) 54)), 6 },
        { "BAND tint (low band)", 792, pageTop + 2, UITest::over (juce::Colour (background), lowColour.withAlpha ((juce::uint8) 54)), 6 },
        { "MASTER tint", 1002, pageTop + 2, UITest::over (juce::Colour (background), juce::Colour (0xffeee2df).withAlpha ((juce::uint8) 54)), 6 },
        { "gap between sections", 199, pageTop + 200, juce::Colour (background), 2 },
    };

    // checkProbes returns one message per probe whose pixel is out of tolerance, and each becomes
    // a separate failure.
    for (const auto& failure : UITest::checkProbes (image, probes))
        ADD_FAILURE() << failure;

    // The low band's knobs are drawn in its colour; the other bands' are hidden.
    EXPECT_GT (accentShare (image, boundsInEditor (container (Index::LowBandAboveThreshold)), lowColour), 0.0f);
    // Only the selected band's controls are visible; the low band is selected when the editor
    // opens.
    EXPECT_FALSE (container (Index::MidBandAboveThreshold).isVisible());
    EXPECT_FALSE (container (Index::HighBandAboveThreshold).isVisible());
}

//==============================================================================
TEST_F (EditorTest, BandSelectorShowsTheMidSetInOrange)
{
    auto& e = open();
    const auto before = snapshot ("editor-band-low");

    // Selector value 1 picks the middle of the three groups from the design's band switch: 26, 28,
    // 36, 27, 29, 30, 31.
    set ("BandSelector", 1.0f);

    for (const int index : { 26, 28, 36, 27, 29, 30, 31 })
        EXPECT_TRUE (container (index).isVisible()) << index;

    for (const int index : { 14, 16, 24, 15, 17, 18, 19, 38, 40, 48, 39, 41, 42, 43 })
        EXPECT_FALSE (container (index).isVisible()) << index;

    auto& band = *e.getProductDesign().getBandSection();
    EXPECT_EQ (band.colour, midColour);
    EXPECT_EQ (container (Index::MidBandAboveThreshold).accentColour, midColour);
    EXPECT_EQ (container (Index::BandSelector).accentColour, midColour);

    const auto after = snapshot ("editor-band-mid");
    const auto knob = boundsInEditor (container (Index::MidBandAboveThreshold));
    EXPECT_GT (accentShare (after, knob, midColour), 0.0f);
    EXPECT_EQ (accentShare (after, knob, lowColour), 0.0f);

    // The band section's top-left corner, moved 2 px in, converted from screen coordinates into
    // snapshot coordinates.
    const juce::Point<int> tint (band.getScreenX() - e.getScreenX() + 2, band.getScreenY() - e.getScreenY() + 2);
    EXPECT_TRUE (UITest::isNear (after.getPixelAt (tint.x, tint.y),
                                 UITest::over (juce::Colour (background), midColour.withAlpha ((juce::uint8) 54)), 6))
        << "BAND tint " << after.getPixelAt (tint.x, tint.y).toDisplayString (true);
    // The tint pixel must have changed between the two snapshots, not merely match the mid colour.
    EXPECT_FALSE (UITest::isNear (before.getPixelAt (tint.x, tint.y), after.getPixelAt (tint.x, tint.y), 2));

    // The selector's value is clamped before it picks a colour.
    e.getProductDesign().setBandSectionColour (9);
    EXPECT_EQ (band.colour, highColour);
}

TEST_F (EditorTest, BandSwitchedOffDimsItsControlsAndCurve)
{
    auto& e = open();
    const auto before = snapshot ("editor-low-on");

    // Value 0 turns the low band's compressor off.
    set ("LowBandCompressorState", 0.0f);

    // Above set by the design's rule, below set by the editor's own rule.
    for (const int index : { 14, 15, 18, 19, 16, 17 })
        EXPECT_TRUE (container (index).inactive) << index;

    // Other controls of the low band, and the mid band's, keep their state.
    for (const int index : { 20, 21, 26, 28 })
        EXPECT_FALSE (container (index).inactive) << index;

    auto* view = e.getBandViewContainer (0);
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (view->inactive);
    EXPECT_FALSE (view->bandActive.get());
    EXPECT_FALSE (e.getMultibandContainer()->bands[0]->zonesShown.get());

    // Titles turn dim on the tick after the one that dimmed the controls.
    EXPECT_EQ (container (14).getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    e.timerCallback();
    EXPECT_EQ (container (14).getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0x66ffffff));
    EXPECT_EQ (container (16).getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0x66ffffff));

    const auto after = snapshot ("editor-low-off");

    for (const int index : { 14, 16 })
    {
        const auto area = boundsInEditor (container (index));
        EXPECT_GT (accentShare (before, area, lowColour), 0.0f) << index;
        // The accent share must fall, though not necessarily to zero, once the controls are
        // dimmed.
        EXPECT_LT (accentShare (after, area, lowColour), accentShare (before, area, lowColour)) << index;
    }

    set ("LowBandCompressorState", 1.0f);

    for (const int index : { 14, 15, 18, 19, 16, 17 })
        EXPECT_FALSE (container (index).inactive) << index;

    EXPECT_TRUE (view->bandActive.get());
    e.timerCallback();
    EXPECT_EQ (container (14).getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}

TEST_F (EditorTest, DryWetEndsDimTheOtherGain)
{
    open();

    struct Case { float dryWet; bool wetDimmed, dryDimmed; };

    // At 0 only the wet gain dims, at 100 only the dry gain, and in between neither.
    for (const auto& c : { Case { 0.0f, true, false }, Case { 100.0f, false, true }, Case { 50.0f, false, false } })
    {
        set ("DryWet", c.dryWet);
        EXPECT_EQ (container (Index::OutputGain).inactive, c.wetDimmed) << c.dryWet;
        EXPECT_EQ (container (Index::DryGain).inactive, c.dryDimmed) << c.dryWet;
    }

    set ("DryWet", 0.0f);
    const auto image = snapshot ("editor-drywet-0");
    const auto wet = boundsInEditor (container (Index::OutputGain));
    const auto dry = boundsInEditor (container (Index::DryGain));
    const juce::Colour master (0xffeee2df);
    EXPECT_LT (accentShare (image, wet, master), accentShare (image, dry, master));
}

TEST_F (EditorTest, SoloingTheMidBandShowsTheOthersMuted)
{
    auto& e = open();
    auto* crossover = dynamic_cast<DoubleSliderContainer*> (&container (Index::LowBandFrequency));
    ASSERT_NE (crossover, nullptr);
    const auto before = snapshot ("editor-no-solo");

    // One change, one tick: the display follows at once (never one change behind).
    set ("MidBandSolo", 1.0f);

    auto& bands = e.getMultibandContainer()->bands;
    EXPECT_TRUE (bands[0]->mutedBySolo.get());
    EXPECT_FALSE (bands[1]->mutedBySolo.get());
    EXPECT_TRUE (bands[1]->soloed.get());
    EXPECT_TRUE (bands[2]->mutedBySolo.get());
    EXPECT_TRUE (bands[0]->meterDimmed.get());
    EXPECT_TRUE (bands[2]->zonesFaint.get());
    // The mask is one flag per band, low to high: soloing mid mutes low and high.
    EXPECT_EQ (e.getMutedBandMask(), (std::vector<bool> { true, false, true }));
    EXPECT_TRUE (crossover->view->segmentDimmed[0].load());
    EXPECT_FALSE (crossover->view->segmentDimmed[1].load());
    EXPECT_TRUE (crossover->view->segmentDimmed[2].load());

    e.timerCallback();   // the containers repaint on the next refresh
    const auto after = snapshot ("editor-mid-solo");
    const auto bar = boundsInEditor (*crossover);
    // The bar's left sixth is checked against the low segment colour, the low band colour darkened
    // by 0.3.
    const auto lowSegment = bar.withWidth (bar.getWidth() / 6);
    const juce::Colour lowSegmentColour (0xffc44f44);
    EXPECT_LT (accentShare (after, lowSegment, lowSegmentColour), accentShare (before, lowSegment, lowSegmentColour));

    // A solo moved to another band moves the display with it.
    set ("HighBandSolo", 1.0f);
    // Moving the solo to the high band unmutes high and mutes mid; clearing it unmutes all three.
    EXPECT_EQ (e.getMutedBandMask(), (std::vector<bool> { true, true, false }));

    set ("HighBandSolo", 0.0f);
    EXPECT_EQ (e.getMutedBandMask(), (std::vector<bool> { false, false, false }));
    EXPECT_FALSE (crossover->view->segmentDimmed[0].load());
    EXPECT_FALSE (bands[1]->soloed.get());
}

TEST_F (EditorTest, MuteReachesTheCurveTheBandDisplayAndTheCrossover)
{
    auto& e = open();
    set ("HighBandMute", 1.0f);

    auto* view = e.getBandViewContainer (2);
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (view->bandMuted.get());
    EXPECT_FALSE (view->bandActive.get());
    // Mute and off are separate states: a muted band is drawn as inactive on its curve, but its
    // container is not dimmed.
    EXPECT_FALSE (view->inactive);          // muted, not off
    EXPECT_TRUE (e.getMultibandContainer()->bands[2]->meterDimmed.get());
    EXPECT_EQ (e.getMutedBandMask(), (std::vector<bool> { false, false, true }));
}

TEST_F (EditorTest, SidechainTakingABandDimsItsBelowControls)
{
    auto& e = open();
    set ("MidBandSidechainState", 1.0f);
    // Taking the band alone is not enough; its below controls dim only once the sidechain mode is
    // on as well.
    EXPECT_FALSE (container (Index::MidBandBelowThreshold).inactive);   // the sidechain source is still off

    set ("SidechainMode", 1.0f);
    EXPECT_TRUE (container (Index::MidBandBelowThreshold).inactive);
    EXPECT_TRUE (container (Index::MidBandBelowRatio).inactive);
    EXPECT_FALSE (container (Index::LowBandBelowThreshold).inactive);
    // Only the band taken by the sidechain loses its below curve; the low band keeps it.
    EXPECT_FALSE (e.getBandViewContainer (1)->window->belowEnabled.get());
    EXPECT_TRUE (e.getBandViewContainer (0)->window->belowEnabled.get());
    EXPECT_FALSE (e.getMultibandContainer()->bands[1]->belowShown.get());
    EXPECT_FALSE (e.getBandViewContainer (1)->inactive);                // the band itself is on

    // The sidechain controls follow the mode through the design's rule.
    for (const int index : { 60, 53, 54, 55, 50, 51, 52 })
        EXPECT_FALSE (container (index).inactive) << index;

    set ("SidechainMode", 0.0f);
    EXPECT_FALSE (container (Index::MidBandBelowThreshold).inactive);

    for (const int index : { 60, 53, 54, 55, 50, 51, 52 })
        EXPECT_TRUE (container (index).inactive) << index;

    EXPECT_FALSE (container (Index::SidechainMode).inactive);
}

TEST_F (EditorTest, RatiosAndKneeReachTheCurves)
{
    auto& e = open();
    set ("LowBandAboveRatio", 2.0f);
    set ("HighBandBelowRatio", 4.0f);
    set ("Knee", 10.0f);

    // The host hands the value back through its 0..1 form, so it comes close, not exact.
    EXPECT_NEAR (e.getBandViewContainer (0)->window->aboveRatioInverse.get(), 1.0f / fixture.getPlainValue ("LowBandAboveRatio"), 1e-6f);
    // 1 / 2 = 0.5 and 1 / 4 = 0.25, within the loss of the 0..1 round trip.
    EXPECT_NEAR (e.getBandViewContainer (0)->window->aboveRatioInverse.get(), 0.5f, 0.005f);
    EXPECT_NEAR (e.getBandViewContainer (2)->window->belowRatioInverse.get(), 0.25f, 0.005f);

    // Knee is a single parameter and reaches every band's curve.
    for (int band = 0; band < 3; ++band)
        EXPECT_FLOAT_EQ (e.getBandViewContainer (band)->window->knee.get(), 10.0f) << band;
}

TEST_F (EditorTest, ChangesFromAnotherThreadAreAppliedOnTheTickWithTheLastValue)
{
    auto& e = open();

    // Host automation on its own thread: two values before the tick, the last one counts.
    std::thread automation ([this]
    {
        // The mode ends at 0, so after the tick the sidechain controls are inactive, as in the
        // sidechain test.
        fixture.setPlainValue ("SidechainMode", 1.0f);
        fixture.setPlainValue ("SidechainMode", 0.0f);
        fixture.setPlainValue ("LowBandMute", 1.0f);
    });
    // Joining before the tick ensures every write has happened; the tick then sees only the latest
    // value of each.
    automation.join();

    // Nothing visible changes before the tick.
    EXPECT_FALSE (e.getBandViewContainer (0)->bandMuted.get());

    e.timerCallback();
    EXPECT_TRUE (e.getBandViewContainer (0)->bandMuted.get());
    EXPECT_TRUE (container (Index::SidechainGain).inactive);
    EXPECT_EQ (e.getMutedBandMask(), (std::vector<bool> { true, false, false }));
}

TEST_F (EditorTest, ListenerStoresTruncatedValuesAndSyncRoundsThem)
{
    auto& e = open();
    auto* rule = e.getEnableRules().back();   // the sidechain rule
    ASSERT_EQ (rule->conditions.at (0).parameterIndex, (int) Index::SidechainMode);

    // 0.7 sent straight to the listener is stored truncated, as 0, so the rule still reads off.
    e.parameterChanged ("SidechainMode", 0.7f);
    e.takePendingChanges();
    EXPECT_EQ (rule->conditions[0].currentValue, 0);

    fixture.setPlainValue ("SidechainMode", 1.0f);
    // syncControlRules reads the parameters themselves and rounds, so the plain value 1 becomes 1.
    e.syncControlRules();
    EXPECT_EQ (rule->conditions[0].currentValue, 1);
}

TEST_F (EditorTest, ControlEditorOpensOnlyForHostParameters)
{
    auto& e = open();
    auto& overlay = e.getControlEditorOverlay();

    // An entry without a parameter has nothing to edit, so the overlay stays hidden.
    e.openControlEditor ({ ControlEditorEntry ("INPUT LEVEL", nullptr) });
    EXPECT_FALSE (overlay.isVisible());

    e.openControlEditor ({ ControlEditorEntry ("KNEE", fixture.parameter ("Knee")) });
    EXPECT_TRUE (overlay.isVisible());
    // Overlays cover the page area, their edges rounded (the page's are truncated).
    const auto headerHeight = (float) e.getHeight() / DesignScale::designHeight * DesignScale::headerHeight;
    // The same header height as the page, rounded to the nearest pixel rather than truncated.
    EXPECT_EQ (overlay.getBounds().getY(), (int) std::nearbyint (headerHeight));
    EXPECT_EQ (overlay.getBounds().getWidth(), e.getWidth());
}

TEST_F (EditorTest, ClosingStopsTheDisplayAndLeavesChangesToTheNextEditor)
{
    open();
    // The kernel publishes display values only while an editor is open.
    EXPECT_TRUE (fixture.getProcessor().getKernel().publishDisplayValues.load());
    close();

    // A closed editor leaves nothing behind: no editor, no published display values;
    // host changes still land in the parameters, and the next editor opens with them.
    EXPECT_EQ (fixture.getProcessor().getActiveEditor(), nullptr);
    EXPECT_FALSE (fixture.getProcessor().getKernel().publishDisplayValues.load());

    fixture.setPlainValue ("LowBandMute", 1.0f);
    // Changes made with no editor open: the next editor must start from them, with selector 2
    // giving the high band's colour.
    fixture.setPlainValue ("BandSelector", 2.0f);
    EXPECT_FLOAT_EQ (fixture.getPlainValue ("LowBandMute"), 1.0f);
    EXPECT_FLOAT_EQ (fixture.getPlainValue ("BandSelector"), 2.0f);

    auto& reopened = open();
    EXPECT_EQ (reopened.getProductDesign().getBandSection()->colour, highColour);
    EXPECT_TRUE (reopened.getBandViewContainer (0)->bandMuted.get());
    EXPECT_EQ (reopened.getMutedBandMask(), (std::vector<bool> { true, false, false }));
}

TEST_F (EditorTest, CrossoverThumbsStayOnTheBarWhenDraggedPastEitherEnd)
{
    auto& e = open();
    auto* crossover = dynamic_cast<DoubleSliderContainer*> (&container (Index::LowBandFrequency));
    ASSERT_NE (crossover, nullptr);
    auto& bar = *crossover->view;
    const auto area = e.getLocalArea (&bar, bar.getLocalBounds());
    const auto y = (float) area.getCentreY();
    // Maps a 0..1 thumb position to an x in editor coordinates.
    const auto xAt = [&area] (float position) { return (float) area.getX() + position * (float) area.getWidth(); };
    UITest::EventDriver driver (e);

    // Twice each: the second drag finds the value at its limit already, so the
    // parameter sends no change back that could put the thumb right.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        // Starts on the thumb and ends 90 px past the bar's right end, so the position must clamp
        // at 1.
        driver.drag ({ xAt (bar.secondPosition.load()), y }, { (float) area.getRight() + 90.0f, y });
        EXPECT_FLOAT_EQ (bar.secondPosition.load(), 1.0f);
        driver.drag ({ xAt (bar.firstPosition.load()), y }, { (float) area.getX() - 90.0f, y });
        EXPECT_FLOAT_EQ (bar.firstPosition.load(), 0.0f);
    }

    // The thumbs at the bar's ends put the crossovers at 20 Hz and 20 kHz.
    EXPECT_NEAR (fixture.getPlainValue ("LowBandFrequency"), 20.0f, 0.01f);
    EXPECT_NEAR (fixture.getPlainValue ("HighBandFrequency"), 20000.0f, 1.0f);

    e.timerCallback();
    const auto image = snapshot ("editor-crossover-thumbs-at-the-ends");
    const juce::Colour white (0xffffffff), midSegment (0xffc47f00);

    // Each thumb, 4 px wide, lies whole inside its end of the bar over the thumb's height
    // (0.15 to 0.85 of the bar), between the bar's outline and the frequency text. The
    // whole bar between them is the mid band's.
    const auto thumbColumns = juce::Rectangle<int> (0, area.getY() + (int) std::ceil (0.2f * (float) area.getHeight()),
                                                    2, (int) (0.6f * (float) area.getHeight()));
    // Offset 1 px from the left edge and 3 px from the right, so both 2 px columns fall inside a 4
    // px thumb set against either end.
    EXPECT_GT (UITest::fractionNear (image, thumbColumns.withX (area.getX() + 1), white, 24), 0.95f) << "the low thumb at the left end";
    EXPECT_GT (UITest::fractionNear (image, thumbColumns.withX (area.getRight() - 3), white, 24), 0.95f) << "the high thumb at the right end";
    // The middle half of the bar's width, less 2 px at top and bottom, must be mostly the mid
    // segment colour.
    EXPECT_GT (UITest::fractionNear (image, area.reduced (area.getWidth() / 4, 2), midSegment, 12), 0.7f) << "the mid band between them";
}
