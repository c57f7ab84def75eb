#include "desktop/graphmath/AxisLabels.h"

#include "desktop/graphmath/NumberFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>

std::string FormatYLabel(const std::string& yFormat, double value)
{
    if (yFormat.find(".0") != std::string::npos && value < 100.0)
        return FormatNumber("%.1f", value);
    return FormatNumber(yFormat, value);
}

std::vector<std::int64_t> VerticalGridPoints(const CGraphScale& scale, std::int64_t from)
{
    std::vector<std::int64_t> points;
    const std::int64_t step = scale.pointsPerDivision;
    if (step <= 0)
        return points;
    std::int64_t p = std::max<std::int64_t>({from, scale.first, 0});
    p = (p + step - 1) / step * step;  // the first grid point at or after p (p is not negative)
    for (; p < scale.EndVisible(); p += step)
        points.push_back(p);
    return points;
}

std::vector<double> HorizontalGridValues(const CGraphScale& scale)
{
    std::vector<double> values;
    const double step = scale.yGridStep;
    if (!(step > 0.0) || !std::isfinite(step) || !scale.HasYSpan() || !std::isfinite(scale.yFullMin) ||
        !std::isfinite(scale.yFullMax))
        return values;
    // Only the steps near the visible range can land in the plot; start a step early and stop a
    // step late so that truncation at the plot's edges loses no line.
    const double low = std::max(0.0, std::floor((scale.yMin - scale.yFullMin) / step) - 1.0);
    const double high = std::ceil((scale.yMax - scale.yFullMin) / step) + 1.0;
    constexpr int kMaxLines = 10000;
    for (int i = 0; i < kMaxLines && low + i <= high; ++i) {
        const double v = scale.yFullMin + (low + i) * step;
        if (v > scale.yFullMax)
            break;
        const int y = scale.ValueToY(v);
        if (y >= scale.plot.top && y <= scale.plot.bottom)
            values.push_back(v);
    }
    return values;
}

std::vector<CXLabel> PlaceXLabels(const CGraphScale& scale, const std::vector<std::int64_t>& points,
                                  const std::string& xFormat, double secondsPerPoint, const CGraphRect& strip,
                                  const std::function<int(const std::string&)>& textWidth)
{
    std::vector<CXLabel> labels;
    if (points.empty())
        return labels;
    const auto text = [&](std::int64_t p) { return FormatNumber(xFormat, static_cast<double>(p) * secondsPerPoint); };
    // Counted over a whole window rather than the lines now in sight, so that lines scrolling in
    // and out do not switch the thinning on and off.
    const std::int64_t step = std::max(1, scale.pointsPerDivision);
    const std::int64_t linesInWindow = std::max<std::int64_t>(0, scale.visible - 1) / step + 1;
    const std::int64_t width = textWidth(text(points.back()));
    const bool everySecond = strip.Width() <= width * linesInWindow;
    const std::int64_t gap = textWidth(" ");  // neighbours stay apart by a space at least
    std::int64_t previousEnd = INT64_MIN / 2;
    for (std::int64_t p : points) {
        if (everySecond && (p / step) % 2 != 0)
            continue;
        CXLabel label{p, scale.PointToX(p), text(p)};
        const std::int64_t left = std::int64_t{label.x} - textWidth(label.text);
        if (left < strip.left || left < previousEnd + gap)
            continue;  // it would be cut at the strip's edge, or run into its neighbour
        previousEnd = label.x;
        labels.push_back(std::move(label));
    }
    return labels;
}

std::vector<CYLabel> PlaceYLabels(const CGraphScale& scale, const std::vector<double>& values,
                                  const std::string& yFormat, int charHeight)
{
    std::vector<CYLabel> labels;
    std::int64_t lastY = INT64_MAX;  // no label yet: the first one fits however tall the page
    for (double v : values) {
        const int y = scale.ValueToY(v);
        if (y < scale.plot.top || y > scale.plot.bottom || y >= lastY - charHeight)
            continue;
        labels.push_back({v, y, FormatYLabel(yFormat, v)});
        lastY = y;
    }
    return labels;
}
