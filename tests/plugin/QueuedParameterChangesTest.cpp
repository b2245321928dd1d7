/*
 * Checks the per-index queue of pending parameter changes. queue records a value for an index, and
 * drain hands each pending index with its latest value to a callback in ascending index order.
 * isQueued, isEmpty and clear report or drop what is waiting. The tests expect indexes outside 0
 * to size−1 to be ignored, and changes queued from another thread to survive concurrent drains.
 */
#include "QueuedParameterChanges.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace
{
using Pushes = std::vector<std::pair<int, float>>;

// Runs one drain and returns every (index, value) pair in the order the callback got them. The
// optional also runs after each pair is recorded, so a test can query or queue from inside the
// drain.
Pushes drainAll (QueuedParameterChanges& q, std::function<void (int, float)> also = {})
{
    Pushes pushed;
    q.drain ([&] (int i, float v)
    {
        pushed.emplace_back (i, v);
        if (also)
            also (i, v);
    });
    return pushed;
}
} // namespace

TEST (QueuedParameterChanges, LastValueWinsAndPushesAscend)
{
    QueuedParameterChanges q (63);
    q.queue (40, 1.0f);
    q.queue (10, 2.0f);
    q.queue (40, 3.0f);
    q.queue (62, 0.0f);
    q.queue (63, 9.0f); // outside the table: ignored
    q.queue (-1, 9.0f);

    // Index 40 was queued twice, so only its last value 3.0 comes out. Output order follows the
    // index, not the order of queueing. The rejected 63 and −1 never appear.
    EXPECT_EQ (drainAll (q), (Pushes { { 10, 2.0f }, { 40, 3.0f }, { 62, 0.0f } }));
    EXPECT_TRUE (q.isEmpty());
    // A second drain with nothing pending must call the callback zero times.
    EXPECT_TRUE (drainAll (q).empty());
}

TEST (QueuedParameterChanges, AnIndexBeingPushedStillCountsAsQueued)
{
    QueuedParameterChanges q (63);
    q.queue (11, 200.0f);
    bool blockedDuringPush = false;
    // isQueued(11) is read while index 11 is still being pushed, before drain returns.
    drainAll (q, [&] (int i, float) { if (i == 11) blockedDuringPush = q.isQueued (11); });
    EXPECT_TRUE (blockedDuringPush);
    EXPECT_FALSE (q.isQueued (11));
}

TEST (QueuedParameterChanges, ChangesTheDrainCausesArePushedAheadAndDroppedBehind)
{
    QueuedParameterChanges q (63);
    q.queue (20, 1.0f);
    const auto pushed = drainAll (q, [&] (int i, float)
    {
        if (i == 20)
        {
            q.queue (30, 5.0f); // ahead of the cursor: pushed in this pass
            q.queue (10, 6.0f); // behind it: dropped
        }
    });

    // The test expects 30 to be reached later in the same ascending pass, and the queue to end
    // empty. So 10, which is behind the cursor, is discarded rather than kept for a later drain.
    EXPECT_EQ (pushed, (Pushes { { 20, 1.0f }, { 30, 5.0f } }));
    EXPECT_TRUE (q.isEmpty());
}

TEST (QueuedParameterChanges, ChangesFromOtherThreadsAreNeverLost)
{
    QueuedParameterChanges q (63);
    constexpr int rounds = 2000;
    std::atomic<bool> done { false };
    // Starts at −1, a value no round writes, so an index the drains never delivered fails the
    // check below.
    std::vector<float> lastSeen (63, -1.0f);

    std::thread writer ([&]
    {
        for (int r = 0; r < rounds; ++r)
            q.queue (r % 63, (float) r);
        done = true;
    });

    while (! done.load())
        drainAll (q, [&] (int i, float v) { lastSeen[(size_t) i] = v; });

    writer.join();
    // The writer may queue after the loop's last drain but before done is seen, so one more drain
    // after join collects that tail.
    drainAll (q, [&] (int i, float v) { lastSeen[(size_t) i] = v; });

    // Every index ends at the last value written for it.
    for (int i = 0; i < 63; ++i)
    {
        // last is the largest r below 2000 with r % 63 == i. For example, i = 46 gives 1999 (31·63
        // + 46), while i = 47 gives 1937, since 2000 is out of range.
        int last = -1;
        for (int r = 0; r < rounds; ++r)
            if (r % 63 == i)
                last = r;
        EXPECT_EQ (lastSeen[(size_t) i], (float) last) << i;
    }
}

TEST (QueuedParameterChanges, ClearDropsWhatWaitsButNotWhatComesAfter)
{
    QueuedParameterChanges q (63);
    q.queue (62, 0.0f);
    q.queue (10, 300.0f);
    // Both pending entries, including the one at the highest index 62, are dropped without being
    // pushed.
    q.clear();
    EXPECT_TRUE (q.isEmpty());
    EXPECT_FALSE (q.isQueued (62));
    EXPECT_TRUE (drainAll (q).empty());

    // After clear the same index queues and drains as usual.
    q.queue (62, 2.0f);
    EXPECT_EQ (drainAll (q), (Pushes { { 62, 2.0f } }));
}
