// Sizes drawn for the 8-point system font, scaled by the font in use: never smaller than drawn,
// a dialog unit a quarter of the average letter across and an eighth of a line down, and the
// pixel sizes of lists growing as the font's letters do.
#include "platform/framework/DialogUnits.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QFont FontOfPixels(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

double AverageLetter(const QFont& font)
{
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
}

TEST(DialogUnits, AFontNoLargerThanTheSystemFontKeepsTheSizesAsDrawn)
{
    const CDialogUnits units(FontOfPixels(5));
    ASSERT_LE(AverageLetter(FontOfPixels(5)), CDialogUnits::kSystemCharWidth);
    struct Case { QSize dialogUnits; QSize pixels; };
    const Case cases[] = {
        {{198, 212}, {297, 345}}, // 6 x 13 pixels a letter: 1.5 across, 1.625 down
        {{265, 262}, {398, 426}},
        {{4, 8}, {6, 13}},
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units.ToPixels(c.dialogUnits), c.pixels) << c.dialogUnits.width() << "x" << c.dialogUnits.height();
    EXPECT_EQ(units.Scale(QSize(180, 70)), QSize(180, 70));
}

TEST(DialogUnits, ADialogUnitIsAQuarterLetterAcrossAndAnEighthLineDown)
{
    for (int pixels : {12, 16, 24}) {
        const QFont font = FontOfPixels(pixels);
        const CDialogUnits units(font);
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const double letters = QFontMetricsF(font).horizontalAdvance(alphabet);
        // 52 letters take 4 x 52 dialog units, rounded up to whole pixels.
        EXPECT_GE(units.ToPixelsX(4 * 52), letters) << pixels;
        EXPECT_LT(units.ToPixelsX(4 * 52), letters + 1) << pixels;
        EXPECT_EQ(units.ToPixelsY(8), std::ceil(QFontMetricsF(font).height() - 1e-6)) << pixels;
    }
}

TEST(DialogUnits, PixelSizesGrowWithTheFontsLetters)
{
    int previous = 180;
    for (int pixels : {12, 16, 24}) {
        const QFont font = FontOfPixels(pixels);
        const int scaled = CDialogUnits(font).ScaleX(180);
        // 180 pixels held 30 average letters of the system font; they hold 30 of this font.
        EXPECT_GE(scaled, 30 * AverageLetter(font)) << pixels;
        EXPECT_LT(scaled, 30 * AverageLetter(font) + 1) << pixels;
        EXPECT_GT(scaled, previous) << pixels;
        previous = scaled;
    }
}

} // namespace
