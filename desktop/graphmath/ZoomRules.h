#pragma once
// The zoom commands of a scrolling graph view as arithmetic on its zoom state. The result is
// always drawable: an odd visible count of at least three and a first point of 0 or more.
#include "desktop/graphmath/ZoomHistory.h"

#include <cstdint>
#include <functional>

struct CZoomState {
    int first = 0;
    int visible = 101;
    double yMin = -1.0;
    double yMax = 1.0;
    bool operator==(const CZoomState&) const = default;
};

struct CZoomContext {
    int total = 0;          // points of the data
    double yFullMin = -1.0; // full Y range
    double yFullMax = 1.0;
    bool autoScroll = false;
    int graphCount = 1;
    // The value of a graph at a point, for Fit Visible.
    std::function<double(int graph, int point)> value;
    // Where every graph's data have ended: from this point on each graph reads one same value.
    std::int64_t dataEnd = INT64_MAX;
};

// The visible count as a view keeps it: odd (an even count gets one more) and at least three.
int NormalizeVisiblePoints(long long n);

// Applies one zoom command (ID_GRAPH_ZOOM_*, see GraphCommands.h; undo pops the history), then the
// auto-scroll rule. Any other id changes nothing but the auto-scroll rule.
CZoomState ApplyZoom(unsigned command, const CZoomState& state, const CZoomContext& context,
                     CZoomHistory& history);
