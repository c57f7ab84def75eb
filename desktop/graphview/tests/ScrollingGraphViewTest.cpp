#include "capture/SampleTime.h"
#include "desktop/graphmath/AxisLabels.h"
#include "desktop/graphmath/CurveDecimation.h"
#include "desktop/graphmath/GraphCommands.h"
#include "desktop/graphmath/GraphScroll.h"
#include "desktop/graphmath/GraphTooltip.h"
#include "desktop/graphview/ScrollingGraphView.h"
#include "desktop/graphview/tests/GraphViewFakes.h"
#include "testing/RealDisplay.h"
#include "testing/RealPointer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class GraphViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(440, 260);
        view = new CScrollingGraphView(&parent);
        view->resize(440, 260);
        doc.AddView(view);
        frame.SetActiveView(view);
        frame.caption = "Engine RPM";
        parent.show();
        view->SetChannel(2);
        view->SetAutoScroll(false);
        view->SetYFullRange(0, 100);
        view->SetYRange(0, 100);
        view->SetSecondsPerPoint(0.04);
    }
    void TearDown() override
    {
        frame.SetActiveView(nullptr);
        doc.RemoveView(view);
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }

    QColor Pixel(int x, int y) const { return view->GetImage().pixelColor(x, y); }

    CFakeGraphDoc doc;
    CFakeZoomFrame frame;
    QWidget parent;
    CScrollingGraphView* view = nullptr;
};

TEST_F(GraphViewTest, EachGraphIsDrawnInItsColour)
{
    doc.SetGraphs(3, 0);
    doc.value = [](int graph, int) { return 20.0 + 30.0 * graph; };
    view->SetTotalPoints(101);
    const CGraphScale scale = view->GetScale();
    ASSERT_TRUE(scale.CanDraw());
    const int x = scale.PointToX(33) + 1;
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(Pixel(x, scale.ValueToY(20.0 + 30.0 * g)), view->GetGraphColor(g)) << g;
    EXPECT_EQ(Pixel(x, scale.ValueToY(95.0)), QColor(255, 255, 255));
    EXPECT_EQ(view->GetGraphColor(2), QColor(0, 0, 200));
    for (int channel : doc.channels)
        ASSERT_EQ(channel, 2);
}

TEST_F(GraphViewTest, CrosshairDrawnAndErasedLeavesTheImageAsItWas)
{
    doc.value = [](int, int p) { return 50.0 + 40.0 * std::sin(p * 0.2); };
    view->SetTotalPoints(101);
    const QImage before = view->GetImage().copy();
    view->SetCursorPoint(40);
    EXPECT_NE(view->GetImage(), before);
    const CGraphScale scale = view->GetScale();
    const int x = scale.PointToX(40), y = scale.ValueToY(doc.value(0, 40));
    const QRgb original = before.pixel(x + 5, y);
    EXPECT_EQ(view->GetImage().pixel(x + 5, y) & 0xffffff, ~original & 0xffffff);
    view->SetCursorPoint(60);
    EXPECT_EQ(view->GetCursorPoint(), 60);
    view->EraseCursor();
    EXPECT_EQ(view->GetImage(), before);
    EXPECT_EQ(view->GetCursorPoint(), -1);
    // A crosshair at the plot's corner keeps its arms inside the plot.
    view->SetCursorPoint(0);
    view->EraseCursor();
    EXPECT_EQ(view->GetImage(), before);
    // A negative point only takes the crosshair away.
    view->SetCursorPoint(70);
    view->SetCursorPoint(-1);
    EXPECT_EQ(view->GetImage(), before);
    EXPECT_EQ(view->GetCursorPoint(), -1);
}

TEST_F(GraphViewTest, LiveAppendShiftsTheOldColumnsExactly)
{
    doc.value = [](int, int p) { return 50.0 + 40.0 * std::sin(p * 0.3); };
    view->SetAutoScroll(true);
    view->SetTotalPoints(205);  // shows 104..204; the next three points carry no grid line
    const QImage before = view->GetImage().copy();
    const CGraphScale old = view->GetScale();
    const int shift = LiveScrollShift(old, 208, 204);
    ASSERT_GE(shift, 1);
    view->AddPoints(3);
    EXPECT_EQ(view->GetFirstVisible(), 107);
    EXPECT_EQ(view->GetTotalPoints(), 208);
    const QImage& after = view->GetImage();

    // The point at the right edge is drawn again with the new ones, from the one before it.
    ASSERT_EQ(old.PointToX(204), old.plot.right);
    const int oldEnd = old.PointToX(203) - shift;
    const CGraphRect plot = old.plot;
    for (int y = plot.top + 1; y < plot.bottom; ++y)
        for (int x = plot.left + 1; x < oldEnd; ++x)
            ASSERT_EQ(after.pixel(x, y), before.pixel(x + shift, y)) << x << "," << y;
    // (The time labels are drawn anew: LiveTimeLabelsAreThoseOfAFreshPicture.)
    // The new points are drawn up to the right edge.
    EXPECT_EQ(view->GetScale().PointToX(207), plot.right);
    int drawn = 0;
    for (int y = plot.top + 1; y < plot.bottom; ++y)
        drawn += after.pixelColor(plot.right - 1, y) == view->GetGraphColor(0);
    EXPECT_GT(drawn, 0);
}

TEST_F(GraphViewTest, LiveAppendsKeepTheHorizontalGridDotted)
{
    doc.value = [](int, int) { return 10.0; };
    view->SetAutoScroll(true);
    view->SetTotalPoints(205);
    for (int i = 0; i < 60; ++i)
        view->AddPoints(3);
    const CGraphScale scale = view->GetScale();
    const auto values = HorizontalGridValues(scale);
    ASSERT_NE(std::find(values.begin(), values.end(), 50.0), values.end());
    const int y = scale.ValueToY(50.0);
    int dots = 0;
    for (int x = scale.plot.left + 1; x < scale.plot.right; ++x)
        dots += view->GetImage().pixelColor(x, y) == QColor(0, 0, 0);
    EXPECT_GT(dots, 0);
    EXPECT_LT(dots, scale.plot.Width() * 2 / 3);
}

TEST_F(GraphViewTest, LiveTimeLabelsAreThoseOfAFreshPicture)
{
    doc.value = [](int, int p) { return 50.0 + 40.0 * std::sin(p * 0.3); };
    view->SetAutoScroll(true);
    const CGraphRect strip = view->GetLayout().xLabels;
    const QRect labels(strip.left, strip.top + 1, strip.Width(), strip.Height() - 1);
    for (int visible : {101, 301}) {  // a wide and a crowded window
        view->SetVisiblePoints(visible);
        view->SetTotalPoints(visible + 4);
        for (int i = 0; i < 90; ++i) {
            view->AddPoints(1 + i % 3);
            if (i % 10 != 9)
                continue;
            const QImage live = view->GetImage().copy(labels);
            view->Refresh();
            ASSERT_EQ(live, view->GetImage().copy(labels)) << "visible " << visible << " after " << i + 1 << " steps";
        }
    }
}

TEST_F(GraphViewTest, CrosshairOverNewPointsGoesAwayWithoutATrace)
{
    // The curve grows into the window under a crosshair at its end, in its middle or ahead of it.
    doc.value = [](int, int p) { return 50.0 + 40.0 * std::sin(p * 0.3); };
    for (int offset : {-1, -12, 2}) {
        view->SetTotalPoints(40);
        for (int step = 0; step < 6; ++step) {
            view->SetCursorPoint(view->GetTotalPoints() + offset);
            view->AddPoints(3);
        }
        view->EraseCursor();
        const QImage live = view->GetImage().copy();
        view->Refresh();
        EXPECT_EQ(live, view->GetImage()) << "crosshair at the end " << offset;
    }
}

TEST_F(GraphViewTest, LiveAppendWithoutAutoScrollGrowsTheCurveThenStays)
{
    doc.value = [](int, int p) { return 50.0 + 40.0 * std::sin(p * 0.3); };
    view->SetTotalPoints(50);
    view->AddPoints(3);
    EXPECT_EQ(view->GetFirstVisible(), 0);
    const QImage grown = view->GetImage().copy();
    view->SetTotalPoints(53);
    EXPECT_EQ(view->GetImage(), grown);

    view->AddPoints(200);
    EXPECT_EQ(view->GetFirstVisible(), 0);
    EXPECT_EQ(view->GetTotalPoints(), 253);
}

TEST_F(GraphViewTest, ALiveBatchWiderThanTheViewRedrawsAtTheNewestPoints)
{
    doc.value = [](int, int p) { return 50.0 + 40.0 * std::sin(p * 0.3); };
    view->SetAutoScroll(true);
    view->SetTotalPoints(150);
    view->AddPoints(500);
    EXPECT_EQ(view->GetFirstVisible(), 549);
    const QImage live = view->GetImage().copy();
    view->SetTotalPoints(650);
    EXPECT_EQ(view->GetImage(), live);
}

TEST_F(GraphViewTest, ScrollBarsScrollAndTellTheDocument)
{
    view->SetTotalPoints(1000);
    view->SetFirstVisible(0);
    QScrollBar* bar = view->horizontalScrollBar();
    EXPECT_EQ(bar->pageStep(), 101);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view->GetFirstVisible(), 101);
    ASSERT_EQ(doc.hScrolls.size(), 1u);
    EXPECT_EQ(doc.hScrolls[0].code, unsigned(SB_PAGERIGHT));
    EXPECT_EQ(doc.hScrolls[0].sender, view);
    EXPECT_EQ(bar->value(), 101);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view->GetFirstVisible(), 899);

    view->SetYRange(0, 20);
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    double low = 0, high = 0;
    view->GetYRange(low, high);
    EXPECT_DOUBLE_EQ(low, 0);  // already at the bottom
    ASSERT_EQ(doc.vScrolls.size(), 1u);
    EXPECT_EQ(doc.vScrolls[0].code, unsigned(SB_PAGEDOWN));

    // Keys and the wheel do not scroll the view by themselves.
    view->DoHScroll(SB_LEFT, 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(view, &key);
    QWheelEvent wheel(QPointF(20, 20), QPointF(view->viewport()->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(view->GetFirstVisible(), 0);
    view->GetYRange(low, high);
    EXPECT_DOUBLE_EQ(low, 0);
    EXPECT_DOUBLE_EQ(high, 20);
    EXPECT_EQ(doc.hScrolls.size(), 2u);
    EXPECT_EQ(doc.vScrolls.size(), 1u);

    // DoHScroll, as the document repeats a scroll, tells nobody.
    view->DoHScroll(SB_LEFT, 0);
    EXPECT_EQ(view->GetFirstVisible(), 0);
    EXPECT_EQ(doc.hScrolls.size(), 2u);
}

TEST_F(GraphViewTest, TooltipShowsEveryGraphAndMovesTheCursor)
{
    doc.SetGraphs(3, 1);
    doc.value = [](int graph, int) { return graph == 0 ? 3450.0 : graph == 1 ? 3512.0 : 3390.0; };
    view->SetAxisFormats("%.3f", "%4.0f");
    view->SetYFullRange(0, 8000);
    view->SetYRange(0, 8000);
    view->SetTotalPoints(400);
    view->SetFirstVisible(300);
    const CGraphScale scale = view->GetScale();
    int x = scale.plot.left;
    while (TooltipPoint(scale, x) != 309)
        ++x;
    Send(QEvent::MouseMove, {x, 50});
    EXPECT_EQ(view->GetToolTipText(), "X: 12.360  Y: 3450, (3512), 3390");
    EXPECT_TRUE(view->IsToolTipActive());
    EXPECT_EQ(doc.cursors, std::vector<int>{309});

    Send(QEvent::MouseMove, {scale.plot.left - 1, 50});
    EXPECT_EQ(view->GetToolTipText(), "");
    EXPECT_FALSE(view->IsToolTipActive());

    // While following the newest points there is neither tooltip nor cursor.
    view->SetAutoScroll(true);
    Send(QEvent::MouseMove, {x, 50});
    EXPECT_FALSE(view->IsToolTipActive());
    EXPECT_EQ(doc.cursors.size(), 1u);
}

TEST_F(GraphViewTest, DraggedRectangleZoomsEveryGraphThroughTheFrame)
{
    view->SetTotalPoints(1000);
    view->SetFirstVisible(100);
    const CGraphScale scale = view->GetScale();
    const QPoint a(scale.plot.left + 40, scale.plot.top + 20), b(scale.plot.left + 300, scale.plot.top + 120);
    for (auto [from, to] : {std::pair{a, b}, {b, a}}) {
        frame.ranges.clear();
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::LeftButton);
        EXPECT_TRUE(view->IsDragging());
        EXPECT_NE(view->GetToolTipText().find(" -> "), std::string::npos);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton);
        ASSERT_EQ(frame.ranges.size(), 1u);
        EXPECT_EQ(frame.ranges[0], std::make_pair(scale.PointFromX(a.x()), scale.PointFromX(b.x())));
        double low = 0, high = 0;
        view->GetYRange(low, high);
        EXPECT_DOUBLE_EQ(low, scale.ValueFromY(b.y()));
        EXPECT_DOUBLE_EQ(high, scale.ValueFromY(a.y()));
        view->SetYRange(0, 100);
    }
    EXPECT_EQ(frame.saves, 2);

    // Only horizontal, a plain click, or leaving the window on the way: no zoom.
    Send(QEvent::MouseButtonPress, a, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {b.x(), a.y()}, Qt::LeftButton);
    Send(QEvent::MouseButtonPress, a, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, a, Qt::LeftButton);
    Send(QEvent::MouseButtonPress, a, Qt::LeftButton);
    Send(QEvent::MouseMove, b, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    EXPECT_FALSE(view->IsDragging());
    Send(QEvent::MouseButtonRelease, b, Qt::LeftButton);
    EXPECT_EQ(frame.saves, 2);
    EXPECT_EQ(frame.ranges.size(), 1u);
}

TEST_F(GraphViewTest, DragTakenOutOfTheWindowZoomsNothingWhereverItIsReleased)
{
    view->SetTotalPoints(1000);
    const CGraphScale scale = view->GetScale();
    const QPoint a(scale.plot.left + 40, scale.plot.top + 20), b(scale.plot.left + 300, scale.plot.top + 120);
    const QRect inside = view->viewport()->rect();
    // The window keeps the mouse while the button is down: moves and the release arrive from
    // beyond its edges, before any Leave.
    struct Case {
        std::vector<QPoint> moves;
        QPoint release;
    } cases[] = {
        {{b, {inside.right() + 30, b.y()}}, {inside.right() + 30, b.y()}},
        {{b, {inside.right() + 30, b.y()}}, b},  // out and back in: still cancelled
        {{b}, {b.x(), inside.bottom() + 40}},    // released beyond the edge in one move
        {{{-20, a.y()}}, {-20, a.y()}},
    };
    for (const Case& c : cases) {
        Send(QEvent::MouseButtonPress, a, Qt::LeftButton);
        for (QPoint move : c.moves)
            Send(QEvent::MouseMove, move, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, c.release, Qt::LeftButton);
        EXPECT_FALSE(view->IsDragging());
    }
    EXPECT_EQ(frame.saves, 0);
    EXPECT_TRUE(frame.ranges.empty());
}

// The same with the X server's pointer: its implicit grab sends the moves and the release to
// the view, and the Leave only after the release.
class GraphViewX11 : public GraphViewTest {};

TEST_F(GraphViewX11, DragReleasedOutsideTheWindowZoomsNothingAndOneReleasedInsideZooms)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    korvane::testing::CRealPointer pointer;
    ASSERT_TRUE(pointer.IsAvailable());
    parent.move(60, 60);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    view->SetTotalPoints(1000);
    const CGraphScale scale = view->GetScale();
    const auto global = [&](QPoint p) { return view->viewport()->mapToGlobal(p); };
    const QPoint a(scale.plot.left + 40, scale.plot.top + 20), b(scale.plot.left + 300, scale.plot.top + 120);
    const QPoint outside(view->viewport()->width() + 60, b.y());

    const auto drag = [&](std::initializer_list<QPoint> path) {
        pointer.MoveTo(global(a));
        QTest::qWait(50);
        pointer.PressLeft();
        QTest::qWait(50);
        for (QPoint p : path) {
            pointer.MoveTo(global(p));
            QTest::qWait(50);
        }
        pointer.ReleaseLeft();
        QTest::qWait(100);
    };
    drag({b, outside});
    EXPECT_FALSE(view->IsDragging());
    EXPECT_TRUE(frame.ranges.empty()) << "released outside";
    korvane::testing::KeepScreenshot(parent, QStringLiteral("graph-drag-released-outside"));

    drag({b});
    ASSERT_EQ(frame.ranges.size(), 1u) << "released inside";
    EXPECT_EQ(frame.ranges[0], std::make_pair(scale.PointFromX(a.x()), scale.PointFromX(b.x())));
}

TEST_F(GraphViewTest, ZoomCommandsAndTheirUndo)
{
    view->SetTotalPoints(1000);
    view->SetFirstVisible(200);
    view->PushZoom();
    view->Zoom(ID_GRAPH_ZOOM_X_IN);
    EXPECT_EQ(view->GetVisiblePoints(), 51);
    EXPECT_EQ(view->GetFirstVisible(), 200);
    EXPECT_TRUE(view->CanUndoZoom());
    view->UndoZoom();
    EXPECT_EQ(view->GetVisiblePoints(), 101);
    EXPECT_FALSE(view->CanUndoZoom());
    view->UndoZoom();
    EXPECT_EQ(view->GetVisiblePoints(), 101);

    // Following the newest points, every zoom keeps them at the right edge.
    view->SetAutoScroll(true);
    view->Zoom(ID_GRAPH_ZOOM_X_IN);
    EXPECT_EQ(view->GetFirstVisible(), 1000 - 51);
    view->Zoom(ID_GRAPH_ZOOM_X_FULL);
    EXPECT_EQ(view->GetFirstVisible(), 0);
    EXPECT_EQ(view->GetVisiblePoints(), 1001);
}

// The longest plot time a user can store opens a graph on the most points a view shows: the
// capture sits at the left edge, and drawing, scrolling and zooming reach no point past its end.
TEST_F(GraphViewTest, TheLongestPlotTimeShowsTheCaptureAtTheLeftEdgeAndReadsNoPointPastIt)
{
    int total = 500;
    doc.dataEnd = total;
    doc.value = [&](int, int point) {
        EXPECT_LE(point, total);  // the data, and one point past them for every other
        return point < total ? 50.0 : 0.0;
    };
    view->SetVisiblePoints(PointsInPlotTime(2147483647));
    view->SetTotalPoints(500);
    view->Refresh();
    EXPECT_EQ(view->GetVisiblePoints(), 2147483647);
    EXPECT_EQ(view->GetFirstVisible(), 0);
    const CGraphScale scale = view->GetScale();
    ASSERT_TRUE(scale.CanDraw());
    // 500 points of 2^31 take less than a pixel: the curve lies on the plot's left edge.
    for (int x = scale.plot.left + 2; x < scale.plot.right; ++x)
        ASSERT_NE(Pixel(x, scale.ValueToY(50.0)), view->GetGraphColor(0)) << x;

    view->DoHScroll(SB_PAGERIGHT, 0);
    view->DoHScroll(SB_RIGHT, 0);
    EXPECT_EQ(view->GetFirstVisible(), 0);  // the whole capture is in view already
    view->SetAutoScroll(true);
    doc.dataEnd = total += 25;
    view->AddPoints(25);
    EXPECT_EQ(view->GetFirstVisible(), 0);
    view->SetAutoScroll(false);
    view->SetCursorPoint(400);
    view->EraseCursor();
    Send(QEvent::MouseMove, {scale.plot.left + 1, scale.ValueToY(50.0)});
    view->Zoom(ID_GRAPH_ZOOM_Y_FIT);
    view->Zoom(ID_GRAPH_ZOOM_X_IN);
    EXPECT_EQ(view->GetVisiblePoints(), 1073741823);
    view->Zoom(ID_GRAPH_ZOOM_X_FULL);
    EXPECT_EQ(view->GetVisiblePoints(), 525);
}

TEST_F(GraphViewTest, DegenerateRangesReturnPromptly)
{
    doc.value = [](int, int p) { return p % 3 == 0 ? std::nan("") : p * 1e300; };
    const QSize frameExtra = view->size() - view->viewport()->size();
    const std::function<void()> cases[] = {
        [&] { view->SetYRange(5, 5); },
        [&] { view->SetYRange(80, 10); },
        [&] { view->SetYFullRange(3, 3); view->SetYRange(3, 3); },
        [&] { view->SetVisiblePoints(1); },
        [&] { view->resize(frameExtra + QSize(3, 3)); },
        [&] { view->resize(frameExtra); },
        [&] { view->SetTotalPoints(0); },
    };
    for (const auto& setUp : cases) {
        view->resize(440, 260);
        view->SetYFullRange(0, 100);
        view->SetYRange(0, 100);
        view->SetVisiblePoints(101);
        view->SetTotalPoints(500);
        setUp();
        view->Refresh();
        for (unsigned id : {ID_GRAPH_ZOOM_X_IN, ID_GRAPH_ZOOM_X_OUT, ID_GRAPH_ZOOM_Y_IN, ID_GRAPH_ZOOM_Y_OUT, ID_GRAPH_ZOOM_Y_FIT, ID_GRAPH_ZOOM_X_FULL})
            view->Zoom(id);
        view->AddPoints(2);
        view->SetAutoScroll(true);
        view->AddPoints(1);
        view->SetAutoScroll(false);
        view->SetCursorPoint(1);
        view->EraseCursor();
        view->DoVScroll(SB_PAGEUP, 0);
        view->DoHScroll(SB_RIGHT, 0);
        Send(QEvent::MouseMove, {2, 2});
        EXPECT_GE(view->GetVisiblePoints(), 3);
        EXPECT_GE(view->GetFirstVisible(), 0);
    }
}

}  // namespace
