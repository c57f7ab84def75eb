#include "desktop/graphmath/ZoomRules.h"

#include "desktop/graphmath/GraphCommands.h"
#include "desktop/graphmath/GraphScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

CZoomState ZoomXIn(CZoomState s)
{
    if (s.visible >= 7) {
        s.visible /= 2;
        if (s.visible % 2 == 0)
            ++s.visible;
    }
    return s;
}

CZoomState ZoomXOut(CZoomState s, int total)
{
    std::int64_t count = std::int64_t{s.visible} * 2;
    if (count > total)
        count = total;
    if (count % 2 == 0)
        ++count;
    if (count > total)
        count -= 2;
    s.visible = NormalizeVisiblePoints(count);
    if (std::int64_t{s.first} + s.visible > total)
        s.first = static_cast<int>(std::max<std::int64_t>(0, std::int64_t{total} - s.visible));
    return s;
}

CZoomState ZoomYOut(CZoomState s, const CZoomContext& c)
{
    const double span = std::min(2 * (s.yMax - s.yMin), c.yFullMax - c.yFullMin);
    s.yMax = s.yMin + span;
    if (s.yMax > c.yFullMax) {
        s.yMin = c.yFullMax - span;
        s.yMax = c.yFullMax;
    }
    return s;
}

// Fits the Y range to the values of every graph at the visible points, those past the end of a
// graph's data included; a flat picture keeps it. Past the end of every graph's data one point
// stands for all the others, which read the same values: a view far wider than its data (a long
// plot time) reads no more than its data.
CZoomState FitVisible(CZoomState s, const CZoomContext& c)
{
    if (s.visible < 5 || c.total < 5 || !c.value)
        return s;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    const std::int64_t visibleEnd = std::min<std::int64_t>(std::int64_t{s.first} + s.visible, INT32_MAX);
    const std::int64_t pastData = std::max<std::int64_t>(c.dataEnd, s.first);
    const std::int64_t end = pastData < visibleEnd ? pastData + 1 : visibleEnd;
    for (std::int64_t p = s.first; p < end; ++p) {
        for (int g = 0; g < c.graphCount; ++g) {
            const double v = c.value(g, static_cast<int>(p));
            if (!std::isfinite(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    if (low < high) {
        s.yMin = low;
        s.yMax = high;
    }
    return s;
}

}  // namespace

int NormalizeVisiblePoints(long long n)
{
    n = std::clamp<long long>(n, CGraphScale::kMinVisiblePoints, INT32_MAX - 1);
    return static_cast<int>(n % 2 == 0 ? n + 1 : n);
}

CZoomState ApplyZoom(unsigned command, const CZoomState& state, const CZoomContext& c, CZoomHistory& history)
{
    CZoomState s = state;
    switch (command) {
    case ID_GRAPH_ZOOM_X_IN: s = ZoomXIn(s); break;
    case ID_GRAPH_ZOOM_X_OUT: s = ZoomXOut(s, c.total); break;
    case ID_GRAPH_ZOOM_X_FULL:
        s.first = 0;
        s.visible = NormalizeVisiblePoints(c.total);
        break;
    case ID_GRAPH_ZOOM_Y_IN: s.yMax = s.yMin + (s.yMax - s.yMin) / 2; break;
    case ID_GRAPH_ZOOM_Y_OUT: s = ZoomYOut(s, c); break;
    case ID_GRAPH_ZOOM_Y_FULL:
        s.yMin = c.yFullMin;
        s.yMax = c.yFullMax;
        break;
    case ID_GRAPH_ZOOM_Y_FIT: s = FitVisible(s, c); break;
    case ID_GRAPH_ZOOM_UNDO: {
        CZoomState popped;
        if (history.Pop(popped.first, popped.visible, popped.yMin, popped.yMax))
            s = popped;
        break;
    }
    default: break;
    }
    if (c.autoScroll)
        s.first = static_cast<int>(std::max<std::int64_t>(0, std::int64_t{c.total} - s.visible));
    s.first = std::max(0, s.first);
    s.visible = NormalizeVisiblePoints(s.visible);
    return s;
}
