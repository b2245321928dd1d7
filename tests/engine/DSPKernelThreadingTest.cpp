/*
 * Stress-tests DSPKernel by rendering on one thread while another thread sets, reads and
 * randomises parameters. StressKernel renders the way a product kernel does: base step, ramp fill,
 * then publishing. On the render thread it also counts ramp samples outside their parameter's
 * range and discrete deliveries made on any other thread. After the setter finishes with every
 * parameter at its default and the renderer is joined, one last block checks that values and ramps
 * have settled.
 */
#include "DSPKernel.h"
#include "MultibandCompressorParameterList.h"
#include "ParameterMapping.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace
{
    /** Renders like a product kernel: base step, ramp fill, publishing; checks
        on the audio thread that every block value lies within its parameter's
        range and that discrete changes arrive on this thread. */
    class StressKernel : public DSPKernel
    {
    public:
        StressKernel()
        {
            setParameterList (std::make_unique<MultibandCompressorParameterList>());
            for (const auto& pair : MultibandCompressorParameterList::bandAttackReleasePairs())
                buffers.setUpCopies ((uint64_t) pair.index);
            applyDefaults();
        }

        void reset() override {}

        void handleDiscreteParameter (int32_t index, float) override
        {
            // renderThread is atomic because the renderer overwrites it while the constructing
            // thread created it.
            if (std::this_thread::get_id() != renderThread.load())
                ++wrongThreadCalls;
            lastDiscreteIndex = index;
            ++discreteCalls;
        }

        void process (uint64_t numSamples, uint64_t offset, int32_t busIndex) override
        {
            DSPKernel::process (numSamples, offset, busIndex);
            parameterList->fillRampBuffers (numSamples, buffers);

            for (auto* p : parameterList->ownParameters)
            {
                if (! p->hasRamp())
                    continue;

                const float* v = buffers.getBuffer (0, (uint64_t) p->index);
                const float s = p->displayScale;
                // Note-held parameters are bounded in note units and the others by their range
                // times the display scale. The slack of 1e-5 of the span allows for float
                // rounding.
                const float lo = p->isHeldAsNote() ? frequencyToNote (p->minimum) : p->minimum * s;
                const float hi = p->isHeldAsNote() ? frequencyToNote (p->maximum) : p->maximum * s;
                const float slack = (hi - lo) * 1e-5f;

                // The negated form also counts a NaN sample as out of range.
                for (uint64_t i = 0; i < numSamples; ++i)
                    if (! (v[i] >= lo - slack && v[i] <= hi + slack))
                        ++outOfRange;
            }

            publishParameterValues (buffers, MultibandCompressorParameterList::bandAttackReleasePairs());
        }

        ParameterBufferList buffers { MultibandCompressorParameterList::numEntries };
        std::atomic<std::thread::id> renderThread { std::this_thread::get_id() };
        int wrongThreadCalls = 0;
        int outOfRange = 0;
        int discreteCalls = 0;
        int lastDiscreteIndex = -1;
    };
}

TEST (DSPKernelThreading, SettingWhileRenderingIsRaceFreeAndStaysInRange)
{
    StressKernel kernel;
    kernel.smoothingLength = 64;

    std::atomic<bool> settingDone { false };
    std::atomic<bool> rendererStarted { false };

    std::thread renderer ([&]
    {
        kernel.renderThread = std::this_thread::get_id();
        rendererStarted = true;
        std::minstd_rand random (3);
        int blocks = 0;

        // Keeps rendering until setting has ended and at least 200 blocks of 1 to 512 samples have
        // run.
        while (! settingDone.load() || blocks < 200)
        {
            kernel.process (1 + random() % 512, 0, 0);
            ++blocks;
        }
    });

    // Waits so renderThread names the renderer before any change is made.
    while (! rendererStarted.load())
        std::this_thread::yield();

    std::minstd_rand random (11);
    // Draws values up to 20% of the span beyond either end, to exercise clamping; every 997th
    // value is NaN.
    std::uniform_real_distribution<float> unit (-0.2f, 1.2f);
    const auto& own = kernel.parameterList->ownParameters;

    for (int i = 0; i < 50000; ++i)
    {
        auto* p = own[(size_t) random() % own.size()];
        float value = p->minimum + unit (random) * (p->maximum - p->minimum);

        if (i % 997 == 0)
            value = std::numeric_limits<float>::quiet_NaN();

        // Asks for ramps of 0, 100 or 200 samples.
        kernel.setParameter (p->index, value, (uint64_t) (random() % 3) * 100);
        (void) kernel.getParameterValue (p->index);

        if (i % 10000 == 0)
            (void) kernel.makeRandomParameterValues();
    }

    // A last known value everywhere, then let the renderer settle.
    for (auto* p : own)
        kernel.setParameter (p->index, p->defaultValue, 0);

    settingDone = true;
    renderer.join();

    EXPECT_EQ (kernel.wrongThreadCalls, 0);

    // The last block runs on this thread, so the thread check follows it here.
    kernel.renderThread = std::this_thread::get_id();
    // 256 samples outlast the longest ramp: max(64, 200) = 200.
    kernel.process (256, 0, 0);   // everything has arrived and ramps have ended

    EXPECT_EQ (kernel.outOfRange, 0);
    EXPECT_GT (kernel.discreteCalls, 0);

    for (auto* p : own)
    {
        EXPECT_NEAR (kernel.getParameterValue (p->index), p->defaultValue, std::abs (p->defaultValue) * 1e-4f + 1e-6f) << p->identifier;

        if (p->hasRamp())
        {
            EXPECT_NEAR (kernel.buffers.getBuffer (0, (uint64_t) p->index)[255], p->rampHolder->ramp->getLatestTarget(), 1e-4f)
                << p->identifier;
        }
    }
}
