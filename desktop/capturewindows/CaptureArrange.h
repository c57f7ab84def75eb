#pragma once
// The automatic arrangement of a capture's windows in the MDI client, as plain arithmetic: the
// Engine Monitor top left, the fuel and timing maps under it (side by side, right-aligned to the
// Engine Monitor's width), the notes filling the rest of that column, and the graph windows (with
// the notes when they have no column to sit in) tiled in up to four columns over the rest of the
// client. CCapFrameWnd::AutoArrange feeds it the shown windows and applies the result.
#include <optional>
#include <vector>

struct SArrangeSize {
    int width = 0;
    int height = 0;

    bool operator==(const SArrangeSize&) const = default;
};

struct SArrangeInput {
    SArrangeSize client;
    // The frame sizes of the Engine Monitor and the two maps when shown (after fitting).
    std::optional<SArrangeSize> monitor;
    std::optional<SArrangeSize> fuelMaps;
    std::optional<SArrangeSize> timingMaps;
    bool notesShown = false;
    // Window ids 2 to 20 that are shown, in any order.
    std::vector<int> graphs;
};

struct SArrangePlacement {
    int windowId = -1;
    int x = 0;
    int y = 0;
    // A move keeps the frame's size; a placement sets it.
    std::optional<SArrangeSize> size;

    bool operator==(const SArrangePlacement&) const = default;
};

std::vector<SArrangePlacement> ArrangeCaptureWindows(const SArrangeInput& in);
