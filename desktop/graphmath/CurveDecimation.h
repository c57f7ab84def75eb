#pragma once
// The pixel path of one curve. Of the points that fall into one pixel column only the first,
// the lowest, the highest and the last are kept (in the order they come): the line drawn
// through them covers exactly the pixels that the line through every point covers, while a
// redraw costs about the plot's width instead of the number of samples.
#include "desktop/graphmath/GraphScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

struct CCurvePoint {
    int x = 0;
    int y = 0;
    bool operator==(const CCurvePoint&) const = default;
};

// The first and last value of a run of points, its lowest and highest and where they first
// occur (NaN counted as minus infinity), as a summary of the document gives them without reading
// every point.
struct CRunExtremes {
    double first = 0.0;
    double lowest = 0.0;
    std::int64_t lowestAt = 0;
    double highest = 0.0;
    std::int64_t highestAt = 0;
    double last = 0.0;
};

// Extremes for no run: every point is read.
struct NoRunExtremes {
    bool operator()(std::int64_t, std::int64_t, CRunExtremes&) const { return false; }
};

// Collects a path point by point and keeps four points per column. The points come as values;
// only the kept ones are turned into pixel rows. A value's row falls as the value rises (NaN
// lands where minus infinity does), so the lowest and highest values of a column are its
// highest and lowest rows.
class CCurveDecimator {
public:
    CCurveDecimator(const CGraphScale& scale, std::vector<CCurvePoint>& out) : m_scale(scale), m_out(out) {}
    ~CCurveDecimator() { Flush(); }

    // Runs shorter than this are read point by point: asking a summary costs more.
    static constexpr std::int64_t kShortestSummarisedRun = 32;

    static double Compared(double value)
    {
        return value != value ? -std::numeric_limits<double>::infinity() : value;  // NaN
    }

    void Add(int x, double value)
    {
        value = Compared(value);
        if (m_nCount != 0 && x != m_x)
            Flush();
        if (m_nCount == 0) {
            m_x = x;
            m_first = m_low = m_high = m_last = {value, 0};
        } else {
            if (value < m_low.value)
                m_low = {value, m_nCount};
            if (value > m_high.value)
                m_high = {value, m_nCount};
            m_last = {value, m_nCount};
        }
        ++m_nCount;
    }

    // Adds the points a to b - 1, which all fall into column x.
    template <typename ValueFn>
    void AddRun(int x, std::int64_t a, std::int64_t b, ValueFn& value)
    {
        NoRunExtremes none;
        AddRun(x, a, b, value, none);
    }

    // The same, taking a long run's values from extremes(from, to, out) when it answers, so that
    // no point of the run is read one by one.
    template <typename ValueFn, typename ExtremesFn>
    void AddRun(int x, std::int64_t a, std::int64_t b, ValueFn& value, ExtremesFn& extremes)
    {
        if (a >= b)
            return;
        CRunExtremes run;
        if (b - a > kShortestSummarisedRun && extremes(a, b, run)) {
            Add(x, run.first);
            // Positions within the column, as the point-by-point loop below would count them.
            const int before = m_nCount - 1;
            const auto at = [&](std::int64_t p) { return before + static_cast<int>(p - a); };
            if (run.lowest < m_low.value)
                m_low = {run.lowest, at(run.lowestAt)};
            if (run.highest > m_high.value)
                m_high = {run.highest, at(run.highestAt)};
            m_last = {run.last, at(b - 1)};
            m_nCount = at(b);
            return;
        }
        Add(x, value(static_cast<int>(a)));
        Sample low = m_low, high = m_high, last = m_last;
        int n = m_nCount;
        for (std::int64_t p = a + 1; p < b; ++p, ++n) {
            const double v = Compared(value(static_cast<int>(p)));
            if (v < low.value)
                low = {v, n};
            if (v > high.value)
                high = {v, n};
            last = {v, n};
        }
        m_low = low;
        m_high = high;
        m_last = last;
        m_nCount = n;
    }

    void Flush()
    {
        if (m_nCount == 0)
            return;
        Emit(m_first);
        const Sample& early = m_low.index < m_high.index ? m_low : m_high;
        const Sample& late = m_low.index < m_high.index ? m_high : m_low;
        int lastIndex = 0;
        for (const Sample* s : {&early, &late, static_cast<const Sample*>(&m_last)}) {
            if (s->index > lastIndex) {
                Emit(*s);
                lastIndex = s->index;
            }
        }
        m_nCount = 0;
    }

private:
    struct Sample {
        double value;
        int index;  // position within the column
    };
    void Emit(const Sample& s) { m_out.push_back({m_x, m_scale.ValueToY(s.value)}); }

    const CGraphScale& m_scale;
    std::vector<CCurvePoint>& m_out;
    int m_nCount = 0;
    int m_x = 0;
    Sample m_first{}, m_low{}, m_high{}, m_last{};
};

// The decimated path, taking the extremes of the points of a column from extremes(from, to,
// out) when it answers (see CCurveDecimator::AddRun): the same path, at a cost that does not grow
// with the number of points a column holds.
template <typename ValueFn, typename ExtremesFn>
std::vector<CCurvePoint> SummarisedCurvePath(const CGraphScale& scale, std::int64_t from, std::int64_t to,
                                             ValueFn&& value, ExtremesFn&& extremes)
{
    std::vector<CCurvePoint> path;
    if (to <= from)
        return path;
    path.reserve(static_cast<std::size_t>(std::min<std::int64_t>(to - from, 4 * (std::int64_t{scale.plot.Width()} + 2))));
    CCurveDecimator decimator(scale, path);
    // Inside the visible points PointToX is the plot's left plus the truncated offset; taken
    // here directly, as long as the plot is narrow enough for that offset to need no clamp.
    const bool direct = scale.plot.Width() < 1'000'000;
    const std::int64_t end = scale.EndVisible();
    const auto column = [&](std::int64_t p) {
        return scale.plot.left + static_cast<int>(static_cast<double>(p - scale.first) * scale.pixelsPerPoint);
    };
    for (std::int64_t p = from; p < to;) {
        if (!direct || p < scale.first || p >= end || scale.pixelsPerPoint <= 0.0) {
            decimator.Add(scale.PointToX(p), value(static_cast<int>(p)));
            ++p;
            continue;
        }
        // The run of points in p's column: estimated, then set exactly with the same formula.
        const int x = column(p);
        const double estimate = std::ceil((x + 1 - scale.plot.left) / scale.pixelsPerPoint);
        const std::int64_t limit = std::min(to, end);
        std::int64_t next = std::clamp<std::int64_t>(scale.first + static_cast<std::int64_t>(std::min(estimate, 4.0e18)),
                                                     p + 1, limit);
        while (next > p + 1 && column(next - 1) != x)
            --next;
        while (next < limit && column(next) == x)
            ++next;
        decimator.AddRun(x, p, next, value, extremes);
        p = next;
    }
    decimator.Flush();
    return path;
}

// The path of the points from `from` up to (not including) `to`, each at (PointToX, ValueToY of
// value(p)); decimated unless everyPoint is set (the reference picture the tests and the
// benchmark compare against).
template <typename ValueFn>
std::vector<CCurvePoint> CurvePath(const CGraphScale& scale, std::int64_t from, std::int64_t to, ValueFn&& value,
                                   bool everyPoint = false)
{
    if (everyPoint) {
        std::vector<CCurvePoint> path;
        if (to <= from)
            return path;
        path.reserve(static_cast<std::size_t>(to - from));
        for (std::int64_t p = from; p < to; ++p)
            path.push_back({scale.PointToX(p), scale.ValueToY(value(static_cast<int>(p)))});
        return path;
    }
    return SummarisedCurvePath(scale, from, to, value, NoRunExtremes{});
}

// How far the picture moves left when the newest point becomes total - 1 after lastDrawn was
// the last one drawn: the pixel distance between them on the absolute point scale.
int LiveScrollShift(const CGraphScale& scale, int total, int lastDrawn);
