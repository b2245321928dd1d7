/*
 * Renders product controls to snapshot images before and after a change, and checks what the
 * pictures show. The first test builds each control on its own from a SnapshotCase table through
 * the fixture's build. It writes a "_default" snapshot, runs the case's change lambda on the
 * processor fixture and the container, ticks, and writes a "_changed" snapshot. It then requires
 * visible pixels inside the content bounds and at least one pixel that differs. The second test
 * opens the product editor at 1120 x 500 and snapshots every listed container in two passes around
 * one batch of parameter changes, checking required colours, white titles and, for shots marked as
 * changing, a pixel difference.
 */
#include "ControlsTestSupport.h"

#include "ContainerType.h"
#include "DoubleSliderContainer.h"
#include "MultibandCompressorEditor.h"
#include "MultibandCompressorParameterList.h"
#include "MultibandCompressorContainer.h"
#include "OnOffContainer.h"
#include "PeakMeterContainer.h"
#include "RadioContainer.h"

#include <functional>
#include <map>

using namespace ControlsTest;

namespace
{
    // One product control as the design places it, at about its size in the
    // 1120 x 500 design (the section widths 200 / 430 / 160 / 210 / 119 and the
    // item heights of the product's sections), with one changed state.
    struct SnapshotCase
    {
        // Base name for both snapshot files: the loop appends "_default" and "_changed", and also
        // uses it as the trace label.
        const char* file;
        // Container kind handed to build, one of the ContainerType constants such as
        // sliderContainer or radioContainer.
        int type;
        // Main parameter identifier, resolved through processor.entry inside build.
        std::string identifier;
        // Extra parameter identifiers resolved in this order and passed to the builder; empty for
        // single-parameter controls.
        std::vector<std::string> further;
        // Button or state texts for the builder; an empty vector passes none.
        std::vector<std::string> labels;
        std::vector<juce::Colour> colours;
        std::string name;
        // Bounds given to the container; both snapshot dimensions are expected to equal its width
        // and height.
        juce::Rectangle<int> size;
        /** The editor hides this control's title. */
        bool titleHidden;
        // Runs after the default snapshot with the shared processor fixture and the built
        // container; it must change something inside the content bounds, or the differs check
        // fails.
        std::function<void (UITest::ProcessorFixture&, UIContainer&)> change;
    };

    // Builds 3 x 4 = 12 identifiers band by band: LowBandBelowThreshold, LowBandAboveThreshold,
    // LowBandBelowRatio, LowBandAboveRatio, then the same four for Mid and High.
    std::vector<std::string> multibandParameters()
    {
        std::vector<std::string> ids;

        for (const char* band : { "Low", "Mid", "High" })
            for (const char* field : { "BelowThreshold", "AboveThreshold", "BelowRatio", "AboveRatio" })
                ids.push_back (std::string (band) + "Band" + field);

        return ids;
    }

    // Gives TEST_F its own fixture name while reusing ControlsFixture's processor and build
    // helper.
    class ControlSnapshotTest : public ControlsFixture {};

    /** The number of pixels in which two pictures of one size differ. */
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        // Pixels are compared as whole colours, so a difference in alpha alone also counts. The
        // loops take their range from a.
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    }
}

TEST_F (ControlSnapshotTest, EveryProductControlInItsDefaultAndAChangedState)
{
    // Band accent colours captured by the change lambdas; the editor test below uses the same
    // three values.
    const juce::Colour low (0xffff6759), mid (0xffffa600), high (0xffffcc00);

    // Lambdas that need view state cast the container to its concrete class. A dynamic_cast to a
    // reference throws std::bad_cast when the case's type built another class.
    const std::vector<SnapshotCase> cases = {
        { "input_fader", sliderContainer, "InputGain", {}, {}, {}, "INPUT", { 0, 0, 75, 246 }, false,
          [] (auto& p, auto&) { p.setPlainValue ("InputGain", 6.0f); } },
        { "knee_knob", knobContainer, "Knee", {}, {}, {}, "KNEE", { 0, 0, 75, 100 }, false,
          [] (auto& p, auto&) { p.setPlainValue ("Knee", 12.0f); } },
        { "band_attack_knob_inactive", knobContainer, "LowBandAttack", {}, {}, {}, "ATTACK", { 0, 0, 67, 96 }, false,
          [] (auto&, auto& c) { c.setInactive (true); c.updateTitleColour(); } },
        { "crossover", doubleSliderContainer, "LowBandFrequency", { "HighBandFrequency" }, {},
          { juce::Colour (0xffc44f44), juce::Colour (0xffc47f00), juce::Colour (0xffc49c00) }, "", { 0, 0, 420, 40 }, true,
          [] (auto& p, auto& c)
          {
              // Moving the low crossover to 120 Hz and dimming only the middle segment both land
              // in the changed picture.
              p.setPlainValue ("LowBandFrequency", 120.0f);
              // The flags are given per segment: first, second, third.
              dynamic_cast<DoubleSliderContainer&> (c).setViewFlags ({ false, true, false });
          } },
        { "soft_clip_switch", onOffContainer, "LimiterOnOff", {}, { "ON", "OFF" }, {}, "SOFT CLIP", { 0, 0, 110, 75 }, false,
          [] (auto& p, auto&) { p.setPlainValue ("LimiterOnOff", 1.0f - p.getPlainValue ("LimiterOnOff")); } },
        { "band_state_compact", onOffContainer, "LowBandCompressorState", {}, {}, {}, "", { 0, 0, 47, 38 }, false,
          [low] (auto& p, auto& c)
          {
              // The compact layout, the low accent and the off value are applied only after the
              // default snapshot, so the default picture shows the unmodified control.
              auto& onOff = dynamic_cast<OnOffContainer&> (c);
              onOff.setCompact();
              onOff.setAccentColour (low);
              p.setPlainValue ("LowBandCompressorState", 0.0f);
          } },
        { "band_mute_square", onOffContainer, "MidBandMute", {}, { "M", "M" }, {}, "", { 0, 0, 47, 38 }, true,
          [mid] (auto& p, auto& c)
          {
              auto& onOff = dynamic_cast<OnOffContainer&> (c);
              // squareShape is a plain member of the container's look-and-feel and is drawn on the
              // next repaint.
              onOff.lookAndFeel.squareShape = true;
              onOff.setAccentColour (mid);
              p.setPlainValue ("MidBandMute", 1.0f);
          } },
        { "look_ahead_radio", radioContainer, "LookAhead", {}, { "0ms", "2ms", "5ms" }, {}, "Look Ahead", { 0, 0, 150, 75 }, false,
          [] (auto& p, auto& c)
          {
              auto& radio = dynamic_cast<RadioContainer&> (c);
              // horizontal is a plain member, so resized() is called to lay the buttons out again
              // with the new flag.
              radio.horizontal = true;
              radio.resized();
              p.setPlainValue ("LookAhead", 2.0f);
          } },
        { "band_selector", radioContainer, "BandSelector", {}, {}, {}, "", { 0, 0, 200, 38 }, true,
          [low, mid, high] (auto& p, auto& c)
          {
              auto& radio = dynamic_cast<RadioContainer&> (c);
              radio.horizontal = true;
              radio.resized();
              // colours holds three entries, so the loop below relies on the selector having no
              // more than three buttons.
              const juce::Colour colours[] = { low, mid, high };

              // Button 0 gets the low accent, button 1 mid, button 2 high.
              for (int k = 0; k < radio.getNumButtons(); ++k)
                  radio.addButtonLookAndFeel (k)->accentColour = colours[k];

              p.setPlainValue ("BandSelector", 1.0f);
          } },
        { "sidechain_mode", radioContainer, "SidechainMode", {}, {}, {}, "", { 0, 0, 170, 45 }, true,
          [] (auto& p, auto&) { p.setPlainValue ("SidechainMode", 1.0f); } },
        { "sidechain_meter", peakMeterContainer, "SidechainMeter", {}, {}, {}, "INPUT LEVEL", { 0, 0, 28, 420 }, true,
          [] (auto& p, auto& c)
          {
              // Both view flags are set through the view pointer before publish pushes the
              // two-value list to the meter's output slot found by indexOf.
              auto& meter = dynamic_cast<PeakMeterContainer&> (c);
              meter.view->twoBars = true;
              meter.view->inverted = true;
              p.publish (p.indexOf ("SidechainMeter"), { 90.0f, 70.0f });
          } },
        { "sidechain_filter", doubleFilterContainer, "SidechainLowPassFrequency",
          { "SidechainLowPassResonance", "SidechainLowPassState", "SidechainHighPassFrequency",
            "SidechainHighPassResonance", "SidechainHighPassState" }, {}, {}, "Filter", { 0, 0, 170, 170 }, true,
          [] (auto& p, auto&)
          {
              // All five values are set before the single tick that follows the change, so only
              // their combined result is pictured.
              p.setPlainValue ("SidechainLowPassState", 1.0f);
              p.setPlainValue ("SidechainHighPassState", 1.0f);
              p.setPlainValue ("SidechainLowPassFrequency", 8000.0f);
              p.setPlainValue ("SidechainHighPassFrequency", 80.0f);
              p.setPlainValue ("SidechainHighPassResonance", 9.0f);
          } },
        { "low_band_curve", doubleCompressorViewContainer, "LowBandCompressorView",
          { "LowBandAboveThreshold", "LowBandBelowThreshold" }, {}, {}, "", { 0, 0, 200, 190 }, true,
          [low] (auto& p, auto& c)
          {
              // setAccentColour is called on the base container without a cast.
              c.setAccentColour (low);
              p.setPlainValue ("LowBandAboveThreshold", -18.0f);
              p.setPlainValue ("LowBandBelowThreshold", -42.0f);
          } },
        { "multiband", multibandCompressorContainer, "MultibandCompressorView", multibandParameters(), {}, {}, "MULTIBAND",
          { 0, 0, 420, 252 }, true,
          [low, mid, high] (auto& p, auto& c)
          {
              // Each band gets its accent, shown ratio lines, zone alphas and above/below zone
              // colours derived from the accent with darker (0.4f).
              auto& multiband = dynamic_cast<MultibandCompressorContainer&> (c);
              const juce::Colour colours[] = { low, mid, high };

              // Indexes bands 0 to 2, so the container must hold at least three bands.
              for (size_t i = 0; i < 3; ++i)
              {
                  auto& band = *multiband.bands[i];
                  band.setAccentColour (colours[i]);
                  band.ratioLinesShown = true;
                  band.view->zoneAlpha = 1.0f;
                  band.view->faintZoneAlpha = 0.4f;
                  band.view->aboveZoneColour = colours[i].darker (0.4f);
                  band.view->belowZoneColour = colours[i].darker (0.4f);
              }

              // Only band 1, the mid band, gets a dimmed meter and faint zones.
              multiband.bands[1]->meterDimmed = true;
              multiband.bands[1]->zonesFaint = true;
              // One ratio change and one six-value publish to the view's output slot complete the
              // changed state.
              p.setPlainValue ("HighBandAboveRatio", 4.0f);
              p.publish (p.indexOf ("MultibandCompressorView"), { -12.0f, -18.0f, -30.0f, -30.0f, -6.0f, -20.0f });
          } },
    };

    // Each case builds a fresh container. A failing ASSERT here returns from the whole test and
    // skips the later cases.
    for (const auto& c : cases)
    {
        // Adds the case's file name to every failure reported in this iteration.
        SCOPED_TRACE (c.file);
        auto container = build (c.type, c.identifier, c.further, c.labels, c.colours, c.name, c.size);
        ASSERT_NE (container, nullptr);

        // The title is hidden before the first snapshot, so both pictures share one layout.
        if (c.titleHidden)
            container->hideTitle();

        // writeSnapshot returns the rendered image, which serves both the size checks and the
        // later comparison.
        const auto before = UITest::writeSnapshot (*container, juce::String (c.file) + "_default");
        EXPECT_EQ (before.getWidth(), c.size.getWidth());
        EXPECT_EQ (before.getHeight(), c.size.getHeight());

        // The tick refreshes the title colour and, for output controls, the displayed values, so
        // the change is drawn before the second snapshot.
        c.change (processor, *container);
        tick (*container);
        const auto after = UITest::writeSnapshot (*container, juce::String (c.file) + "_changed");

        // Every control draws something below its title, and the change shows in the picture.
        const auto content = container->getContentBounds().toNearestInt().getIntersection (after.getBounds());
        int visible = 0;
        bool differs = false;

        for (int y = content.getY(); y < content.getBottom(); ++y)
        {
            for (int x = content.getX(); x < content.getRight(); ++x)
            {
                // Alpha above 40 out of 255 counts as drawn; nearly transparent edges alone do
                // not.
                visible += after.getPixelAt (x, y).getAlpha() > 40 ? 1 : 0;
                // Once one pixel differs, the comparison short-circuits, but the loop keeps
                // running to finish the visible count.
                differs = differs || before.getPixelAt (x, y) != after.getPixelAt (x, y);
            }
        }

        EXPECT_GT (visible, 0);
        EXPECT_TRUE (differs);
    }
}

//==============================================================================
// The same controls inside the product's editor at its design size 1120 x 500:
// the rectangles, titles and colours the product gives them.
TEST (ControlSnapshotInEditor, EveryProductControlAtItsProductSize)
{
    using Index = MultibandCompressorParameterList::Index;
    // window is declared after fixture, so the editor is destroyed before the processor that
    // created it.
    UITest::ProcessorFixture fixture;
    std::unique_ptr<juce::AudioProcessorEditor> window (fixture.getProcessor().createEditorIfNeeded());
    // The cast reaches getContainer and timerCallback, which the base editor class does not offer.
    auto* editor = dynamic_cast<MultibandCompressorEditor*> (window.get());
    ASSERT_NE (editor, nullptr);
    // Lays the editor out at the design size; timerCallback is called directly to run one update
    // without a message loop.
    editor->setSize (1120, 500);
    editor->timerCallback();

    // What each control draws at the design's defaults and after the changes below: colours
    // that must appear (at any alpha: dimmed controls draw translucent) and whether the
    // control's picture changes.
    const juce::uint32 general = 0xff00b8f8, master = 0xffeee2df, sidechain = 0xff54bd61;
    const juce::uint32 low = 0xffff6759, mid = 0xffffa600, high = 0xffffcc00;

    // index is the parameter-list index that getContainer takes; drawnBefore and drawnAfter list
    // colours required in the default and changed pass; changes marks shots whose picture must
    // differ.
    struct Shot
    {
        const char* file;
        int index;
        std::vector<juce::uint32> drawnBefore, drawnAfter;
        bool changes;
    };

    // An empty colour list, as for the sidechain meter's default, checks only bounds and title.
    // Shots marked false are not compared between passes.
    const Shot shots[] = {
        { "product_input_fader", Index::InputGain, { general }, { general }, false },
        { "product_knee_knob", Index::Knee, { general }, { general }, true },
        { "product_attack_factor_knob", Index::AttackFactor, { general }, { general }, false },
        { "product_look_ahead", Index::LookAhead, { general }, { general }, false },
        { "product_below_attack_switch", Index::BelowCompressorAttackExpander, { general }, { general }, false },
        { "product_soft_clip", Index::LimiterOnOff, { master }, { master }, false },
        { "product_crossover", Index::LowBandFrequency, { 0xffc44f44, 0xffc47f00, 0xffc49c00 }, { 0xffc47f00, 0xffc49c00 }, true },
        { "product_multiband", Index::MultibandCompressorView, { 0xffb6493f, 0xffb67600, 0xffb69100 },
          { 0xffb6493f, 0xffb67600, 0xffb69100 }, true },
        { "product_low_state", Index::LowBandCompressorState, { low }, { low }, false },
        { "product_low_mute", Index::LowBandMute, { low }, { low }, true },
        { "product_low_solo", Index::LowBandSolo, { low }, { low }, false },
        { "product_low_input", Index::LowBandInput, { low }, { low }, false },
        { "product_low_output", Index::LowBandOutput, { low }, { low }, false },
        { "product_low_curve", Index::LowBandCompressorView, { low }, { mid }, true },
        { "product_low_above_threshold", Index::LowBandAboveThreshold, { low }, { mid }, true },
        { "product_sidechain_mode", Index::SidechainMode, { sidechain }, { sidechain }, true },
        { "product_sidechain_meter", Index::SidechainMeter, {}, { sidechain }, true },
        { "product_sidechain_filter", Index::SidechainLowPassFrequency, { sidechain }, { sidechain }, true },
        { "product_sidechain_listen", Index::SidechainListen, { sidechain }, { sidechain }, true },
        { "product_sidechain_gain", Index::SidechainGain, { sidechain }, { sidechain }, true },
        { "product_low_sidechain", Index::LowBandSidechainState, { low }, { low }, true },
        { "product_band_selector", Index::BandSelector, { low, mid, high }, { low, mid, high }, true },
        { "product_dry_wet", Index::DryWet, { master }, { master }, false },
        { "product_output_gain", Index::OutputGain, { master }, { master }, false },
    };

    // Keyed by parameter index: filled in the default pass and read back in the changed pass.
    std::map<int, juce::Image> before;

    // The ASSERTs inside this lambda return from the lambda only, ending the current pass without
    // stopping the test.
    auto shootAll = [&] (const char* suffix, bool changed)
    {
        for (const auto& shot : shots)
        {
            SCOPED_TRACE (juce::String (shot.file) + suffix);
            auto* container = editor->getContainer (shot.index);
            ASSERT_NE (container, nullptr);
            ASSERT_FALSE (container->getBounds().isEmpty());
            const auto image = UITest::writeSnapshot (*container, juce::String (shot.file) + suffix);

            // changed selects which colour list must be present; each missing colour is reported
            // with its display string.
            for (const auto colour : changed ? shot.drawnAfter : shot.drawnBefore)
                EXPECT_TRUE (UITest::anyNearIgnoringAlpha (image, image.getBounds(), juce::Colour (colour), 40, 12))
                    << juce::Colour (colour).toDisplayString (true);

            // A shown title is written in white (dimmed or not).
            if (container->titleShown && container->getTitleLabel().getText().isNotEmpty())
            {
                // Only the title label's bounds are searched, and only when the title is shown and
                // not empty.
                EXPECT_TRUE (UITest::anyNearIgnoringAlpha (image, container->getTitleLabel().getBounds(), juce::Colours::white, 60, 12));
            }

            // The default pass stores each image; the changed pass compares only shots whose
            // changes flag is set.
            if (! changed)
            {
                before[shot.index] = image;
            }
            else if (shot.changes)
            {
                EXPECT_GT (differingPixels (before[shot.index], image), 0);
            }
        }
    };

    shootAll ("_default", false);

    // A changed state: band muted and soloed elsewhere, sidechain on, filters on, levels.
    fixture.setPlainValue ("LowBandMute", 1.0f);
    // These values are set through the fixture, and the published levels follow; none of them
    // reaches the pictures until messages are pumped and the timer runs below.
    fixture.setPlainValue ("MidBandSolo", 1.0f);
    fixture.setPlainValue ("SidechainMode", 1.0f);
    fixture.setPlainValue ("SidechainLowPassState", 1.0f);
    fixture.setPlainValue ("SidechainHighPassState", 1.0f);
    fixture.setPlainValue ("LowBandAboveThreshold", -18.0f);
    fixture.setPlainValue ("Knee", 12.0f);
    fixture.setPlainValue ("BandSelector", 1.0f);
    fixture.setPlainValue ("DryWet", 100.0f);
    fixture.publish (Index::MultibandCompressorView, { -12.0f, -18.0f, -30.0f, -30.0f, -6.0f, -20.0f });
    fixture.publish (Index::SidechainMeter, { 90.0f, 70.0f });
    // Pumps pending messages so the parameter changes reach the containers, then runs the editor's
    // timer twice before the second pass.
    UITest::pumpMessages (50);
    editor->timerCallback();
    editor->timerCallback();

    shootAll ("_changed", true);

    // The crossover's low segment is read after the changed pass, once LowBandMute has been
    // applied.
    auto* crossover = dynamic_cast<DoubleSliderContainer*> (editor->getContainer (Index::LowBandFrequency));
    ASSERT_NE (crossover, nullptr);
    EXPECT_EQ (crossover->view->getSegmentColour (0).getAlpha(), 0x4c);   // the muted low band
}
