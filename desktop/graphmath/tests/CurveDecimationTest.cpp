#include "desktop/graphmath/CurveDecimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

CGraphScale Scale(int visible, int width)
{
    CGraphScale s;
    s.plot = {0, 0, width, 200};
    s.first = 0;
    s.visible = visible;
    s.total = visible;
    s.yMin = -1;
    s.yMax = 1;
    s.Update();
    return s;
}

double Wave(int p)
{
    return std::sin(p * 0.013) * std::cos(p * 0.0007);
}

// Per column, the rows spanned by the path's vertical runs and the path's points entering and
// leaving it: what a line through the points can touch in that column.
struct ColumnShape {
    int low, high, enter, leave;
    bool operator==(const ColumnShape&) const = default;
};

std::map<int, ColumnShape> Shape(const std::vector<CCurvePoint>& path)
{
    std::map<int, ColumnShape> shape;
    for (const CCurvePoint& pt : path) {
        auto [it, added] = shape.try_emplace(pt.x, ColumnShape{pt.y, pt.y, pt.y, pt.y});
        if (!added) {
            it->second.low = std::min(it->second.low, pt.y);
            it->second.high = std::max(it->second.high, pt.y);
            it->second.leave = pt.y;
        }
    }
    return shape;
}

TEST(CurveDecimationTest, KeepsAtMostFourPointsAColumnAndTheSameShape)
{
    const CGraphScale s = Scale(900'001, 1000);
    const auto full = CurvePath(s, 0, s.total, Wave, true);
    const auto decimated = CurvePath(s, 0, s.total, Wave);
    EXPECT_EQ(full.size(), 900'001u);
    EXPECT_LE(decimated.size(), 4u * 1001u);
    EXPECT_EQ(Shape(decimated), Shape(full));
    EXPECT_EQ(decimated.front(), full.front());
    EXPECT_EQ(decimated.back(), full.back());
    std::map<int, int> perColumn;
    for (const CCurvePoint& pt : decimated)
        ++perColumn[pt.x];
    for (auto [x, n] : perColumn)
        EXPECT_LE(n, 4) << x;
}

TEST(CurveDecimationTest, SparsePointsAreKeptAsTheyAre)
{
    const CGraphScale s = Scale(101, 1000);
    EXPECT_EQ(CurvePath(s, 0, 101, Wave), CurvePath(s, 0, 101, Wave, true));
    EXPECT_TRUE(CurvePath(s, 50, 50, Wave).empty());
}

TEST(CurveDecimationTest, ExtremesKeepTheirOrder)
{
    // Rows are values turned upside down: 100 - v on a 0..100 plot of 100 rows.
    CGraphScale s;
    s.plot = {0, 0, 10, 100};
    s.yMin = 0;
    s.yMax = 100;
    s.Update();
    // One column: 5, 9 (high), 1 (low), 4, 6 -> first, high, low, last.
    std::vector<CCurvePoint> out;
    {
        CCurveDecimator d(s, out);
        for (double v : {5, 9, 1, 4, 6})
            d.Add(3, v);
    }
    EXPECT_EQ(out, (std::vector<CCurvePoint>{{3, 95}, {3, 91}, {3, 99}, {3, 94}}));
    out.clear();
    {
        CCurveDecimator d(s, out);
        for (double v : {1, 9, 9})
            d.Add(3, v);
        d.Add(4, 2);
        // NaN is drawn where minus infinity is: below everything.
        d.Add(5, 50);
        d.Add(5, std::nan(""));
        d.Add(5, -INFINITY);
        d.Add(5, 60);
    }
    EXPECT_EQ(out, (std::vector<CCurvePoint>{{3, 99}, {3, 91}, {3, 91}, {4, 98}, {5, 50}, {5, s.ValueToY(-INFINITY)}, {5, 40}}));
    EXPECT_EQ(s.ValueToY(std::nan("")), s.ValueToY(-INFINITY));
}

TEST(CurveDecimationTest, LiveShiftIsThePixelDistanceOfTheNewPoints)
{
    const CGraphScale s = Scale(101, 1000);  // 10 px a point
    EXPECT_EQ(LiveScrollShift(s, 204, 200), 30);
    EXPECT_EQ(LiveScrollShift(s, 201, 200), 0);
    CGraphScale dense = Scale(1001, 100);  // a tenth of a pixel a point
    EXPECT_EQ(LiveScrollShift(dense, 5003, 5000), 0);
    EXPECT_EQ(LiveScrollShift(dense, 5011, 5000), 1);
}

}  // namespace

namespace {
// Values with ties and NaN, and extremes found by reading every value of the run.
double Steps(int p)
{
    if (p % 97 == 13)
        return std::nan("");
    return static_cast<double>((static_cast<long long>(p) * 7919) % 23 / 4);
}

bool ReadEveryValue(std::int64_t from, std::int64_t to, CRunExtremes& run)
{
    const auto compared = [](int p) {
        const double v = Steps(p);
        return std::isnan(v) ? -INFINITY : v;
    };
    run = {compared(static_cast<int>(from)), INFINITY, -1, -INFINITY, -1, compared(static_cast<int>(to - 1))};
    for (std::int64_t p = from; p < to; ++p) {
        const double v = compared(static_cast<int>(p));
        if (v < run.lowest)
            run.lowest = v, run.lowestAt = p;
        if (v > run.highest)
            run.highest = v, run.highestAt = p;
    }
    return true;
}
} // namespace

TEST(CurveDecimationTest, PathFromRunExtremesIsThePathOfEveryValue)
{
    const struct {
        int visible, width, first;
        std::int64_t from, to;
    } cases[] = {
        {900'001, 1000, 0, 0, 900'000},  // whole capture, hundreds of points a column
        {5'000, 1000, 0, 0, 5'000},      // a few points a column: read one by one
        {300'000, 700, 1'234, 0, 400'000}, // scrolled: points before the first visible one
        {100'000, 333, 0, 517, 77'777},  // a redraw from the middle
    };
    for (const auto& c : cases) {
        CGraphScale s = Scale(c.visible, c.width);
        s.yMin = -1;
        s.yMax = 6;
        s.first = c.first;
        s.total = 400'000;
        s.Update();
        EXPECT_EQ(SummarisedCurvePath(s, c.from, c.to, Steps, ReadEveryValue), CurvePath(s, c.from, c.to, Steps))
            << c.visible << " " << c.width;
    }
}
