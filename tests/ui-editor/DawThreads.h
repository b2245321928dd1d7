#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <thread>
#include <vector>

/**
    The threads a DAW runs beside its message thread, all driving one processor (the product's
    own, or a hosted instance of the bundle):
    - audio: noise on every input channel through processBlock, block after block, paced;
    - automation: random values, with gestures, on every parameter;
    - state: saves, and every third round a restore of an earlier save; the last action is
      always a restore (lastRestored).
    The owner keeps its message loop running and calls stop().
*/
class DawThreads
{
public:
    using Save = std::function<juce::MemoryBlock()>;
    using Restore = std::function<void (const juce::MemoryBlock&)>;

    DawThreads (juce::AudioProcessor& processorToDrive, int blockSizeToUse, Save saveState, Restore restoreState)
        : processor (processorToDrive), blockSize (blockSizeToUse), save (std::move (saveState)), restore (std::move (restoreState)),
          audio ([this] { renderAudio(); }),
          automation ([this] { automate(); }),
          state ([this] { saveAndRestore(); })
    {
    }

    ~DawThreads()
    {
        stop ([] {});
    }

    /** Stops the threads; the state thread ends with a restore. Hosts may save and restore
        under the message manager's lock: pump keeps the message loop going until it is done. */
    void stop (const std::function<void()>& pump)
    {
        running = false;

        for (auto* thread : { &audio, &automation })
            if (thread->joinable())
                thread->join();

        // A host hands automation to the plug-in's controller from its message loop: let the
        // last moves arrive before the final restore, which must be the last word.
        for (int i = 0; i < 10; ++i)
            pump();

        stateRunning = false;

        while (! stateDone)
        {
            pump();
            std::this_thread::yield();
        }

        if (state.joinable())
            state.join();
    }

    /** The plain value of every parameter in a state this plug-in saved, by identifier. */
    static std::map<juce::String, double> valuesIn (const juce::MemoryBlock& savedState)
    {
        std::map<juce::String, double> values;

        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (savedState.getData(), (int) savedState.getSize()))
            for (auto* child : xml->getChildIterator())
                values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");

        return values;
    }

    std::atomic<int> blocksRendered { 0 }, automationSteps { 0 }, saves { 0 }, restores { 0 };
    std::atomic<bool> outputFinite { true };
    /** The state restored last (read it after stop()). */
    juce::MemoryBlock lastRestored;

private:
    void renderAudio()
    {
        juce::AudioBuffer<float> buffer (juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                                         blockSize);
        juce::MidiBuffer midi;
        juce::Random random (11);

        while (running)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);

            processor.processBlock (buffer, midi);

            for (int c = 0; c < processor.getTotalNumOutputChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        outputFinite = false;

            ++blocksRendered;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    void automate()
    {
        const auto& parameters = processor.getParameters();
        juce::Random random (12);

        while (running)
        {
            auto* p = parameters[random.nextInt (parameters.size())];
            p->beginChangeGesture();
            p->setValueNotifyingHost (random.nextFloat());
            p->endChangeGesture();
            ++automationSteps;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    }

    void saveAndRestore()
    {
        std::vector<juce::MemoryBlock> saved;
        juce::Random random (13);

        for (int round = 1;; ++round)
        {
            saved.push_back (save());
            ++saves;

            if (! stateRunning || round % 3 == 0)
            {
                lastRestored = saved[(size_t) random.nextInt ((int) saved.size())];
                restore (lastRestored);
                ++restores;

                if (! stateRunning)
                    break;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        stateDone = true;
    }

    juce::AudioProcessor& processor;
    const int blockSize;
    const Save save;
    const Restore restore;
    std::atomic<bool> running { true }, stateRunning { true }, stateDone { false };

    // Declared last: they start once everything they use exists.
    std::thread audio, automation, state;
};
