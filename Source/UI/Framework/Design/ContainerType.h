/*
 * Numbers the container kinds from 0 to 32 with no gaps. containerTypeCount is one past the last
 * value, so each value can index an array of containerTypeCount entries.
 */
#pragma once

/** The container types of the design vocabulary, one per container class. */
enum ContainerType : int
{
    /* The values are spelled out, so reordering the lines does not change any number. */
    sliderContainer = 0,
    doubleSliderContainer = 1,
    knobContainer = 2,
    waveformKnobContainer = 3,
    onOffContainer = 4,
    onOffGroupContainer = 5,
    bitFlagsGroupContainer = 6,
    simpleButtonContainer = 7,
    xyControlContainer = 8,
    stasisXYControlContainer = 9,
    xyMidiContainer = 10,
    filterContainer = 11,
    doubleFilterContainer = 12,
    radioContainer = 13,
    peakMeterContainer = 14,
    ledContainer = 15,
    dropdownListContainer = 16,
    multiOscilloscopeContainer = 17,
    granulizerViewContainer = 18,
    stepSequencerContainer = 19,
    curveSequencerContainer = 20,
    waveshaperViewContainer = 21,
    phaserViewContainer = 22,
    mutableContainer = 23,
    adsrContainer = 24,
    glimmerViewContainer = 25,
    wavetableViewContainer = 26,
    tableWaveshaperViewContainer = 27,
    simpleCurveContainer = 28,
    compressorViewContainer = 29,
    multibandCompressorContainer = 30,
    doubleCompressorViewContainer = 31,
    /* A new kind added after this one must also raise containerTypeCount, or it falls outside the
       stated range. */
    sampleViewContainer = 32
};

/** Number of container types (0 .. containerTypeCount - 1). */
constexpr int containerTypeCount = 33;
