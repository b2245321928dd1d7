#pragma once

/** How a curve sequencer step's level moves during the step (the shape parameter's numbers). */
enum CurveShape
{
    hold = 0,           ///< flat at the level
    rampToNext = 1,     ///< straight to the next step's start level
    rampToFull = 2,     ///< straight up to 1
    rampFromFull = 3,   ///< straight from 1 down to the level
    smoothToNext = 4    ///< cosine ease to the next step's start level
};

constexpr int curveShapeCount = 5;
