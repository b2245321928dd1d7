// The open editor's cost as a host sees it: each iteration is one second of editor life
// at 60 frames per second - per frame the processor renders 1/60 s of audio (48 kHz,
// stereo, sidechain bus on), the message queue is handled (the X server's acknowledgement
// of the last picture arrives there), the editor's timer tick runs and the window paints
// what was invalidated. The reported time (manual time) is the message thread's CPU time
// spent painting, so it reads as paint time per second of editor life; the tick's own CPU
// time is the counter tick_ms. Run under an X display: xvfb-run -a editor_bench.

#include "JuceTestRun.h"
#include "MultibandCompressorEditor.h"
#include "MultibandCompressorProcessor.h"
#include "PresetFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <typeinfo>

namespace juce
{
    // JUCE's own step of its message loop (runDispatchLoopUntil, which repeats it, is
    // only compiled with modal loops, which the product switches off).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int framesPerSecond = 60;
constexpr int samplesPerFrame = (int) sampleRate / framesPerSecond;

enum class Signal { silence, noise };

/** With KALVOR_EDITOR_BENCH_TRACE=n, counts how often each component n levels below the
    editor paints during the measured seconds (an image effect sees every paint of its
    component, its children's included) and prints them, so a control that repaints
    without need shows up by name. Level 3 is the controls: editor, page, section, control.
    The effects make painting dearer: read the counts, not the times, of such a run. */
class PaintCounter : public juce::ImageEffectFilter
{
public:
    explicit PaintCounter (juce::String nameToShow) : name (std::move (nameToShow)) {}

    void applyEffect (juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha) override
    {
        ++paints;
        g.setOpacity (alpha);
        g.drawImage (image, image.getBounds().toFloat() / scaleFactor);
    }

    juce::String name;
    int paints = 0;
};

std::vector<std::unique_ptr<PaintCounter>> attachPaintCounters (juce::Component& editor)
{
    std::vector<std::unique_ptr<PaintCounter>> counters;

    const auto* setting = std::getenv ("KALVOR_EDITOR_BENCH_TRACE");

    if (setting == nullptr)
        return counters;

    const auto level = juce::jmax (1, juce::String (setting).getIntValue());

    std::function<void (juce::Component&, int)> visit = [&] (juce::Component& c, int depth)
    {
        if (depth == level)
        {
            counters.push_back (std::make_unique<PaintCounter> (juce::String (depth) + " " + typeid (c).name()
                                                                + " '" + c.getName() + "' " + c.getBounds().toString()));
            c.setComponentEffect (counters.back().get());
        }

        for (auto* child : c.getChildren())
            visit (*child, depth + 1);
    };

    visit (editor, 0);
    return counters;
}

/** CPU time of the calling thread, in seconds. */
double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

void editorLife (benchmark::State& state, Signal signal)
{
    MultibandCompressorProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, samplesPerFrame);
    processor.prepareToPlay (sampleRate, samplesPerFrame);

    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditorIfNeeded());
    auto* editor = dynamic_cast<MultibandCompressorEditor*> (window.get());

    if (editor == nullptr)
    {
        state.SkipWithError ("no editor");
        return;
    }

    // The benchmark drives the ticks itself.
    editor->stopTimer();
    editor->setSize (1120, 500);
    editor->setVisible (true);
    editor->addToDesktop (0);
    auto* peer = editor->getPeer();

    if (peer == nullptr)
    {
        state.SkipWithError ("no window (is there an X display?)");
        return;
    }

    juce::AudioBuffer<float> buffer (4, samplesPerFrame);
    juce::MidiBuffer midi;
    juce::Random random (42);

    double tickSeconds = 0.0;

    // Handles what is waiting on the message queue (the X server's acknowledgement of the
    // last picture among it: the window paints again only after it arrived).
    const auto handleMessages = []
    {
        for (int round = 0; round < 2; ++round)
        {
            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
            }

            juce::Thread::sleep (1);
        }
    };

    const auto frame = [&]() -> double
    {
        buffer.clear();

        if (signal == Signal::noise)
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < samplesPerFrame; ++i)
                    buffer.setSample (c, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));

        processor.processBlock (buffer, midi);

        handleMessages();

        const auto start = threadSeconds();
        editor->timerCallback();
        const auto ticked = threadSeconds();
        peer->performAnyPendingRepaintsNow();
        const auto painted = threadSeconds();

        tickSeconds += ticked - start;
        return painted - ticked;
    };

    // The first second settles the picture (fonts, paths, first meter values).
    for (int i = 0; i < framesPerSecond; ++i)
        frame();

    tickSeconds = 0.0;
    auto counters = attachPaintCounters (*editor);

    for (auto _ : state)
    {
        double painting = 0.0;

        for (int i = 0; i < framesPerSecond; ++i)
            painting += frame();

        state.SetIterationTime (painting);
    }

    for (auto& counter : counters)
        if (counter->paints > 0)
            std::cerr << counter->paints << " paints: " << counter->name << "\n";

    for (auto& counter : counters)
        counter.reset();

    state.counters["tick_ms"] = benchmark::Counter (1000.0 * tickSeconds / (double) state.iterations());

    window.reset();
    processor.releaseResources();
}

void silence (benchmark::State& state) { editorLife (state, Signal::silence); }
void noise (benchmark::State& state)   { editorLife (state, Signal::noise); }

BENCHMARK (silence)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (noise)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);

} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    // The processor's settings and preset folders go to a scratch home.
    const auto result = JuceTestRun::run (argv[0], [] (const juce::File& home)
    {
        PresetFolders::setSharedDataBase (home.getChildFile ("machine-data"));
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    });

    benchmark::Shutdown();
    return result;
}
