#pragma once

#include "UIView.h"

#include <vector>

/** A play position drawn across the whole display. */
struct SampleReadHeadLine
{
    float position = 0.0f;
    float alpha = 1.0f;
};

/** A play position drawn as a dot in one lane, offset vertically (-1..1 of 0.4 lane heights). */
struct SampleReadHeadDot
{
    int lane = 0;
    float position = 0.0f;
    float offset = 0.0f;
    float alpha = 1.0f;
};

/** Play positions of the sample display: white vertical lines and dots. */
class SampleReadHeadsView : public UIView
{
public:
    SampleReadHeadsView();
    ~SampleReadHeadsView() override;

    void paint (juce::Graphics&) override;

    /** White at a 0..1 alpha (clamped, rounded to 0..255). */
    static juce::Colour whiteAt (float alpha) noexcept;

    size_t laneCount = 2;
    std::vector<SampleReadHeadLine> readHeadLines;
    std::vector<SampleReadHeadDot> readHeadDots;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleReadHeadsView)
};
