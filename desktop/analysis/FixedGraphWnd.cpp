#include "desktop/analysis/FixedGraphWnd.h"

#include "capture/GraphDoc.h"
#include "desktop/graphmath/AxisLabels.h"
#include "desktop/graphmath/CurveDecimation.h"
#include "desktop/graphmath/FixedGraphMath.h"
#include "desktop/graphmath/GraphCommands.h"
#include "desktop/graphmath/GraphScroll.h"
#include "desktop/graphmath/GraphTooltip.h"
#include "desktop/graphmath/ZoomRules.h"
#include "desktop/graphview/GraphPainter.h"
#include "desktop/graphview/ZoomDlg.h"
#include "platform/framework/UiHook.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

void AddItems(QMenu& menu, const std::vector<SMenuItem>& items)
{
    for (const SMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else if (item.IsPopup()) {
            AddItems(*menu.addMenu(QString::fromLatin1(item.text.c_str())), item.popup);
        } else {
            QAction* action = menu.addAction(QString::fromLatin1(item.text.c_str()));
            action->setData(item.id);
            action->setEnabled(!item.greyed);
        }
    }
}

CFixedGraphWnd::MenuTracker& Tracker()
{
    static CFixedGraphWnd::MenuTracker tracker;
    return tracker;
}

}  // namespace

CFixedGraphWnd::CFixedGraphWnd(QWidget* parent) : CGraphWndBase(parent)
{
    m_font.setPointSize(10);  // the scrolling graph view's label font
}

CFixedGraphWnd::~CFixedGraphWnd() = default;

// ---- set-up and queries -------------------------------------------------------------------

void CFixedGraphWnd::SetSeriesColor(int s, QColor color)
{
    if (s >= 0 && s < kMaxSeries)
        m_crSeries[s] = color;
}

QColor CFixedGraphWnd::GetSeriesColor(int s) const
{
    return s >= 0 && s < kMaxSeries ? m_crSeries[s] : QColor();
}

int CFixedGraphWnd::SeriesCount() const
{
    return m_pDoc ? std::clamp(2 * m_pDoc->GetGraphCount(), 0, kMaxSeries) : 0;
}

double CFixedGraphWnd::GetSeriesValue(int s, int p) const
{
    if (!m_pDoc || !GetScale().IsVisible(p))
        return m_dYFullMin;
    return m_pDoc->GetValue(m_nChannel, s, p);
}

// ---- layout and drawing -------------------------------------------------------------------

void CFixedGraphWnd::PaintOnDrawing(const std::function<void(QPainter&)>& f)
{
    if (m_bPrinting) {
        if (m_pPrintPainter) {
            m_pPrintPainter->save();
            f(*m_pPrintPainter);
            m_pPrintPainter->restore();
        }
        return;
    }
    if (m_image.isNull())
        return;
    QPainter painter(&m_image);
    f(painter);
}

bool CFixedGraphWnd::Recreate()
{
    const QRect area = m_bPrinting ? m_rcPrint : viewport()->rect();
    if (area.isEmpty() || (m_bPrinting && !m_pPrintPainter))
        return false;
    QPaintDevice* device = m_bPrinting ? m_pPrintPainter->device() : nullptr;
    if (!m_bPrinting) {
        m_image = QImage(area.size(), QImage::Format_RGB32);
        device = &m_image;
    }
    const QFontMetrics metrics(m_font, device);
    const CGraphRect drawing{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    m_layout = ComputeGraphLayout(drawing, metrics.maxWidth(), metrics.height());
    m_nCharWidth = m_layout.charWidth;
    m_nCharHeight = m_layout.charHeight;
    m_nLastDrawn = m_nFirstVisible - 1;
    PaintOnDrawing([&](QPainter& painter) {
        painter.setFont(QFont(m_font, device));
        DrawAxes(painter);
        DrawSeries(painter);
    });
    if (!m_bPrinting && m_bDragging) {
        m_ptDragLast = m_ptDragCurrent;
        m_bDragRectShown = true;
    }
    return true;
}

void CFixedGraphWnd::Redraw()
{
    Recreate();
    UpdateScrollBars();
    viewport()->update();
}

void CFixedGraphWnd::DrawAxes(QPainter& painter)
{
    const CGraphScale scale = GetScale();
    FillRect(painter, m_layout.area, m_crBackground);
    if (!scale.CanDraw())
        return;
    const auto gridPoints = VerticalGridPoints(scale, m_nLastDrawn);
    for (std::int64_t p : gridPoints)
        DrawVerticalGridLine(painter, scale.plot, scale.PointToX(p), m_crGrid);
    const auto gridValues = HorizontalGridValues(scale);
    for (double v : gridValues)
        DrawHorizontalGridLine(painter, scale.plot, scale.ValueToY(v), m_crGrid, scale.plot.left);
    DrawPlotFrame(painter, scale.plot, m_crGrid);
    painter.setPen(m_crGrid);
    const QFontMetrics metrics(m_font, painter.device());
    const auto width = [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromLatin1(text.c_str()));
    };
    DrawXLabels(painter, m_layout.xLabels,
                PlaceFixedXLabels(scale, gridPoints, m_strXFormat, m_dXUnitsPerPoint, width));
    DrawYLabels(painter, m_layout.yLabels, PlaceFixedYLabels(scale, gridValues, m_strYFormat, m_nCharHeight),
                m_nCharHeight);
}

void CFixedGraphWnd::DrawSeries(QPainter& painter)
{
    const CGraphScale scale = GetScale();
    const std::int64_t start = std::max<std::int64_t>({std::int64_t{m_nLastDrawn}, 0, m_nFirstVisible});
    const std::int64_t end = std::min<std::int64_t>(scale.EndVisible(), m_nTotalPoints);
    if (m_pDoc && scale.CanDraw() && scale.HasYSpan()) {
        painter.save();
        painter.setClipRect(ToQRect(scale.plot));
        for (int s = 0; s < SeriesCount(); ++s)
            DrawCurve(painter, CurvePath(scale, start, end, [&](int p) { return m_pDoc->GetValue(m_nChannel, s, p); }),
                      m_crSeries[s]);
        painter.restore();
    }
    m_nLastDrawn = static_cast<int>(std::max(start, end) - 1);
}

void CFixedGraphWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Recreate();
}

void CFixedGraphWnd::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    Recreate();
}

// ---- scrolling ----------------------------------------------------------------------------

void CFixedGraphWnd::OnHScroll(int code, int pos)
{
    m_nFirstVisible = FixedHScrollFirst(code, pos, m_nFirstVisible, m_nVisiblePoints, m_nTotalPoints);
    Redraw();
}

void CFixedGraphWnd::OnVScroll(int code, int pos)
{
    ScrollYRange(code, pos);
}

// ---- zooming ------------------------------------------------------------------------------

void CFixedGraphWnd::PushZoom()
{
    m_zoomHistory.Push(m_nFirstVisible, m_nVisiblePoints, m_dYMin, m_dYMax);
}

void CFixedGraphWnd::Zoom(unsigned command)
{
    if (command != ID_GRAPH_ZOOM_UNDO)
        PushZoom();
    if (command == ID_GRAPH_ZOOM_X_SPECIFIC || command == ID_GRAPH_ZOOM_Y_SPECIFIC) {
        ZoomSpecific(command);
    } else {
        CZoomContext context{m_nTotalPoints, m_dYFullMin, m_dYFullMax, false, SeriesCount(), {}};
        if (m_pDoc)
            context.value = [&](int s, int p) { return m_pDoc->GetValue(m_nChannel, s, p); };
        const CZoomState s =
            ApplyZoom(command, {m_nFirstVisible, m_nVisiblePoints, m_dYMin, m_dYMax}, context, m_zoomHistory);
        SetZoomState(s.first, s.visible, s.yMin, s.yMax);
    }
    Redraw();
}

void CFixedGraphWnd::ZoomSpecific(unsigned command)
{
    CZoomDlg dlg;
    dlg.SetXRange(m_nFirstVisible * m_dXUnitsPerPoint, (m_nFirstVisible + m_nVisiblePoints - 1.0) * m_dXUnitsPerPoint,
                  0.0, std::max(0, m_nTotalPoints - 1) * m_dXUnitsPerPoint);
    dlg.SetYRange(m_dYMin, m_dYMax, m_dYFullMin, m_dYFullMax);
    dlg.SetFocusOnY(command == ID_GRAPH_ZOOM_X_SPECIFIC ? 0 : 1);
    if (CUiHook::ExecDialog(dlg) != QDialog::Accepted)
        return;
    double xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;
    dlg.GetXRange(xFrom, xTo);
    dlg.GetYRange(yFrom, yTo);
    int first = 0, visible = 0;
    if (SpecificXPoints(xFrom, xTo, m_dXUnitsPerPoint, first, visible)) {
        m_nFirstVisible = std::max(0, first);
        m_nLastDrawn = m_nFirstVisible - 1;
        SetVisiblePoints(visible);
    }
    SetYRange(yFrom, yTo);
}

// ---- context menu -------------------------------------------------------------------------

std::vector<SMenuItem> CFixedGraphWnd::ContextMenuItems() const
{
    return {
        {"Zoom &X Axis",
         {{"&In", ID_GRAPH_ZOOM_X_IN}, {"&Out", ID_GRAPH_ZOOM_X_OUT}, {"&Full Size", ID_GRAPH_ZOOM_X_FULL},
          {"&Specific Size...", ID_GRAPH_ZOOM_X_SPECIFIC}}},
        {"Zoom &Y Axis",
         {{"&In", ID_GRAPH_ZOOM_Y_IN}, {"&Out", ID_GRAPH_ZOOM_Y_OUT}, {"&Full Size", ID_GRAPH_ZOOM_Y_FULL},
          {"Fi&t Visible", ID_GRAPH_ZOOM_Y_FIT}, {"&Specific Size...", ID_GRAPH_ZOOM_Y_SPECIFIC}}},
        {"&Undo Last Zoom", ID_GRAPH_ZOOM_UNDO, !CanUndoZoom()},
        SMenuItem::Separator(),
        {"&Refresh", ID_GRAPH_REFRESH},
    };
}

void CFixedGraphWnd::SetMenuTracker(MenuTracker tracker)
{
    Tracker() = std::move(tracker);
}

unsigned CFixedGraphWnd::TrackMenu(const std::vector<SMenuItem>& items, QPoint globalPoint)
{
    if (Tracker())
        return Tracker()(items, globalPoint);
    QMenu menu;
    AddItems(menu, items);
    const QAction* chosen = menu.exec(globalPoint);
    return chosen ? chosen->data().toUInt() : 0;
}

void CFixedGraphWnd::ShowContextMenu(QWidget*, QPoint globalPoint)
{
    const unsigned command = TrackMenu(ContextMenuItems(), globalPoint);
    if (command == ID_GRAPH_REFRESH)
        Refresh();
    else if (command != 0)
        Zoom(command);
}

void CFixedGraphWnd::contextMenuEvent(QContextMenuEvent* event)
{
    ShowContextMenu(this, event->globalPos());
}

// ---- mouse: tooltip and zoom rectangle ------------------------------------------------------

void CFixedGraphWnd::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint(), event->globalPosition().toPoint());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CFixedGraphWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    QAbstractScrollArea::mousePressEvent(event);
}

void CFixedGraphWnd::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

void CFixedGraphWnd::OnMouseMove(QPoint point, QPoint globalPoint)
{
    if (!m_bToolTipsEnabled) {
        SetToolTip({}, globalPoint);
        return;
    }
    const CGraphScale scale = GetScale();
    const auto xAt = [&](const CGraphPoint& pt) { return scale.PointFromX(pt.x) * m_dXUnitsPerPoint; };
    if (m_bDragging) {
        m_ptDragCurrent = ClampToPlot(scale.plot, {point.x(), point.y()});
        m_ptDragLast = m_ptDragCurrent;
        m_bDragRectShown = true;
        viewport()->update();
        SetToolTip(DragTooltipText(m_strXFormat, m_strYFormat, xAt(m_ptDragStart), scale.ValueFromY(m_ptDragStart.y),
                                   xAt(m_ptDragCurrent), scale.ValueFromY(m_ptDragCurrent.y)),
                   globalPoint);
        return;
    }
    const int p = FixedTooltipPoint(scale, point.x());
    if (p < 0) {
        SetToolTip({}, globalPoint);
        return;
    }
    std::vector<double> values;
    for (int s = 0; s < SeriesCount(); ++s)
        values.push_back(GetSeriesValue(s, p));
    SetToolTip(FixedTooltipText(m_strXFormat, m_strYFormat, p * m_dXUnitsPerPoint, values), globalPoint);
}

void CFixedGraphWnd::OnLButtonDown(QPoint point)
{
    m_bDragging = true;
    m_ptDragStart = ClampToPlot(m_layout.plot, {point.x(), point.y()});
    m_ptDragCurrent = m_ptDragStart;
}

void CFixedGraphWnd::OnLButtonUp(QPoint)
{
    const bool wasDragging = m_bDragging;
    m_bDragging = false;
    m_bDragRectShown = false;
    if (wasDragging) {
        const CRubberBandZoom zoom = RubberBandOutcome(GetScale(), m_ptDragStart, m_ptDragCurrent);
        if (zoom.zoom) {
            PushZoom();
            m_nFirstVisible = std::max(0, zoom.firstPoint);
            SetVisiblePoints(zoom.lastPoint - zoom.firstPoint);
            SetYRange(zoom.yMin, zoom.yMax);
        }
    }
    Redraw();
}

// ---- printing -----------------------------------------------------------------------------

void CFixedGraphWnd::Print(QPainter& painter, const CPrintInfo& info)
{
    m_bPrinting = true;
    m_pPrintPainter = &painter;
    m_rcPrint = info.m_rectDraw;
    Recreate();
    m_bPrinting = false;
    m_pPrintPainter = nullptr;
    Recreate();
    viewport()->update();
}
