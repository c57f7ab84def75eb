#pragma once
// The scrolling graph of one channel of a capture: one curve per graph (the capture and its
// overlays), time across, values up, scrolled and zoomed by the user, appended to live.
//
// Everything is drawn into an image that the view keeps; painting copies it. Curves are drawn
// incrementally from m_nLastDrawn, so the image is redrawn whole only when the layout, the
// scale or the visible window changes; a live append moves the picture left by the pixel
// distance of the new points and draws only the new strip. The crosshair is inverted into the
// image so that drawing it twice restores the picture.
//
// The view reads values only through its CScrollingGraphDoc (GetValue, GetGraphCount,
// GetCurrentGraph) and reports scrolls (SyncHScroll, SyncVScroll) and the point under the
// mouse (SyncCursor) to it. The number of points is told from outside (SetTotalPoints,
// AddPoints); a point is a sample index.
#include "desktop/graphmath/CurveDecimation.h"
#include "desktop/graphmath/RubberBand.h"
#include "desktop/graphmath/ZoomHistory.h"
#include "desktop/graphview/GraphWndBase.h"
#include "platform/docview/View.h"
#include "platform/framework/PrintSupport.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <optional>
#include <string>
#include <vector>

class CScrollingGraphDoc;
class QPainter;
class QPrinter;

class CScrollingGraphView : public CGraphWndBase, public CView, public CPrintable {
public:
    static constexpr int kMaxGraphs = 5;

    explicit CScrollingGraphView(QWidget* parent = nullptr);
    ~CScrollingGraphView() override;

    // Set-up; none of these redraws unless said.
    void SetChannel(int channel) { m_nChannel = channel; }
    void SetSecondsPerPoint(double seconds) { m_dSecondsPerPoint = seconds; }
    void SetAutoScroll(bool autoScroll) { m_bAutoScroll = autoScroll; }
    void SetGraphColor(int graph, QColor color);

    // Queries.
    int GetChannel() const { return m_nChannel; }
    void GetYFullRange(double& min, double& max) const;
    QColor GetGraphColor(int graph) const;
    bool GetAutoScroll() const { return m_bAutoScroll; }
    // Sample index of a time (by the capture's time-to-index rule, held inside the data) and
    // time of a sample index.
    int PointFromTime(double t) const;
    double TimeFromPoint(int p) const { return p * m_dSecondsPerPoint; }

    // Actions.
    void Refresh() { Redraw(); }
    // The frame's scroll keys: a horizontal scroll code without a position.
    void ScrollBy(int code) { DoHScroll(code, 0); }
    // Scrolls without telling the document (the document repeats one view's scroll on the rest).
    void DoHScroll(int code, int pos);
    void DoVScroll(int code, int pos);
    // Appends n new points (live capture).
    void AddPoints(int n);

    // Zooming (command ids in desktop/graphmath/GraphCommands.h).
    void Zoom(unsigned command);
    void PushZoom();
    void UndoZoom();
    bool CanUndoZoom() const { return m_zoomHistory.HasEntries(); }

    // The crosshair at point p of the document's current graph, none for a negative p (the
    // document's SyncCursor calls it on every graph view); ShowCursor draws it again on the current graph and puts
    // the tooltip away; EraseCursor inverts it away.
    void SetCursorPoint(int p);
    void ShowCursor();
    void EraseCursor();
    int GetCursorPoint() const { return m_nCursorPoint; }

    // Prints the graph on one page, titled with the frame's caption (commands Print and Print
    // Preview go through CPrintSupport to OnPrint).
    void OnPrint(QPainter& painter, const CPrintInfo& info) override;
    void PrintPage(QPainter& painter, const QRect& page);
    bool PrintTo(QPrinter& printer);

    // The picture, for painting and for tests.
    // The value tooltip's text and whether it is showing.
    bool IsDragging() const { return m_bDragging; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint, void* object) override;

protected:
    CScrollingGraphDoc* GetGraphDoc() const;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Keys and the wheel are left to the frame and the program's key tables: the view scrolls
    // only by its scroll bars and the commands.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // Handlers, as the mouse and the scroll bars call them.
    void OnHScroll(int code, int pos) override;
    void OnVScroll(int code, int pos) override;
    void OnMouseMove(QPoint point, QPoint globalPoint);
    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnMouseLeave();
    bool IsOutside(QPoint point) const;

private:
    struct CrossHair {
        int x, left, right;
        int y, top, bottom;
    };

    // Lays the graph out in the drawing area and draws it whole.
    void Recreate();
    void Redraw() override;
    // Continuing a live strip, the horizontal grid is drawn from stripX on only: left of it the
    // moved picture keeps its own dots, which drawn over again would run together.
    void DrawAxes(QPainter& painter, bool continuing, int stripX = 0);
    void DrawSegments(QPainter& painter, bool continuing, int graph, std::optional<CCurvePoint> from = {});
    void DrawPrintTitle(QPainter& painter);
    void ScrollImageLeft(int shift);
    bool DrawLiveStrip(int n);
    // Runs f with a painter on the image, or on the printer while printing.
    template <typename F>
    void Paint(F&& f);

    double ValueAt(int graph, int point) const;
    int PointToY(int graph, int point) const;
    int GraphCount() const;
    void DrawCrosshair(const CrossHair& arms);
    void UpdateDragRect();
    void EraseDragRect();

    int m_nChannel = -1;
    int m_nCharWidth = 1;
    int m_nCharHeight = 1;
    bool m_bToolTipsEnabled = true;
    double m_dSecondsPerPoint = 0.05;
    bool m_bPrinting = false;
    QPainter* m_pPrintPainter = nullptr;
    QRect m_rcPrint;
    QFont m_font;
    QColor m_crGraph[kMaxGraphs] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}};
    bool m_bAutoScroll = true;
    int m_nCursorPoint = -1;
    int m_nCursorGraph = -1;
    std::optional<CrossHair> m_crossHair;  // the arms now inverted into the image
    bool m_bDragging = false;
    CZoomHistory m_zoomHistory;
};
