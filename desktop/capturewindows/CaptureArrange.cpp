#include "desktop/capturewindows/CaptureArrange.h"

#include <algorithm>

namespace {

constexpr int kEngineMonitor = 0;
constexpr int kFuelMaps = 21;
constexpr int kTimingMaps = 22;
constexpr int kNotes = 23;
// The left column leaves at least this much client width for the graphs, else they stay put.
constexpr int kMinTilingWidth = 200;
// The notes' height when the left column already fills the client's height.
constexpr int kNotesFallbackHeight = 200;
constexpr int kMaxColumns = 4;

SArrangePlacement Move(int id, int x, int y) { return {id, x, y, std::nullopt}; }

// Tiles the list over [left, left + width) x [0, height): up to four columns, the first
// n mod cols columns one window taller than the rest.
void Tile(const std::vector<int>& list, int left, int width, int height, std::vector<SArrangePlacement>& out)
{
    const int n = static_cast<int>(list.size());
    const int cols = std::min(n / 4 + 1, kMaxColumns);
    const int base = n / cols;
    const int cw = width / cols;
    int next = 0;
    int x = left;
    for (int c = 0; c < cols; ++c) {
        const int remaining = n - next;
        const int rows = remaining % (cols - c) != 0 ? base + 1 : base;
        for (int j = 0; j < rows && next < n; ++j)
            out.push_back({list[next++], x, height * j / rows, SArrangeSize{cw, height / rows}});
        x += cw;
    }
}

} // namespace

std::vector<SArrangePlacement> ArrangeCaptureWindows(const SArrangeInput& in)
{
    std::vector<SArrangePlacement> out;
    const int wc = in.client.width;
    const int hc = in.client.height;
    int w = -1; // width of the left column, -1 while it has none
    int y = 0;  // next free row of the left column

    if (in.monitor) {
        out.push_back(Move(kEngineMonitor, 0, 0));
        w = in.monitor->width;
        y = in.monitor->height;
    }
    if (in.fuelMaps || in.timingMaps) {
        const SArrangeSize maps = in.fuelMaps ? *in.fuelMaps : *in.timingMaps;
        if (w == -1)
            w = maps.width;
        if (in.fuelMaps && in.timingMaps && in.monitor) {
            out.push_back(Move(kTimingMaps, w - maps.width, y));
            out.push_back(Move(kFuelMaps, 0, y));
            y += maps.height;
        } else if (in.fuelMaps && in.timingMaps) {
            out.push_back(Move(kFuelMaps, 0, 0));
            out.push_back(Move(kTimingMaps, 0, maps.height));
            y += 2 * maps.height;
        } else {
            out.push_back(Move(in.fuelMaps ? kFuelMaps : kTimingMaps, 0, y));
            y += maps.height;
        }
    }
    bool notesPlaced = false;
    if (in.notesShown && w != -1) {
        const int h = hc > y ? hc - y : kNotesFallbackHeight;
        out.push_back({kNotes, 0, y, SArrangeSize{w, h}});
        notesPlaced = true;
    }

    int left = 0;
    if (w != -1) {
        if (w + kMinTilingWidth >= wc)
            return out;
        left = w;
    }
    std::vector<int> list;
    if (in.notesShown && !notesPlaced)
        list.push_back(kNotes);
    std::vector<int> graphs = in.graphs;
    std::sort(graphs.begin(), graphs.end());
    list.insert(list.end(), graphs.begin(), graphs.end());
    if (!list.empty())
        Tile(list, left, wc - left, hc, out);
    return out;
}
