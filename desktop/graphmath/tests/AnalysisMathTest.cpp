// The arithmetic of the fixed graph window, the dyno chart and the drag summary.
#include "desktop/graphmath/DragSummary.h"
#include "desktop/graphmath/DynoCarTable.h"
#include "desktop/graphmath/DynoChartTexts.h"
#include "desktop/graphmath/FixedGraphMath.h"
#include "desktop/graphmath/GraphScroll.h"
#include "desktop/graphmath/ResizeRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

CGraphScale Scale(int left, int right, int first, int visible, int total)
{
    CGraphScale s;
    s.plot = {left, 10, right, 110};
    s.first = first;
    s.visible = visible;
    s.total = total;
    s.Update();
    return s;
}

TEST(FixedGraphMath, PageIsOnePointLessThanTheVisibleCount)
{
    struct Case { int code, first, visible, total, expected; };
    const Case cases[] = {
        {SB_PAGERIGHT, 0, 101, 1000, 100},   // the last point of one page is the first of the next
        {SB_PAGELEFT, 300, 101, 1000, 200},
        {SB_PAGERIGHT, 850, 101, 1000, 899}, // held at total - visible
        {SB_PAGELEFT, 50, 101, 1000, 0},
        {SB_LINERIGHT, 0, 101, 1000, 5},
        {SB_LINERIGHT, 0, 7, 1000, 1},       // a line is at least one point
        {SB_PAGERIGHT, 0, 101, 50, 0},       // fewer points than fit: stays at 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedHScrollFirst(c.code, 0, c.first, c.visible, c.total), c.expected)
            << c.code << " from " << c.first;
}

TEST(FixedGraphMath, TooltipPointOnlyStrictlyInsideThePlot)
{
    const CGraphScale s = Scale(100, 200, 0, 101, 50);
    EXPECT_EQ(FixedTooltipPoint(s, 100), -1);
    EXPECT_EQ(FixedTooltipPoint(s, 200), -1);
    EXPECT_EQ(FixedTooltipPoint(s, 101), 1);
    EXPECT_EQ(FixedTooltipPoint(s, 160), -1);  // past the data
    EXPECT_EQ(FixedTooltipPoint(Scale(100, 100, 0, 101, 50), 100), -1);
}

TEST(FixedGraphMath, TooltipListsEverySeriesWithoutMarkingOne)
{
    EXPECT_EQ(FixedTooltipText("%.0f", "%.0f", 3000.0, {150.4, 200.0, 90.6, 120.0}),
              "X: 3000  Y: 150, 200, 91, 120");
}

TEST(FixedGraphMath, EveryXLabelIsDrawnAndYLabelsKeepTheirFormat)
{
    CGraphScale s = Scale(0, 800, 0, 8001, 8001);
    s.xDivisions = 8;
    s.yMin = s.yFullMin = 0.0;
    s.yMax = 300.0;
    s.yFullMax = 600.0;
    s.yDivisions = 10;
    s.Update();
    const auto points = VerticalGridPoints(s, 0);
    const auto narrow = [](const std::string& text) { return static_cast<int>(text.size()); };
    const auto labels = PlaceFixedXLabels(s, points, "%.0f", 1.0, narrow);
    ASSERT_EQ(labels.size(), points.size());
    EXPECT_EQ(labels.front().text, "0");
    EXPECT_EQ(labels[1].text, "1000");
    const auto ys = PlaceFixedYLabels(s, {0.0, 30.0}, "%.0f", 5);
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_EQ(ys[1].text, "30");  // no "%.1f" for values below 100
}

TEST(FixedGraphMath, AnXLabelThatWouldRunIntoTheOneBeforeIsLeftOut)
{
    // Nine labels 0 to 8000 on a plot 200 pixels wide: 25 pixels from grid line to grid line.
    CGraphScale s = Scale(0, 200, 0, 8001, 8001);
    s.xDivisions = 8;
    s.Update();
    const auto points = VerticalGridPoints(s, 0);
    const auto tenPerChar = [](const std::string& text) { return 10 * static_cast<int>(text.size()); };
    const auto labels = PlaceFixedXLabels(s, points, "%.0f", 1.0, tenPerChar);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().text, "0");
    EXPECT_LT(labels.size(), points.size());
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_GE(labels[i].x - tenPerChar(labels[i].text), labels[i - 1].x + tenPerChar(" ")) << labels[i].text;
}

TEST(FixedGraphMath, SpecificSizeTurnsARangeIntoPoints)
{
    int first = -1, visible = -1;
    ASSERT_TRUE(SpecificXPoints(1000.0, 3000.0, 1.0, first, visible));
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(visible, 2001);
    ASSERT_TRUE(SpecificXPoints(1.0, 2.0, 0.05, first, visible));
    EXPECT_EQ(first, 20);
    EXPECT_EQ(visible, 21);
    for (double upp : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(SpecificXPoints(0.0, 10.0, upp, first, visible)) << upp;
    EXPECT_FALSE(SpecificXPoints(0.0, 1e300, 1.0, first, visible));
}

TEST(DynoCarTable, OverallRatioIsGearTimesFinalDrive)
{
    EXPECT_DOUBLE_EQ(*DynoOverallRatio(4, 1), 1.684 * 4.929);  // the defaults
    EXPECT_DOUBLE_EQ(*DynoOverallRatio(7, 3), 1.031 * 4.529);
    EXPECT_DOUBLE_EQ(*DynoOverallRatio(8, 0), 3.789 * 3.333);
    for (auto [car, gear] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 4}})
        EXPECT_FALSE(DynoOverallRatio(car, gear)) << car << "/" << gear;
}

TEST(DynoChartTexts, LegendAndCorrectionItems)
{
    EXPECT_EQ(DynoLegendLine("pull2.kcd", 251.26, 240.04), "pull2 - Max HP: 251.3  Max Torque: 240.0");
    EXPECT_EQ(DynoLegendLine("a.kcd.kcd", 0, 0), "a - Max HP: 0.0  Max Torque: 0.0");
    const std::map<int, std::string> items{{0, "(+0%) run..."}, {5, "(+5%) run..."}, {-12, "(-12%) run..."}};
    for (const auto& [percent, text] : items)
        EXPECT_EQ(DynoCorrectionItem(percent, "run"), text);
    EXPECT_EQ(TorqueComponent(200), 133);
}

TEST(DragSummary, TrapSpeedIsTheMeanOfTheLastTwoMarks)
{
    const std::map<double, double> times{{60, 2.1}, {330, 5.5}, {660, 8.4}, {990, 10.9}, {1260, 12.8}, {1320, 13.25}};
    const std::map<double, double> speeds{{2.1, 31.5}, {5.5, 60}, {8.4, 80}, {10.9, 90}, {12.8, 98}, {13.25, 102}};
    const CDragSummary s = ComputeDragSummary([&](double f) { return times.at(f); },
                                              [&](double t) { return speeds.at(t); });
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.secsText[0], "2.10");
    EXPECT_EQ(s.mphText[0], "31.5");
    EXPECT_EQ(s.secsText[4], "13.25");
    EXPECT_EQ(s.mphText[4], "100.0");
    std::string names[5], values[5];
    DragSummaryNotes(s.secsText, s.mphText, names, values);
    EXPECT_EQ(names[0], "DA 60 ft");
    EXPECT_EQ(names[4], "DA 1320 ft");
    EXPECT_EQ(values[0], "2.10 secs @ 31.5 MPH");
}

TEST(DragSummary, FailureNamesTheDistanceAndWhatFailed)
{
    struct Case { double failAtFeet; bool speedFails; int feet; const char* what; };
    const Case cases[] = {{1260, false, 1260, "time"}, {60, true, 60, "speed"}, {990, false, 990, "time"}};
    for (const Case& c : cases) {
        double last = 0;
        const CDragSummary s = ComputeDragSummary(
            [&](double f) { last = f; return !c.speedFails && f >= c.failAtFeet ? -1.0 : f / 100.0; },
            [&](double) { return c.speedFails && last >= c.failAtFeet ? -1.0 : 50.0; });
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.failedFeet, c.feet);
        EXPECT_EQ(s.failedWhat, c.what);
        EXPECT_EQ(s.message, "Error computing drag statistics - couldn't calculate\na " + std::to_string(c.feet) +
                                 "' " + c.what + ".\n\nTry restarting the analysis with a different start time.\n");
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(ComputeDragSummary([&](double) { return nan; }, [](double) { return 1.0; }).ok);
}

TEST(ResizeRule, GrowsWithTheParentNeverBelowItsOwnSize)
{
    const CGraphRect r{10, 20, 110, 220};
    EXPECT_EQ(ResizedChildRect(r, 100, 50), (CGraphRect{10, 20, 210, 270}));
    EXPECT_EQ(ResizedChildRect(r, -1, 80), r);
    EXPECT_EQ(ResizedChildRect(r, 80, -1), r);
    EXPECT_EQ(ResizedChildRect(r, 0, 0), r);
}

}  // namespace
