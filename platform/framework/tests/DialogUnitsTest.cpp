// Sizes drawn for the 8-point system font, scaled by the font in use: never smaller than drawn
// and growing with the font. That a list whose columns are sized in pixels still fits the dialog
// sized in dialog units around it is seen on the dialogs themselves: their tours check that no
// column runs past its list and no text is cut.
#include "platform/framework/DialogUnits.h"

#include <gtest/gtest.h>

namespace {

QFont FontOfPixels(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

TEST(DialogUnits, AFontNoLargerThanTheSystemFontKeepsTheSizesAsDrawn)
{
    const CDialogUnits units(FontOfPixels(5));
    struct Case { QSize dialogUnits; QSize pixels; };
    const Case cases[] = {
        {{198, 212}, {297, 345}}, // 1.5 pixels across and 1.625 down a unit
        {{265, 262}, {398, 426}},
        {{4, 8}, {6, 13}},
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units.ToPixels(c.dialogUnits), c.pixels) << c.dialogUnits.width() << "x" << c.dialogUnits.height();
    EXPECT_EQ(units.Scale(QSize(180, 70)), QSize(180, 70));
}

TEST(DialogUnits, SizesGrowWithTheFont)
{
    const CDialogUnits normal(FontOfPixels(12));
    const CDialogUnits twice(FontOfPixels(24));
    EXPECT_GT(normal.ScaleX(180), 180);
    EXPECT_GT(normal.ToPixelsY(212), 345);
    // Twice the font, twice the size, give or take the rounding of its letters.
    EXPECT_NEAR(twice.ScaleX(180), 2 * normal.ScaleX(180), 8);
    EXPECT_NEAR(twice.ToPixelsX(198), 2 * normal.ToPixelsX(198), 8);
    EXPECT_NEAR(twice.ToPixelsY(212), 2 * normal.ToPixelsY(212), 16);
}

} // namespace
