/*
 * Derives the editor's layout units from its initial height, then turns them into current sizes by
 * scaling with editorHeight / designHeight and the content share.
 */
#include "DesignScale.h"
#include "DesignFonts.h"

#include <algorithm>

namespace DesignScale
{
    float getScale() noexcept
    {
        return editorHeight / designHeight;
    }

    void setDesignHeight (float initialEditorHeight, bool hasSeveralPages, bool hasFooter) noexcept
    {
        // Example: an initial height of 720 gives u = 2, header 70, page selector 50, footer 100
        // with hasFooter, and contentHeightRatio (720 − 70 − 50 − 100) / 720 ≈ 0.69.
        designHeight = initialEditorHeight;
        const auto u = designHeight / 360.0f;
        lineThicknessUnit = 1.5f * u;
        fontHeightUnit = 20.0f * u;
        marginUnit = 2.2f * u;
        headerHeight = 35.0f * u;
        pageSelectorHeight = hasSeveralPages ? 25.0f * u : 0.0f;
        footerHeight = hasFooter ? 50.0f * u : 0.0f;
        contentHeightRatio = (designHeight - headerHeight - pageSelectorHeight - footerHeight) / designHeight;
    }

    void resetToDefaults() noexcept
    {
        designHeight = editorHeight = lineThicknessUnit = fontHeightUnit = marginUnit = 1.0f;
        headerHeight = pageSelectorHeight = footerHeight = contentHeightRatio = 1.0f;
    }

    float getMarginUnit() noexcept
    {
        // The floor of 1 keeps margins from shrinking to nothing on a small editor.
        return (float) std::max (1.0, (double) (getScale() * (contentHeightRatio * marginUnit)));
    }
}

juce::Font getDesignFont()
{
    auto font = DesignFonts::getInstance()->getFont (DesignFonts::Face::light);
    // At scale 1, with ratio 0.69 and fontHeightUnit 40, this is about 27.8; with every value at
    // 1.0 it is 1.
    font.setHeight (DesignScale::getScale() * (DesignScale::contentHeightRatio * DesignScale::fontHeightUnit));
    return font;
}

const juce::Font& getPlainDesignFont()
{
    return DesignFonts::getInstance()->getFont (DesignFonts::Face::light);
}

float getLineThickness()
{
    using namespace DesignScale;
    return (float) std::max (1.0, (double) (getScale() * (contentHeightRatio * lineThicknessUnit)));
}

float getHalfLineThickness()
{
    return 0.5f * getLineThickness();
}

float getDoubleMargin()
{
    return 2.0f * DesignScale::getMarginUnit();
}
