#include "SimpleDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    std::vector<float> testSignal (size_t n)
    {
        std::vector<float> v (n);
        for (size_t i = 0; i < n; ++i)
            v[i] = (float) std::sin (0.01 * (double) i * (double) i) + 0.001f * (float) i;
        return v;
    }

    std::vector<float> runInBlocks (SimpleDelay& delay, std::vector<float> signal, size_t blockLength, int64_t d)
    {
        for (size_t pos = 0; pos < signal.size(); pos += blockLength)
        {
            const size_t count = std::min (blockLength, signal.size() - pos);
            delay.process (signal.data() + pos, count, 1, d);
        }
        return signal;
    }
}

TEST (SimpleDelayTest, ExactShiftWhateverTheBlockLengths)
{
    const auto input = testSignal (20000);

    for (const double rate : { 44100.0, 192000.0 })
    {
        for (const int64_t d : { (int64_t) 0, (int64_t) 1, (int64_t) 220, (int64_t) std::ceil (0.005 * rate) })
        {
            for (const size_t blockLength : { 1, 7, 64, 333, 4096 })
            {
                SimpleDelay delay;
                delay.prepare (2, rate);
                const auto out = runInBlocks (delay, input, blockLength, d);

                for (size_t i = 0; i < out.size(); ++i)
                    ASSERT_EQ (out[i], i < (size_t) d ? 0.0f : input[i - (size_t) d]) << rate << " d " << d << " block " << blockLength << " at " << i;
            }
        }
    }
}

TEST (SimpleDelayTest, LinesAreSizedFromTheSampleRate)
{
    for (const double rate : { 8000.0, 44100.0, 192000.0, 384000.0, 1536000.0 })
    {
        SimpleDelay delay;
        delay.prepare (1, rate);
        EXPECT_GE (delay.getCapacity(), (uint64_t) std::ceil (0.005 * rate) + 4096) << rate;

        // the longest delay with the longest block stays an exact shift
        const int64_t d = (int64_t) delay.getMaximumDelaySamples();
        std::vector<float> first (4096), second (4096);
        for (size_t i = 0; i < 4096; ++i)
            first[i] = (float) (i + 1);
        const auto input = first;
        delay.process (first.data(), 4096, 0, d);
        delay.process (second.data(), 4096, 0, d);

        for (size_t i = 0; i < 8192; ++i)
        {
            const float out = i < 4096 ? first[i] : second[i - 4096];
            const int64_t source = (int64_t) i - d;
            const float expected = (source >= 0 && source < 4096) ? input[(size_t) source] : 0.0f;
            ASSERT_EQ (out, expected) << rate << " at " << i;
        }
    }
}

TEST (SimpleDelayTest, ResetClearsAndOutOfRangeDelaysAreClamped)
{
    SimpleDelay delay;
    delay.prepare (1, 48000.0);
    std::vector<float> block (100, 1.0f);
    delay.process (block.data(), block.size(), 0, 10);
    delay.reset();
    std::vector<float> next (100, 2.0f);
    delay.process (next.data(), next.size(), 0, 10);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ (next[i], 0.0f);
    EXPECT_EQ (next[10], 2.0f);

    // a delay beyond the line is clamped to the longest one; a negative delay is none
    std::vector<float> huge (10, 3.0f);
    delay.process (huge.data(), huge.size(), 0, 1 << 30);
    std::vector<float> negative (10, 4.0f);
    delay.process (negative.data(), negative.size(), 0, -5);
    EXPECT_EQ (negative[0], 4.0f);

    // a channel that was not prepared is left alone
    std::vector<float> other (10, 5.0f);
    delay.process (other.data(), other.size(), 3, 4);
    EXPECT_EQ (other[0], 5.0f);
}

TEST (SimpleDelayTest, ChannelsInOneCallMatchChannelsOneByOne)
{
    const auto left = testSignal (5000);
    auto right = testSignal (5000);
    for (auto& x : right)
        x = -0.5f * x;

    for (const int64_t d : { (int64_t) 0, (int64_t) 3, (int64_t) 240 })
    {
        for (const size_t blockLength : { 1, 5, 64, 4096 })
        {
            SimpleDelay together, apart;
            together.prepare (2, 48000.0);
            apart.prepare (2, 48000.0);
            auto a = left, b = right, c = left, e = right;

            for (size_t pos = 0; pos < left.size(); pos += blockLength)
            {
                const size_t count = std::min (blockLength, left.size() - pos);
                float* const channels[] = { a.data() + pos, b.data() + pos };
                together.processChannels (channels, 2, count, d);
                apart.process (c.data() + pos, count, 0, d);
                apart.process (e.data() + pos, count, 1, d);
            }

            ASSERT_EQ (a, c) << "d " << d << " block " << blockLength;
            ASSERT_EQ (b, e) << "d " << d << " block " << blockLength;
        }
    }

    // channels beyond the prepared ones are left alone
    SimpleDelay mono;
    mono.prepare (1, 48000.0);
    std::vector<float> first (10, 1.0f), second (10, 2.0f);
    float* const channels[] = { first.data(), second.data() };
    mono.processChannels (channels, 2, 10, 4);
    EXPECT_EQ (first[0], 0.0f);
    EXPECT_EQ (second[0], 2.0f);
}

// Lines delayed together share their ring position; a line a few samples ahead of the others, lines
// cleared while others carry on, and lines run apart must still give every line its own input shifted.
TEST (SimpleDelayTest, LinesClearedOrRunAloneStayExactShifts)
{
    constexpr size_t lineCount = 4, length = 6000;
    constexpr int64_t d = 240;
    std::vector<std::vector<float>> inputs;
    for (size_t l = 0; l < lineCount; ++l)
    {
        auto signal = testSignal (length);
        for (auto& x : signal)
            x *= (float) (l + 1);
        inputs.push_back (signal);
    }

    for (const size_t blockLength : { 5, 64, 333 })
    {
        SimpleDelay delay;
        delay.prepare ((int32_t) lineCount, 48000.0);
        auto outputs = inputs;
        std::vector<size_t> startOf (lineCount, 0);     // where each line's history starts (after clearing)
        size_t block = 0;

        // the last line takes in a few samples more at the start: its ring position differs from the others'
        constexpr size_t aheadBy = 17;
        std::vector<float> lead (aheadBy, 9.0f);
        delay.process (lead.data(), aheadBy, lineCount - 1, d);

        for (size_t pos = 0; pos < length; pos += blockLength, ++block)
        {
            const size_t count = std::min (blockLength, length - pos);

            if (block == 7)     // the last two lines are cleared, the first two carry on
            {
                delay.resetLines (2, 2);
                startOf[2] = startOf[3] = pos;
            }

            if (block == 13)    // the first two lines in one call, then the others one by one
            {
                float* const firstTwo[] = { outputs[0].data() + pos, outputs[1].data() + pos };
                delay.processChannels (firstTwo, 2, count, d);
                for (size_t l = 2; l < lineCount; ++l)
                    delay.process (outputs[l].data() + pos, count, l, d);
                continue;
            }

            float* channels[lineCount];
            for (size_t l = 0; l < lineCount; ++l)
                channels[l] = outputs[l].data() + pos;
            delay.processChannels (channels, lineCount, count, d);
        }

        for (size_t l = 0; l < lineCount; ++l)
            for (size_t i = 0; i < length; ++i)
            {
                // before the clearing: the input shifted from the start; after it: zeros, then the shift
                const size_t start = i < startOf[l] ? 0 : startOf[l];
                float expected = i >= start + (size_t) d ? inputs[l][i - (size_t) d] : 0.0f;
                if (l == lineCount - 1 && start == 0 && i < (size_t) d && i + aheadBy >= (size_t) d)
                    expected = 9.0f;    // the lead, which came out d samples later
                ASSERT_EQ (outputs[l][i], expected) << "line " << l << " block " << blockLength << " at " << i;
            }
    }
}

TEST (SimpleDelayTest, LinesPassedOverMoveOnAndShowTheirHistory)
{
    // Three lines, the first passed over: the others stay exact shifts whatever the block lengths
    // (in step or out of step, shorter or longer than a block), and the history of a line is the
    // last samples it took, oldest first, across the line's end.
    constexpr int64_t d = 37;
    for (const bool outOfStep : { false, true })
    {
        SimpleDelay delay (0.001);
        delay.prepare (3, 48000.0);
        if (outOfStep)
        {
            float one = 1.0f;
            delay.process (&one, 1, 0, d);      // the line passed over, one sample ahead of the others
        }

        const auto input = testSignal (8000);
        std::vector<float> a (input), b (input);
        size_t pos = 0;
        for (const size_t length : { 64, 100, 1500, 7, 64 })
        {
            for (const size_t end = std::min (pos + length * 8, input.size()); pos < end;)
            {
                const size_t count = std::min (length, end - pos);
                float* lines[] = { a.data() + pos, b.data() + pos };
                delay.processLinesFrom (1, lines, count, d);
                pos += count;
            }
        }

        for (size_t i = 0; i < pos; ++i)
        {
            const float expected = i >= (size_t) d ? input[i - (size_t) d] : 0.0f;
            ASSERT_EQ (a[i], expected) << "out of step " << outOfStep << ", sample " << i;
            ASSERT_EQ (b[i], expected) << "out of step " << outOfStep << ", sample " << i;
        }

        for (const uint64_t count : { (uint64_t) 1, (uint64_t) 48, delay.getCapacity() })
        {
            const auto h = delay.history (2, count);
            ASSERT_EQ (h.firstCount + h.secondCount, count);
            for (uint64_t i = 0; i < count; ++i)
            {
                const float value = i < h.firstCount ? h.first[i] : h.second[i - h.firstCount];
                ASSERT_EQ (value, input[pos - (size_t) count + (size_t) i]) << i << " of " << count;
            }
        }

        EXPECT_EQ (delay.history (3, 10).firstCount, 0u);
    }
}
