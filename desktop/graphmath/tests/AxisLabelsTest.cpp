#include "desktop/graphmath/AxisLabels.h"

#include <gtest/gtest.h>

namespace {

CGraphScale Scale(int first, int visible, double yMin, double yMax, double fullMin, double fullMax, int height = 400)
{
    CGraphScale s;
    s.plot = {30, 0, 1030, height};
    s.first = first;
    s.visible = visible;
    s.total = 100000;
    s.yMin = yMin;
    s.yMax = yMax;
    s.yFullMin = fullMin;
    s.yFullMax = fullMax;
    s.Update();
    return s;
}

// Every label text is 8 px a character wide.
int Width(const std::string& text)
{
    return static_cast<int>(text.size()) * 8;
}

TEST(AxisLabelsTest, VerticalGridLinesAtMultiplesOfTheDivision)
{
    const CGraphScale s = Scale(95, 101, 0, 100, 0, 100);  // 20 points a division
    EXPECT_EQ(VerticalGridPoints(s, 94), (std::vector<std::int64_t>{100, 120, 140, 160, 180}));
    EXPECT_EQ(VerticalGridPoints(s, 141), (std::vector<std::int64_t>{160, 180}));
    EXPECT_TRUE(VerticalGridPoints(s, 500).empty());
    // A visible count below the divisions puts a line at every point.
    EXPECT_EQ(VerticalGridPoints(Scale(0, 3, 0, 100, 0, 100), -1), (std::vector<std::int64_t>{0, 1, 2}));
}

TEST(AxisLabelsTest, HorizontalGridIsAnchoredToTheFullRangeBottom)
{
    // Visible 10..90 of full -5..100, step 20: lines at -5 + 20k inside the plot.
    EXPECT_EQ(HorizontalGridValues(Scale(0, 101, 10, 90, -5, 100)), (std::vector<double>{15, 35, 55, 75}));
    EXPECT_EQ(HorizontalGridValues(Scale(0, 101, 0, 100, 0, 100)), (std::vector<double>{0, 25, 50, 75, 100}));
}

TEST(AxisLabelsTest, DegenerateGridStepsDrawNoHorizontalLines)
{
    EXPECT_TRUE(HorizontalGridValues(Scale(0, 101, 5, 5, 0, 100)).empty());
    EXPECT_TRUE(HorizontalGridValues(Scale(0, 101, 9, 1, 0, 100)).empty());
    CGraphScale noDivisions = Scale(0, 101, 0, 100, 0, 100);
    noDivisions.yDivisions = 0;
    noDivisions.Update();
    EXPECT_TRUE(HorizontalGridValues(noDivisions).empty());
    // A tiny visible span deep inside a huge full range still gives only a handful of lines.
    EXPECT_LE(HorizontalGridValues(Scale(0, 101, 1e9, 1e9 + 1e-3, 0, 2e9)).size(), 6u);
}

TEST(AxisLabelsTest, XLabelsEndAtTheirGridLinesAndThinOutWhenCrowded)
{
    const CGraphScale s = Scale(0, 101, 0, 100, 0, 100);
    const std::vector<std::int64_t> points{0, 20, 40, 60, 80, 100};
    // A strip as wide as given that starts far enough left for the first label.
    const auto strip = [](int width) { return CGraphRect{-2, 400, -2 + width, 420}; };
    const auto roomy = PlaceXLabels(s, points, "%.2f", 0.04, strip(1000), Width);
    ASSERT_EQ(roomy.size(), 6u);
    EXPECT_EQ(roomy[1].text, "0.80");
    EXPECT_EQ(roomy[1].x, 230);
    EXPECT_EQ(roomy[5].text, "4.00");
    // Six labels as wide as the last (32 px) need 192 px: a strip of 192 or less keeps every second.
    const auto crowded = PlaceXLabels(s, points, "%.2f", 0.04, strip(192), Width);
    ASSERT_EQ(crowded.size(), 3u);
    EXPECT_EQ(crowded[0].point, 0);
    EXPECT_EQ(crowded[1].point, 40);
    EXPECT_EQ(crowded[2].point, 80);
    EXPECT_EQ(PlaceXLabels(s, points, "%.2f", 0.04, strip(193), Width).size(), 6u);
}

TEST(AxisLabelsTest, XLabelsThatWouldOverlapOrBeCutAreLeftOut)
{
    // A small window: 200 px of plot, five divisions of 40 px, labels up to 88 px wide.
    CGraphScale s;
    s.plot = {30, 0, 230, 100};
    s.first = 4000;
    s.visible = 101;
    s.total = 100000;
    s.yMin = s.yFullMin = 0;
    s.yMax = s.yFullMax = 100;
    s.Update();
    const CGraphRect strip{30, 101, 230, 120};
    for (const char* format : {"%.2f", "%.4f", "%.6f", "%.7f", "%.9f"}) {
        const auto labels = PlaceXLabels(s, VerticalGridPoints(s, s.first), format, 0.04, strip, Width);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const int left = labels[i].x - Width(labels[i].text);
            EXPECT_GE(left, strip.left) << format << ": " << labels[i].text << " is cut";
            if (i > 0) {
                EXPECT_GE(left, labels[i - 1].x + Width(" ")) << format << ": " << labels[i].text << " runs into "
                                                             << labels[i - 1].text;
            }
        }
        EXPECT_FALSE(labels.empty()) << format;
    }
}

TEST(AxisLabelsTest, ThinnedXLabelsKeepTheirGridLinesWhileThePictureScrolls)
{
    // Every second division keeps its label, the same ones whichever line is first in sight.
    const std::vector<std::int64_t> wide{100, 120, 140, 160, 180};
    for (int first : {95, 100, 101, 119}) {
        const CGraphScale s = Scale(first, 101, 0, 100, 0, 100);
        const auto labels = PlaceXLabels(s, VerticalGridPoints(s, first), "%.2f", 0.04, {-200, 400, -10, 420}, Width);
        for (const CXLabel& label : labels)
            EXPECT_EQ(label.point % 40, 0) << "first " << first << ": " << label.point;
        EXPECT_GE(labels.size(), 2u) << first;
    }
}

TEST(AxisLabelsTest, YLabelsRunUpwardAndSkipOverlaps)
{
    // 0..100 on 400 px: lines 100 px apart; a label height of 120 px keeps every second one.
    const CGraphScale s = Scale(0, 101, 0, 100, 0, 100);
    const auto values = HorizontalGridValues(s);
    const auto tall = PlaceYLabels(s, values, "%4.0f", 120);
    ASSERT_EQ(tall.size(), 3u);
    EXPECT_EQ(tall[0].text, "0.0");
    EXPECT_EQ(tall[0].y, 400);
    EXPECT_EQ(tall[1].text, "50.0");
    EXPECT_EQ(tall[2].text, " 100");
    EXPECT_EQ(PlaceYLabels(s, values, "%4.0f", 13).size(), 5u);
}

TEST(AxisLabelsTest, YLabelsAppearOnPagesTallerThanTenThousandPixels)
{
    // A 1200 dpi page is about 13000 px tall.
    const CGraphScale s = Scale(0, 101, 0, 8000, 0, 8000, 13000);
    const auto labels = PlaceYLabels(s, HorizontalGridValues(s), "%4.0f", 170);
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[0].y, 13000);
    EXPECT_EQ(labels[4].text, "8000");
}

}  // namespace
