#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The process-wide design-scale values and the helpers every view and
    look-and-feel takes its text heights, line widths and margins from.

    The nine values are shared by every editor of the process. Each holds 1.0
    until an editor writes it: the editor writes all but editorHeight when it
    opens at a new size (with u = designHeight / 360: lineThicknessUnit 1.5 u,
    fontHeightUnit 20 u, marginUnit 2.2 u, headerHeight 35 u, pageSelectorHeight
    25 u with more than one page, footerHeight 0, contentHeightRatio = the share
    of designHeight left for the pages) and editorHeight after every resize.

    Message thread only.
*/
namespace DesignScale
{
    inline float designHeight       = 1.0f;
    inline float editorHeight       = 1.0f;
    inline float lineThicknessUnit  = 1.0f;
    inline float fontHeightUnit     = 1.0f;
    inline float marginUnit         = 1.0f;
    inline float headerHeight       = 1.0f;
    inline float pageSelectorHeight = 1.0f;
    inline float footerHeight       = 1.0f;
    inline float contentHeightRatio = 1.0f;

    /** The current scale: editorHeight / designHeight. */
    float getScale() noexcept;

    /** Writes the values an editor derives from its initial height (all but editorHeight). */
    void setDesignHeight (float initialEditorHeight, bool hasSeveralPages, bool hasFooter = false) noexcept;

    /** Puts every value back to 1.0 (tests). */
    void resetToDefaults() noexcept;

    /** The margin step m = max (1, s * (contentHeightRatio * marginUnit)). */
    float getMarginUnit() noexcept;
}

/** A copy of the shared Oswald Light font, s * (contentHeightRatio * fontHeightUnit) high. */
juce::Font getDesignFont();

/** The shared Oswald Light font at JUCE's default height (14); copy it and set your own height. */
const juce::Font& getPlainDesignFont();

/** max (1, s * (contentHeightRatio * lineThicknessUnit)). */
float getLineThickness();

/** 0.5 * getLineThickness(): never below 0.5. */
float getHalfLineThickness();

/** 2 * max (1, s * (contentHeightRatio * marginUnit)): never below 2. */
float getDoubleMargin();
