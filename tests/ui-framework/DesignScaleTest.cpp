/*
 * Checks that the design font, line thickness, half line thickness and double margin scale with
 * the editor height against the design height 500. Also checks the values they give before any
 * scale is set.
 */
#include "UITestSupport.h"

#include "DesignFonts.h"
#include "DesignScale.h"

#include <gtest/gtest.h>

namespace
{
    struct ScaleRow
    {
        float editorHeight;
        float fontHeight;
        float lineThickness;
        float halfLineThickness;
        float doubleMargin;
    };

    // Worked values for an editor first opened at the design height 500.
    const ScaleRow scaleTable[] = {
        { 500.0f, 25.07716f, 1.880787f, 0.9403935f, 5.516975f },
        { 350.0f, 17.55401f, 1.316551f, 0.6582754f, 3.861883f },
        { 750.0f, 37.61574f, 2.821181f, 1.410590f,  8.275463f },
        { 250.0f, 12.53858f, 1.0f,      0.5f,       2.758488f },
    };
}

TEST (DesignScale, HelpersFollowTheEditorHeight)
{
    for (const auto& row : scaleTable)
    {
        SCOPED_TRACE (row.editorHeight);
        // At 350, every value is 0.7 of the 500 row (25.07716 × 0.7 = 17.55401). At 250, the line
        // thickness stays at 1 and its half at 0.5, while the font and the margin still halve.
        UITest::setDesignScale (500.0f, row.editorHeight);

        EXPECT_NEAR (getDesignFont().getHeight(), row.fontHeight, 1.0e-4f);
        EXPECT_NEAR (getLineThickness(), row.lineThickness, 1.0e-5f);
        EXPECT_NEAR (getHalfLineThickness(), row.halfLineThickness, 1.0e-5f);
        EXPECT_NEAR (getDoubleMargin(), row.doubleMargin, 1.0e-5f);
    }
}

TEST (DesignScale, FreshProcessValues)
{
    EXPECT_FLOAT_EQ (getDesignFont().getHeight(), 1.0f);
    EXPECT_FLOAT_EQ (getLineThickness(), 1.0f);
    EXPECT_FLOAT_EQ (getHalfLineThickness(), 0.5f);
    EXPECT_FLOAT_EQ (getDoubleMargin(), 2.0f);
}
