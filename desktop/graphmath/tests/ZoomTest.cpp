#include "desktop/graphmath/GraphCommands.h"
#include "desktop/graphmath/ZoomHistory.h"
#include "desktop/graphmath/ZoomRangeCheck.h"
#include "desktop/graphmath/ZoomRules.h"

#include <gtest/gtest.h>

namespace {

struct ZoomCase {
    unsigned command;
    CZoomState before;
    int total;
    double fullMin, fullMax;
    CZoomState after;
};

TEST(ZoomRulesTest, EveryCommand)
{
    const ZoomCase cases[] = {
        {ID_GRAPH_ZOOM_X_IN, {40, 101, 0, 1}, 1000, 0, 1, {40, 51, 0, 1}},
        {ID_GRAPH_ZOOM_X_IN, {40, 7, 0, 1}, 1000, 0, 1, {40, 3, 0, 1}},
        {ID_GRAPH_ZOOM_X_IN, {40, 5, 0, 1}, 1000, 0, 1, {40, 5, 0, 1}},
        {ID_GRAPH_ZOOM_X_OUT, {0, 101, 0, 1}, 150, 0, 1, {0, 149, 0, 1}},
        {ID_GRAPH_ZOOM_X_OUT, {40, 101, 0, 1}, 150, 0, 1, {1, 149, 0, 1}},
        {ID_GRAPH_ZOOM_X_OUT, {10, 101, 0, 1}, 1000, 0, 1, {10, 203, 0, 1}},
        {ID_GRAPH_ZOOM_X_OUT, {900, 101, 0, 1}, 1000, 0, 1, {797, 203, 0, 1}},
        // Doubling past the largest int is held, and a tiny capture still shows three points.
        {ID_GRAPH_ZOOM_X_OUT, {0, 2'000'000'001, 0, 1}, 2'147'483'000, 0, 1, {0, 2'147'482'999, 0, 1}},
        {ID_GRAPH_ZOOM_X_OUT, {0, 3, 0, 1}, 2, 0, 1, {0, 3, 0, 1}},
        {ID_GRAPH_ZOOM_X_FULL, {300, 101, 0, 1}, 1000, 0, 1, {0, 1001, 0, 1}},
        {ID_GRAPH_ZOOM_X_FULL, {300, 101, 0, 1}, 999, 0, 1, {0, 999, 0, 1}},
        {ID_GRAPH_ZOOM_X_FULL, {0, 101, 0, 1}, 0, 0, 1, {0, 3, 0, 1}},
        {ID_GRAPH_ZOOM_Y_IN, {0, 101, 0, 100}, 1000, 0, 100, {0, 101, 0, 50}},
        {ID_GRAPH_ZOOM_Y_OUT, {0, 101, 0, 50}, 1000, 0, 80, {0, 101, 0, 80}},
        {ID_GRAPH_ZOOM_Y_OUT, {0, 101, 40, 80}, 1000, -100, 100, {0, 101, 20, 100}},
        {ID_GRAPH_ZOOM_Y_OUT, {0, 101, 10, 30}, 1000, -100, 100, {0, 101, 10, 50}},
        {ID_GRAPH_ZOOM_Y_FULL, {0, 101, 10, 30}, 1000, -100, 100, {0, 101, -100, 100}},
        {12345, {7, 101, 10, 30}, 1000, -100, 100, {7, 101, 10, 30}},
    };
    for (const ZoomCase& c : cases) {
        CZoomHistory history;
        const CZoomContext context{c.total, c.fullMin, c.fullMax, false, 1, {}};
        EXPECT_EQ(ApplyZoom(c.command, c.before, context, history), c.after) << c.command;
    }
}

TEST(ZoomRulesTest, AutoScrollKeepsTheNewestPointsAtTheRightEdge)
{
    CZoomHistory history;
    const CZoomContext context{1000, 0, 100, true, 1, {}};
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_X_IN, {899, 101, 0, 100}, context, history), (CZoomState{949, 51, 0, 100}));
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_Y_IN, {0, 101, 0, 100}, context, history), (CZoomState{899, 101, 0, 50}));
    const CZoomContext few{40, 0, 100, true, 1, {}};
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_X_IN, {0, 101, 0, 100}, few, history).first, 0);
}

TEST(ZoomRulesTest, FitVisibleTakesTheExtremesOfEveryGraph)
{
    CZoomHistory history;
    // Graph 0 runs -7..-3 over points 10..20; graph 1 is one lower outside them.
    const auto value = [](int graph, int point) { return graph == 0 ? -7.0 + (point - 10) * 0.4 : -3.5; };
    CZoomContext context{1000, -100, 100, false, 1, value};
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_Y_FIT, {10, 11, 0, 1}, context, history), (CZoomState{10, 11, -7, -3}));
    context.graphCount = 2;
    const CZoomState two = ApplyZoom(ID_GRAPH_ZOOM_Y_FIT, {10, 11, 0, 1}, context, history);
    EXPECT_DOUBLE_EQ(two.yMin, -7.0);
    EXPECT_DOUBLE_EQ(two.yMax, -3.0);

    // A flat line, a short window and a short capture change nothing.
    context.value = [](int, int) { return 4.0; };
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_Y_FIT, {10, 11, 0, 1}, context, history), (CZoomState{10, 11, 0, 1}));
    context.value = value;
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_Y_FIT, {10, 3, 0, 1}, context, history), (CZoomState{10, 3, 0, 1}));
    context.total = 4;
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_Y_FIT, {0, 11, 0, 1}, context, history), (CZoomState{0, 11, 0, 1}));
}

TEST(ZoomRulesTest, FitVisiblePastTheDataReadsOnePointForAllTheOthers)
{
    // A view opened on a plot time far longer than its captures: graph 1 ends at 500, graph 0 at
    // 300, and each reads its value for no sample past its end.
    CZoomHistory history;
    long long reads = 0;
    const auto value = [&](int graph, int point) {
        ++reads;
        const int end = graph == 0 ? 300 : 500;
        return point < end ? 10.0 + point % 7 + graph : (graph == 0 ? -2.0 : 40.0);
    };
    CZoomContext context{300, -100, 100, false, 2, value};
    context.dataEnd = 500;
    for (int visible : {1001, 2147483647}) {
        reads = 0;
        EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_Y_FIT, {0, visible, 0, 100}, context, history), (CZoomState{0, visible, -2, 40}));
        ASSERT_EQ(reads, 2 * 501) << visible;  // not every point of a view of 2^31
    }
    // Within the data every visible point is read.
    reads = 0;
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_Y_FIT, {100, 101, 0, 100}, context, history), (CZoomState{100, 101, 10, 17}));
    EXPECT_EQ(reads, 2 * 101);
}

TEST(ZoomRulesTest, UndoRestoresSavedStatesAndIgnoresAnEmptyHistory)
{
    CZoomHistory history;
    const CZoomContext context{1000, 0, 100, false, 1, {}};
    const CZoomState now{5, 51, 10, 20};
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_UNDO, now, context, history), now);
    history.Push(100, 201, 0, 50);
    EXPECT_EQ(ApplyZoom(ID_GRAPH_ZOOM_UNDO, now, context, history), (CZoomState{100, 201, 0, 50}));
    EXPECT_FALSE(history.HasEntries());
}

TEST(ZoomHistoryTest, KeepsTheLastFiveNewestFirst)
{
    CZoomHistory history;
    EXPECT_FALSE(history.HasEntries());
    for (int i = 1; i <= 6; ++i)
        history.Push(i, 10 * i, i, 2.0 * i);
    int first = 0, visible = 0;
    double low = 0, high = 0;
    for (int i = 6; i >= 2; --i) {
        ASSERT_TRUE(history.Pop(first, visible, low, high));
        EXPECT_EQ(first, i);
        EXPECT_EQ(visible, 10 * i);
        EXPECT_DOUBLE_EQ(low, i);
        EXPECT_DOUBLE_EQ(high, 2.0 * i);
    }
    EXPECT_FALSE(history.HasEntries());
    first = -1;
    EXPECT_FALSE(history.Pop(first, visible, low, high));
    EXPECT_EQ(first, -1);

    // Push A, pop, push B, pop: each pop gives the newest state not yet taken back.
    history.Push(1, 1, 1, 1);
    ASSERT_TRUE(history.Pop(first, visible, low, high));
    EXPECT_EQ(first, 1);
    history.Push(2, 2, 2, 2);
    ASSERT_TRUE(history.Pop(first, visible, low, high));
    EXPECT_EQ(first, 2);
    EXPECT_FALSE(history.HasEntries());
}

TEST(ZoomRangeCheckTest, OrderIsCheckedThenTheRangesAreClamped)
{
    const CZoomLimits limits{0, 40, -100, 600};
    struct {
        CZoomRanges typed;
        bool accepted;
        CZoomRanges result;
    } cases[] = {
        {{10, 5, 0, 1}, false, {10, 5, 0, 1}},
        {{0, 1, 9, 3}, false, {0, 1, 9, 3}},
        {{5, 5, 2, 2}, true, {5, 5, 2, 2}},
        {{-3, 20, 0, 900}, true, {0, 20, 0, 600}},
        {{1, 60, -500, 1}, true, {1, 40, -100, 1}},
        // Wholly beyond a limit: the clamps would reverse it, so it is refused.
        {{50, 60, 0, 1}, false, {50, 60, 0, 1}},
        {{0, 1, 700, 800}, false, {0, 1, 700, 800}},
    };
    for (auto& c : cases) {
        CZoomRanges r = c.typed;
        EXPECT_EQ(CheckZoomRanges(r, limits), c.accepted) << c.typed.xFrom << " " << c.typed.xTo;
        EXPECT_EQ(r, c.result);
    }
}

}  // namespace
