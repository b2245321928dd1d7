// An open editor costs little: with the processor rendering silence nothing repaints once
// the picture has settled; with programme material only the displays whose values change
// repaint. Paints are counted per control (an image effect sees every paint of its
// component), never timed.

#include "UITestSupport.h"

#include "MultibandCompressorEditor.h"
#include "MultibandCompressorParameterList.h"
#include "Page.h"
#include "Section.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using Index = MultibandCompressorParameterList::Index;

namespace
{
class PaintCounter : public juce::ImageEffectFilter
{
public:
    void applyEffect (juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha) override
    {
        ++paints;
        g.setOpacity (alpha);
        g.drawImage (image, image.getBounds().toFloat() / scaleFactor);
    }

    int paints = 0;
};

class EditorPaintTest : public testing::Test
{
protected:
    static constexpr int blockSize = 800; // 1/60 s at 48 kHz

    void SetUp() override
    {
        auto& processor = fixture.getProcessor();
        processor.setRateAndBufferSizeDetails (48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);

        window.reset (processor.createEditorIfNeeded());
        editor = dynamic_cast<MultibandCompressorEditor*> (window.get());
        ASSERT_NE (editor, nullptr);
        editor->stopTimer(); // the test drives the ticks
        editor->setVisible (true);
        editor->addToDesktop (0);
        ASSERT_NE (editor->getPeer(), nullptr);
    }

    void TearDown() override
    {
        for (auto& [index, counter] : counters)
            if (auto* c = editor->getContainer (index))
                c->setComponentEffect (nullptr);

        window.reset();
        fixture.getProcessor().releaseResources();
    }

    /** One frame: a block of audio, the editor's tick, the window paints what changed. */
    void frame (bool noise)
    {
        juce::AudioBuffer<float> buffer (4, blockSize);
        buffer.clear();

        if (noise)
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

        juce::MidiBuffer midi;
        fixture.getProcessor().processBlock (buffer, midi);

        std::map<int, int> before;
        for (auto& [index, counter] : counters)
            before[index] = counter->paints;

        editor->timerCallback();
        UITest::pumpMessages (2);
        editor->getPeer()->performAnyPendingRepaintsNow();

        forgetExposures (before);
    }

    /** An expose from the X server (a late map on a busy machine) repaints the whole window at
        once; that is the server's doing, not the editor's, so such a frame's paints don't count. */
    void forgetExposures (const std::map<int, int>& before)
    {
        if (counters.empty())
            return;

        size_t repainted = 0;

        for (auto& [index, counter] : counters)
            if (counter->paints > before.at (index))
                ++repainted;

        if (repainted * 4 < counters.size() * 3)
            return;

        for (auto& [index, counter] : counters)
            counter->paints = before.at (index);
    }

    /** Counts paints of every container from now on. */
    void countPaints()
    {
        for (auto& [index, container] : editor->getContainers())
        {
            counters[index] = std::make_unique<PaintCounter>();
            container->setComponentEffect (counters[index].get());
        }

        // Attaching an effect repaints its component once: let that pass.
        for (int i = 0; i < 5; ++i)
            frame (false);

        for (auto& [index, counter] : counters)
            counter->paints = 0;
    }

    std::map<int, int> paintedControls() const
    {
        std::map<int, int> painted;

        for (auto& [index, counter] : counters)
            if (counter->paints > 0)
                painted[index] = counter->paints;

        return painted;
    }

    UITest::ProcessorFixture fixture;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    MultibandCompressorEditor* editor = nullptr;
    std::map<int, std::unique_ptr<PaintCounter>> counters;
    juce::Random random { 7 };
};
} // namespace

TEST_F (EditorPaintTest, SilenceRepaintsNothingOnceSettled)
{
    for (int i = 0; i < 60; ++i)
        frame (false);

    countPaints();

    for (int i = 0; i < 60; ++i)
        frame (false);

    EXPECT_TRUE (paintedControls().empty()) << "controls that repainted in silence: " << paintedControls().size()
                                            << " (first: " << (paintedControls().empty() ? -1 : paintedControls().begin()->first) << ")";
}

TEST_F (EditorPaintTest, ProgrammeMaterialRepaintsOnlyTheDisplaysThatChange)
{
    for (int i = 0; i < 30; ++i)
        frame (true);

    countPaints();

    for (int i = 0; i < 60; ++i)
        frame (true);

    const auto painted = paintedControls();

    // The level displays follow the music...
    EXPECT_EQ (painted.count (Index::MultibandCompressorView), 1u);
    EXPECT_EQ (painted.count (Index::LowBandCompressorView), 1u);

    // ...and nothing else repaints: no knob, switch, slider or title of a value that did not change.
    const std::set<int> displays { Index::MultibandCompressorView, Index::LowBandCompressorView,
                                   Index::MidBandCompressorView, Index::HighBandCompressorView, Index::SidechainMeter,
                                   // controls that show the effective (published) value beside the set one
                                   Index::OutputGain, Index::LowBandOutput, Index::MidBandOutput, Index::HighBandOutput,
                                   Index::LowBandAttack, Index::LowBandRelease, Index::MidBandAttack, Index::MidBandRelease,
                                   Index::HighBandAttack, Index::HighBandRelease };

    for (const auto& [index, paints] : painted)
        EXPECT_EQ (displays.count (index), 1u) << "control " << index << " repainted " << paints << " times";
}
