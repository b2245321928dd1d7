#pragma once

// Everything the editor tests share; include this one header.
#include "EventDriver.h"
#include "FakeOutputSource.h"
#include "ProcessorFixture.h"
#include "SnapshotProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace UITest
{
    /** Sets the design-scale values as an editor opened at designHeight and now
        designHeight * scale high does (one page, no footer). */
    void setDesignScale (float designHeight, float editorHeight);

    /** Runs the message loop for a while (lets async updates and repaints happen). */
    void pumpMessages (int milliseconds = 20);

    /** Runs the message loop until the condition holds or maxMs have passed;
        returns whether the condition held. */
    bool pumpUntil (const std::function<bool()>& condition, int maxMs = 5000);

    /** The point each element of a path's iterator stops at (x1, y1), in order. */
    std::vector<juce::Point<float>> verticesOf (const juce::Path& path);
}
