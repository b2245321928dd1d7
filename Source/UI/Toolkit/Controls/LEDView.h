#pragma once

#include "UIView.h"

#include <atomic>

/**
    A round indicator lamp: a filled circle in the view colour whose alpha
    grows with the level, 0x66 at level 0 to full colour at level 1. Its
    container feeds it the kernel's published value on every editor tick.
*/
class LEDView : public UIView
{
public:
    LEDView();
    ~LEDView() override;

    void paint (juce::Graphics&) override;

    /** The alpha byte of a level: level * 0.6 + 0.4, limited to 0..1, to the nearest 1/255. */
    static juce::uint8 alphaForLevel (float level) noexcept;

    /** The kernel's published values of the container's index, or null. */
    std::atomic<float>* source = nullptr;
    /** Hold-and-decay mode: every pulse shows once and fades out over three ticks. */
    bool decayMode = false;
    /** The level shown (0 until the first tick). */
    float level = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDView)
};
