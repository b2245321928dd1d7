/*
 * Message-loop and geometry helpers for the editor tests. pumpMessages drains JUCE's system queue
 * again and again until a time has passed. pumpUntil polls a condition between short pumps.
 * setDesignScale writes the design-scale state directly, and verticesOf lists the points of a
 * path's iterator.
 */
#include "UITestSupport.h"

#include "DesignScale.h"

namespace juce
{
    // JUCE's own step of its message loop (what runDispatchLoopUntil repeats; that
    // one is only compiled with modal loops, which the product switches off).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace UITest
{
    void setDesignScale (float designHeight, float editorHeight)
    {
        DesignScale::setDesignHeight (designHeight, false, false);
        DesignScale::editorHeight = editorHeight;
    }

    void pumpMessages (int milliseconds)
    {
        // A negative time is clamped to 0; the do-while still drains the queue once even then.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);

        do
        {
            // With returnIfNoPendingMessages true, the call returns false once the queue is empty,
            // so this loop handles everything pending.
            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
            }

            // The one-millisecond sleep lets timers come due without spinning the processor.
            juce::Thread::sleep (1);
        }
        while (juce::Time::getMillisecondCounter() < end);
    }

    bool pumpUntil (const std::function<bool()>& condition, int maxMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, maxMs);

        while (! condition())
        {
            // The condition is checked again after each pump before the deadline is tested, so a
            // condition met during the last pump still returns true.
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            pumpMessages (10);
        }

        return true;
    }

    std::vector<juce::Point<float>> verticesOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        juce::Path::Iterator it (path);

        // For a move or a line, x1 and y1 are the point itself; for curve elements they are the
        // first control point.
        while (it.next())
            points.emplace_back (it.x1, it.y1);

        return points;
    }
}
