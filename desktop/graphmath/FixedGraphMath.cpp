#include "desktop/graphmath/FixedGraphMath.h"

#include "desktop/graphmath/GraphScroll.h"
#include "desktop/graphmath/NumberFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

std::vector<CXLabel> PlaceFixedXLabels(const CGraphScale& scale, const std::vector<std::int64_t>& points,
                                       const std::string& xFormat, double unitsPerPoint,
                                       const std::function<int(const std::string&)>& textWidth)
{
    std::vector<CXLabel> labels;
    labels.reserve(points.size());
    const std::int64_t space = textWidth(" ");
    std::int64_t lastRight = INT64_MIN / 2;
    for (std::int64_t p : points) {
        CXLabel label{p, scale.PointToX(p), FormatNumber(xFormat, static_cast<double>(p) * unitsPerPoint)};
        if (std::int64_t{label.x} - textWidth(label.text) < lastRight + space)
            continue;
        lastRight = label.x;
        labels.push_back(std::move(label));
    }
    return labels;
}

std::vector<CYLabel> PlaceFixedYLabels(const CGraphScale& scale, const std::vector<double>& values,
                                       const std::string& yFormat, int charHeight)
{
    std::vector<CYLabel> labels;
    std::int64_t lastY = INT64_MAX;
    for (double v : values) {
        const int y = scale.ValueToY(v);
        if (y < scale.plot.top || y > scale.plot.bottom || y >= lastY - charHeight)
            continue;
        labels.push_back({v, y, FormatNumber(yFormat, v)});
        lastY = y;
    }
    return labels;
}

int FixedHScrollFirst(int code, int pos, int first, int visible, int total)
{
    const std::int64_t page = std::max(0, visible - 1);
    std::int64_t next = first;
    switch (code) {
    case SB_PAGELEFT: next = std::int64_t{first} - page; break;
    case SB_PAGERIGHT: next = std::int64_t{first} + page; break;
    default: return HScrollFirst(code, pos, first, visible, total);
    }
    next = std::min(next, std::int64_t{total} - visible);
    return static_cast<int>(std::clamp<std::int64_t>(next, 0, INT32_MAX));
}

int FixedTooltipPoint(const CGraphScale& scale, int x)
{
    if (x <= scale.plot.left || x >= scale.plot.right || !(scale.pixelsPerPoint > 0.0))
        return -1;
    const double offset = std::trunc((x - scale.plot.left) / scale.pixelsPerPoint);
    if (!std::isfinite(offset) || offset > INT32_MAX)
        return -1;
    const std::int64_t p = std::int64_t{scale.first} + static_cast<std::int64_t>(offset);
    return p < scale.total ? static_cast<int>(p) : -1;
}

std::string FixedTooltipText(const std::string& xFormat, const std::string& yFormat, double x,
                             const std::vector<double>& values)
{
    std::string text = "X: " + FormatNumber(xFormat, x) + "  Y: ";
    for (std::size_t s = 0; s < values.size(); ++s) {
        if (s != 0)
            text += ", ";
        text += FormatNumber(yFormat, values[s]);
    }
    return text;
}

bool SpecificXPoints(double from, double to, double unitsPerPoint, int& first, int& visible)
{
    if (!(unitsPerPoint > 0.0) || !std::isfinite(unitsPerPoint))
        return false;
    const double f = std::trunc(from / unitsPerPoint);
    const double v = std::trunc((to - from) / unitsPerPoint + 1.0);
    const auto inRange = [](double d) { return std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX; };
    if (!inRange(f) || !inRange(v))
        return false;
    first = static_cast<int>(f);
    visible = static_cast<int>(v);
    return true;
}
