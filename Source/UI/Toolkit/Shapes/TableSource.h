#pragma once

/**
    Where a wavetable or table waveshaper window reads its table: frames of
    frameLength samples one after another, the frame count, and the change
    flags the table's owner raises. The owner keeps them alive while the
    window lives; any of them may be null (the window then skips it).
*/
struct TableSource
{
    const float* tableSamples = nullptr;
    const int* frameCountSource = nullptr;
    bool* tableChanged = nullptr;
    /** Table waveshaper only: asks for a full redraw. */
    bool* redrawRequest = nullptr;
};
