#pragma once
// A graph with a fixed X range in units of its own (the dyno chart's base): two series per
// graph of a CGraphDoc (graph g has series 2g and 2g + 1), drawn into a kept image with the
// grid, labels, scroll bars, value tooltip, rubber-band zoom, zoom commands and undo of the
// scrolling graph view, and printed on a page. Unlike the scrolling view it appends nothing
// live, has no crosshair and tells its document nothing.
//
// The owner sets the document, formats, ranges and m_nChannel, then calls SetFirstVisible.
// The arithmetic is desktop/graphmath (GraphScale guards every degenerate range; a plot
// narrower than two pixels draws nothing).
#include "desktop/graphmath/RubberBand.h"
#include "desktop/graphmath/ZoomHistory.h"
#include "desktop/graphview/GraphWndBase.h"
#include "platform/framework/PrintSupport.h"
#include "platform/framework/Resources.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

class CGraphDoc;
class QPainter;

class CFixedGraphWnd : public CGraphWndBase {
public:
    static constexpr int kMaxSeries = 10;

    explicit CFixedGraphWnd(QWidget* parent = nullptr);
    ~CFixedGraphWnd() override;

    // Set-up.
    void SetDocument(CGraphDoc* doc) { m_pDoc = doc; }
    CGraphDoc* GetDocument() const { return m_pDoc; }
    void SetXUnitsPerPoint(double units) { m_dXUnitsPerPoint = units; }
    void SetSeriesColor(int s, QColor color);
    QColor GetSeriesColor(int s) const;
    void Refresh() { Redraw(); }

    // Zooming: every command but undo saves the state first; "Specific Size..." opens the Zoom
    // dialog. Command ids in desktop/graphmath/GraphCommands.h.
    void PushZoom();
    bool CanUndoZoom() const { return m_zoomHistory.HasEntries(); }
    void Zoom(unsigned command);

    // Draws the graph on a page (the owner's print handler calls it), then again for the screen.
    void Print(QPainter& painter, const CPrintInfo& info);

    // Queries, for the owner and for tests.
    int SeriesCount() const;
    // Series s at point p; the full range's bottom outside the visible points or without a document.
    double GetSeriesValue(int s, int p) const;

    // The right-click menu as data, and how it is tracked: the chosen command, 0 for none. Tests
    // replace the tracker so that no menu blocks.
    virtual std::vector<SMenuItem> ContextMenuItems() const;
    using MenuTracker = std::function<unsigned(const std::vector<SMenuItem>&, QPoint globalPoint)>;
    static void SetMenuTracker(MenuTracker tracker);
    static unsigned TrackMenu(const std::vector<SMenuItem>& items, QPoint globalPoint);
    virtual void ShowContextMenu(QWidget* wnd, QPoint globalPoint);

    // Lays the graph out in the drawing area (the widget, or the page while printing) and draws
    // it whole; false when there is nothing to draw on.
    virtual bool Recreate();

    // Handlers, as the scroll bars and the mouse call them.
    void OnHScroll(int code, int pos) override;
    void OnVScroll(int code, int pos) override;
    void OnMouseMove(QPoint point, QPoint globalPoint);
    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);

    int m_nChannel = -1;  // the channel passed to GetValue; the owner writes it

protected:
    // Runs f with a painter on the drawing surface: the printer's painter while printing, else
    // the kept image. Nothing runs when there is none.
    void PaintOnDrawing(const std::function<void(QPainter&)>& f);
    bool IsPrinting() const { return m_bPrinting; }

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Redraw() override;
    void DrawAxes(QPainter& painter);
    void DrawSeries(QPainter& painter);
    void ZoomSpecific(unsigned command);

    CGraphDoc* m_pDoc = nullptr;
    int m_nCharWidth = 1;
    int m_nCharHeight = 1;
    double m_dXUnitsPerPoint = 0.05;
    bool m_bPrinting = false;
    QPainter* m_pPrintPainter = nullptr;
    QRect m_rcPrint;
    QFont m_font;
    QColor m_crSeries[kMaxSeries] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200},
                                     {0, 0, 0},   {0, 0, 0},   {0, 0, 0},   {0, 0, 0},     {0, 0, 0}};
    bool m_bToolTipsEnabled = true;
    bool m_bDragging = false;
    CZoomHistory m_zoomHistory;
};
