// The fixed graph window: series of every graph, tooltip, scrolling, zoom commands, the Zoom
// dialog and the rubber band, and a degenerate window that draws nothing.
#include "capture/GraphDoc.h"
#include "desktop/FixedGraphWnd.h"
#include "desktop/graphmath/GraphCommands.h"
#include "desktop/graphmath/GraphScroll.h"
#include "desktop/graphview/ZoomDlg.h"
#include "platform/framework/ScriptedUi.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Series s reads 10 x (s + 1) everywhere, or NaN when asked to.
class CSeriesDoc : public CGraphDoc {
public:
    // The value depends on the series alone, so series 0 to 3 read 10, 20, 30 and 40 at every
    // point and the expected texts hold wherever the window is scrolled.
    double GetValue(int, int series, int) override
    {
        return m_bNaN ? std::numeric_limits<double>::quiet_NaN() : 10.0 * (series + 1);
    }
    bool m_bNaN = false;
};

// Puts a window of known size over the constant document, with Y showing 0 to 50 of a full 0 to
// 100 and 1000 points from the left end. The tests then call the window's mouse, scroll and zoom
// handlers directly and read back its ranges. The document is declared before the window, so it
// outlives the window that points to it.
class FixedGraphWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.AddGraph();  // two graphs: four series
        wnd.SetDocument(&doc);
        wnd.m_nChannel = 26;
        wnd.SetAxisFormats("%.0f", "%.1f");
        // With one unit to a point, X values and point numbers are the same, which the zoom test
        // relies on.
        wnd.SetXUnitsPerPoint(1.0);
        wnd.SetYFullRange(0.0, 100.0);
        wnd.SetYRange(0.0, 50.0);
        wnd.resize(420, 300);
        wnd.show();
        wnd.SetTotalPoints(1000);
        wnd.SetFirstVisible(0);
    }
    CScriptedUi ui;
    CSeriesDoc doc;
    CFixedGraphWnd wnd;
};

TEST_F(FixedGraphWndTest, LabelsUseTheTenPointFontOfTheScrollingGraph)
{
    QFont labels;
    labels.setPointSize(10);
    // Measured for the window's own picture, since the pixel size of a font given in points
    // depends on the device it is drawn on.
    const QFontMetrics metrics(labels, &wnd.GetImage());
    EXPECT_EQ(wnd.GetLayout().charHeight, metrics.height());
    EXPECT_EQ(wnd.GetLayout().charWidth, metrics.maxWidth());
}

TEST_F(FixedGraphWndTest, TwoGraphsShowFourSeriesAndTheTooltipListsThemAll)
{
    EXPECT_EQ(wnd.SeriesCount(), 4);
    const CGraphRect plot = wnd.GetLayout().plot;
    ASSERT_FALSE(plot.IsEmpty());
    // Each series' own colour is on the picture: series 2 (30.0) in RGB(0,0,200).
    const int y = wnd.GetScale().ValueToY(30.0);
    EXPECT_EQ(wnd.GetImage().pixelColor(plot.left + 20, y), QColor(0, 0, 200));
    // One pixel inside the left edge is still point 0. X is written with "%.0f" and the values
    // with "%.1f", as set up.
    wnd.OnMouseMove({plot.left + 1, plot.top + 5}, {});
    EXPECT_EQ(wnd.GetToolTipText(), "X: 0  Y: 10.0, 20.0, 30.0, 40.0");
    EXPECT_TRUE(wnd.IsToolTipActive());
    // The two border columns don't belong to the plot, so the tooltip shown before must go away
    // there.
    for (int x : {plot.left, plot.right}) {
        wnd.OnMouseMove({x, plot.top + 5}, {});
        EXPECT_FALSE(wnd.IsToolTipActive()) << x;
    }
}

TEST_F(FixedGraphWndTest, PageRightKeepsTheLastPointOfOnePageAsTheFirstOfTheNext)
{
    // Points 0 to 100 are visible, and a page moves by one less than the visible count: 101 - 1 =
    // 100.
    wnd.SetVisiblePoints(101);
    wnd.OnHScroll(SB_PAGERIGHT, 0);
    EXPECT_EQ(wnd.GetFirstVisible(), 100);
    wnd.OnHScroll(SB_PAGELEFT, 0);
    EXPECT_EQ(wnd.GetFirstVisible(), 0);
}

TEST_F(FixedGraphWndTest, EveryZoomButUndoSavesTheState)
{
    // With nothing saved, undo does nothing and saves nothing either.
    wnd.Zoom(ID_GRAPH_ZOOM_UNDO);
    EXPECT_FALSE(wnd.CanUndoZoom());
    wnd.SetVisiblePoints(5);
    wnd.Zoom(ID_GRAPH_ZOOM_X_IN);  // changes nothing at five points, but is saved
    EXPECT_TRUE(wnd.CanUndoZoom());
    wnd.Zoom(ID_GRAPH_ZOOM_Y_FIT);
    double min = 0, max = 0;
    wnd.GetYRange(min, max);
    // The fit may leave room around the curves, so the test asks just that 10 to 40 lies within
    // the range.
    EXPECT_LE(min, 10.0);
    EXPECT_GE(max, 40.0);
    // One undo takes back the fit alone and returns to the 0 to 50 of the set-up; the saved X zoom
    // is still below it.
    wnd.Zoom(ID_GRAPH_ZOOM_UNDO);
    wnd.GetYRange(min, max);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 50.0);
}

TEST_F(FixedGraphWndTest, SpecificXSizeShowsTheTypedRange)
{
    ui.m_onDialog = [](QDialog& dialog) {
        auto& zoom = dynamic_cast<CZoomDlg&>(dialog);
        zoom.Edit(CZoomDlg::IDC_X_FROM)->setText("1000");
        zoom.Edit(CZoomDlg::IDC_X_TO)->setText("3000");
        zoom.accept();
        return zoom.result();
    };
    // Enough points for the typed range to lie inside the data.
    wnd.SetTotalPoints(8001);
    wnd.SetFirstVisible(0);
    wnd.Zoom(ID_GRAPH_ZOOM_X_SPECIFIC);
    EXPECT_EQ(wnd.GetFirstVisible(), 1000);
    // Both ends are shown: 3000 - 1000 + 1 = 2001 points.
    EXPECT_EQ(wnd.GetVisiblePoints(), 2001);
}

TEST_F(FixedGraphWndTest, CancelledZoomDialogChangesNothingButIsSaved)
{
    const int first = wnd.GetFirstVisible(), visible = wnd.GetVisiblePoints();
    wnd.Zoom(ID_GRAPH_ZOOM_Y_SPECIFIC);  // the script rejects the dialog
    EXPECT_EQ(ui.m_nDialogs, 1);
    EXPECT_EQ(wnd.GetFirstVisible(), first);
    EXPECT_EQ(wnd.GetVisiblePoints(), visible);
    // The state is saved although the dialog was cancelled, so undo is offered even with nothing
    // changed.
    EXPECT_TRUE(wnd.CanUndoZoom());
}

TEST_F(FixedGraphWndTest, DraggedRectangleZoomsToItsCorners)
{
    const CGraphRect plot = wnd.GetLayout().plot;
    const int visible = wnd.GetVisiblePoints();
    wnd.OnLButtonDown({plot.left + 10, plot.top + 10});
    // Moving with the button down draws the band and also keeps the tooltip going, which the next
    // line checks.
    wnd.OnMouseMove({plot.left + 60, plot.top + 80}, {});
    EXPECT_EQ(wnd.GetToolTipText().find("X: "), 0u);
    wnd.OnLButtonUp({plot.left + 60, plot.top + 80});
    EXPECT_TRUE(wnd.CanUndoZoom());
    EXPECT_LT(wnd.GetVisiblePoints(), visible);
    // A click without extent zooms nothing.
    wnd.Zoom(ID_GRAPH_ZOOM_UNDO);
    // The undo has emptied the history again, so a state saved by this click would show in
    // CanUndoZoom.
    wnd.OnLButtonDown({plot.left + 10, plot.top + 10});
    wnd.OnLButtonUp({plot.left + 10, plot.top + 10});
    EXPECT_FALSE(wnd.CanUndoZoom());
}

TEST_F(FixedGraphWndTest, DegenerateWindowsDrawNothingAndStayUsable)
{
    // Three awkward conditions are piled up: values that are no numbers, a Y range without height
    // and then a plot without room. The zoom commands below must cope with all of them at once.
    doc.m_bNaN = true;
    wnd.SetYRange(5.0, 5.0);
    wnd.Refresh();
    wnd.resize(30, 20);  // smaller than the labels: the plot is under two pixels
    wnd.Refresh();
    wnd.OnMouseMove({1, 1}, {});
    EXPECT_FALSE(wnd.IsToolTipActive());
    wnd.Zoom(ID_GRAPH_ZOOM_Y_FIT);
    wnd.Zoom(ID_GRAPH_ZOOM_X_OUT);
    // Without points there is no valid position, and the first visible one must fall back to 0.
    wnd.SetTotalPoints(0);
    EXPECT_EQ(wnd.GetFirstVisible(), 0);
    CFixedGraphWnd lonely;  // no document, never shown
    lonely.SetTotalPoints(10);
    EXPECT_EQ(lonely.SeriesCount(), 0);
    // Without a document the value of a series reads as -1.
    EXPECT_EQ(lonely.GetSeriesValue(0, 0), -1.0);
}

}  // namespace
