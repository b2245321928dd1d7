// The open editor's cost as a host sees it: each iteration is one second of editor life
// at 60 frames per second - per frame the processor renders 1/60 s of audio (48 kHz,
// stereo, sidechain bus on), the editor's timer tick runs and the window paints what
// was invalidated. The reported time is the painting alone (manual time), so it reads as
// paint time per second of editor life. Run under an X display: xvfb-run -a editor_bench.

#include "MultibandCompressorEditor.h"
#include "MultibandCompressorProcessor.h"
#include "PresetFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <unistd.h>

#include <X11/Xlib.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int framesPerSecond = 60;
constexpr int samplesPerFrame = (int) sampleRate / framesPerSecond;

enum class Signal { silence, noise };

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

    const auto frame = [&]() -> double
    {
        buffer.clear();

        if (signal == Signal::noise)
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < samplesPerFrame; ++i)
                    buffer.setSample (c, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));

        processor.processBlock (buffer, midi);
        editor->timerCallback();

        const auto start = std::chrono::steady_clock::now();
        peer->performAnyPendingRepaintsNow();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    };

    // The first second settles the picture (fonts, paths, first meter values).
    for (int i = 0; i < framesPerSecond; ++i)
        frame();

    for (auto _ : state)
    {
        double painting = 0.0;

        for (int i = 0; i < framesPerSecond; ++i)
            painting += frame();

        state.SetIterationTime (painting);
    }

    window.reset();
    processor.releaseResources();
}

void silence (benchmark::State& state) { editorLife (state, Signal::silence); }
void noise (benchmark::State& state)   { editorLife (state, Signal::noise); }

BENCHMARK (silence)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (noise)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);

/** A bare Xvfb lacks the window-manager atoms JUCE looks up without creating them; intern
    them before JUCE starts, and keep the connection so the server does not reset. */
Display* prepareDisplay()
{
    auto* display = XOpenDisplay (nullptr);

    if (display != nullptr)
    {
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE" })
            XInternAtom (display, name, False);

        XSync (display, False);
    }

    return display;
}
} // namespace

int main (int argc, char** argv)
{
    // The processor's settings and preset folders go to a scratch home.
    char home[] = "/tmp/kalvor-editor-bench-XXXXXX";

    if (::mkdtemp (home) == nullptr)
        return 2;

    ::setenv ("HOME", home, 1);
    auto* display = prepareDisplay();

    benchmark::Initialize (&argc, argv);

    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        PresetFolders::setSharedDataBase (juce::File (home).getChildFile ("machine-data"));
        benchmark::RunSpecifiedBenchmarks();
        juce::DeletedAtShutdown::deleteAll();
    }

    benchmark::Shutdown();
    juce::File (home).deleteRecursively();

    if (display != nullptr)
        XCloseDisplay (display);

    return 0;
}
