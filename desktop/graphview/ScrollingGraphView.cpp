#include "desktop/graphview/ScrollingGraphView.h"

#include "capture/SampleTime.h"
#include "capture/ScrollingGraphDoc.h"
#include "desktop/graphmath/CurveDecimation.h"
#include "desktop/graphmath/GraphCommands.h"
#include "desktop/graphmath/GraphScroll.h"
#include "desktop/graphmath/GraphTooltip.h"
#include "desktop/graphmath/ZoomRules.h"
#include "desktop/graphview/GraphPainter.h"
#include "desktop/graphview/GraphZoomFrame.h"
#include "platform/docview/CommandIds.h"
#include "platform/docview/FrameWnd.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

}  // namespace

CScrollingGraphView::CScrollingGraphView(QWidget* parent) : CGraphWndBase(parent)
{
    // Labels are drawn again over themselves while live points arrive: without smoothing that
    // leaves them as they were.
    m_font.setPointSize(10);
    m_font.setStyleStrategy(QFont::NoAntialias);

    AddCommand(ID_GRAPH_REFRESH, [this] { Refresh(); });
    AddCommand(ID_FILE_PRINT, [this] { CPrintSupport::FilePrint(*this, this); });
    AddCommand(ID_FILE_PRINT_PREVIEW, [this] { CPrintSupport::FilePrintPreview(*this, this); });
    Recreate();
    UpdateScrollBars();
}

CScrollingGraphView::~CScrollingGraphView() = default;

// ---- set-up and queries -------------------------------------------------------------------

void CScrollingGraphView::SetGraphColor(int graph, QColor color)
{
    if (graph >= 0 && graph < kMaxGraphs)
        m_crGraph[graph] = color;
}

QColor CScrollingGraphView::GetGraphColor(int graph) const
{
    return graph >= 0 && graph < kMaxGraphs ? m_crGraph[graph] : QColor();
}

void CScrollingGraphView::GetYFullRange(double& min, double& max) const
{
    min = m_dYFullMin;
    max = m_dYFullMax;
}

int CScrollingGraphView::PointFromTime(double t) const
{
    if (!(m_dSecondsPerPoint > 0.0))
        return 0;
    // The capture's own rule, so that a time shown from an index reads back as that index; a
    // view drawn at another rate has its time rescaled to sample time first.
    const std::int64_t index = SampleIndexFromTime(t * (kSecondsPerSample / m_dSecondsPerPoint));
    return static_cast<int>(std::clamp<std::int64_t>(index, 0, std::max(0, m_nTotalPoints - 1)));
}

CScrollingGraphDoc* CScrollingGraphView::GetGraphDoc() const
{
    return dynamic_cast<CScrollingGraphDoc*>(GetDocument());
}

int CScrollingGraphView::GraphCount() const
{
    const CScrollingGraphDoc* doc = GetGraphDoc();
    return doc ? std::clamp(doc->GetGraphCount(), 0, kMaxGraphs) : 0;
}

double CScrollingGraphView::ValueAt(int graph, int point) const
{
    CScrollingGraphDoc* doc = GetGraphDoc();
    if (!doc || !GetScale().IsVisible(point))
        return m_dYFullMin;
    return doc->GetValue(m_nChannel, graph, point);
}

int CScrollingGraphView::PointToY(int graph, int point) const
{
    return GetScale().ValueToY(ValueAt(graph, point));
}

void CScrollingGraphView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_bToolTipActive = false;
}

void CScrollingGraphView::OnUpdate(CView*, long, void*)
{
    // Live data arrive through AddPoints.
}

// ---- layout and drawing -------------------------------------------------------------------

template <typename F>
void CScrollingGraphView::Paint(F&& f)
{
    if (m_bPrinting) {
        f(*m_pPrintPainter);
        return;
    }
    if (m_image.isNull())
        return;
    QPainter painter(&m_image);
    painter.setFont(m_font);
    f(painter);
}

void CScrollingGraphView::Recreate()
{
    const QRect area = m_bPrinting ? m_rcPrint : viewport()->rect();
    if (area.isEmpty())
        return;
    // The picture is drawn anew, so the crosshair in it goes.
    m_nCursorPoint = m_nCursorGraph = -1;
    m_crossHair.reset();

    QPaintDevice* device = m_pPrintPainter && m_bPrinting ? m_pPrintPainter->device() : nullptr;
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
    Paint([&](QPainter& painter) {
        painter.save();
        painter.setFont(m_font);
        DrawAxes(painter, false);
        DrawSegments(painter, false, -1);
        painter.restore();
    });
    if (!m_bPrinting)
        UpdateDragRect();
}

void CScrollingGraphView::Redraw()
{
    Recreate();
    UpdateScrollBars();
    viewport()->update();
}

void CScrollingGraphView::DrawAxes(QPainter& painter, bool continuing, int stripX)
{
    const CGraphScale scale = GetScale();
    if (!continuing)
        FillRect(painter, m_layout.area, m_crBackground);
    if (!scale.CanDraw())
        return;

    const auto gridPoints = VerticalGridPoints(scale, std::int64_t{m_nLastDrawn} + (continuing ? 1 : 0));
    for (std::int64_t p : gridPoints)
        DrawVerticalGridLine(painter, scale.plot, scale.PointToX(p), m_crGrid);
    const auto gridValues = HorizontalGridValues(scale);
    for (double v : gridValues)
        DrawHorizontalGridLine(painter, scale.plot, scale.ValueToY(v), m_crGrid, continuing ? stripX : scale.plot.left);
    DrawPlotFrame(painter, scale.plot, m_crGrid);

    // The time labels are drawn whole every time, live strips included: labels moved with the
    // picture and drawn again over themselves, one pixel apart, or cut at the strip's left edge,
    // would smear.
    const CGraphRect& strip = m_layout.xLabels;
    if (continuing)
        FillRect(painter, {strip.left, strip.top + 1, strip.right, strip.bottom}, m_crBackground);
    painter.setPen(m_crGrid);
    const QFontMetrics metrics(m_font, painter.device());
    const auto width = [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromLatin1(text.c_str()));
    };
    const auto labelPoints = continuing ? VerticalGridPoints(scale, scale.first) : gridPoints;
    DrawXLabels(painter, strip, PlaceXLabels(scale, labelPoints, m_strXFormat, m_dSecondsPerPoint, strip, width));
    DrawYLabels(painter, m_layout.yLabels, PlaceYLabels(scale, gridValues, m_strYFormat, m_nCharHeight),
                m_nCharHeight);
    if (m_bPrinting)
        DrawPrintTitle(painter);
}

void CScrollingGraphView::DrawSegments(QPainter& painter, bool continuing, int graph, std::optional<CCurvePoint> from)
{
    const CGraphScale scale = GetScale();
    const std::int64_t start = std::int64_t{m_nLastDrawn} + (continuing ? 1 : 0);
    const std::int64_t end = std::min<std::int64_t>(scale.EndVisible(), m_nTotalPoints);
    if (scale.CanDraw() && scale.HasYSpan()) {
        // The first point drawn is only moved to, unless the curve continues from `from`.
        const std::int64_t drawFrom = std::max<std::int64_t>({start, 0, m_nFirstVisible});
        CScrollingGraphDoc* doc = GetGraphDoc();
        painter.save();
        painter.setClipRect(ToQRect(scale.plot));
        const int count = GraphCount();
        for (int g = (graph < 0 ? 0 : graph); doc && g < (graph < 0 ? count : std::min(graph + 1, count)); ++g) {
            // At wide zoom a column holds many points: their extremes come from the document's
            // summary, so the redraw does not grow with the capture's length.
            const auto extremes = [&](std::int64_t from, std::int64_t to, CRunExtremes& run) {
                SValueExtremes found;
                if (!doc->GetValueExtremes(m_nChannel, g, from, to, found))
                    return false;
                run = {found.first, found.lowest, found.lowestAt, found.highest, found.highestAt, found.last};
                return true;
            };
            auto path = SummarisedCurvePath(scale, drawFrom, end, [&](int p) { return doc->GetValue(m_nChannel, g, p); },
                                            extremes);
            if (continuing && from && !path.empty())
                path.insert(path.begin(), *from);
            DrawCurve(painter, path, m_crGraph[g]);
        }
        painter.restore();
    }
    if (graph < 0 || graph == GraphCount() - 1)
        m_nLastDrawn = static_cast<int>(std::max(start, end) - 1);
}

void CScrollingGraphView::DrawPrintTitle(QPainter& painter)
{
    const CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    const QRect box = ToQRect(m_layout.plot).translated(10, 5);
    painter.setPen(m_crGrid);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromLatin1(frame->GetCaption().c_str()));
}

void CScrollingGraphView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Recreate();
}

void CScrollingGraphView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    Recreate();
}

// ---- scrolling ----------------------------------------------------------------------------

void CScrollingGraphView::DoHScroll(int code, int pos)
{
    m_nFirstVisible = HScrollFirst(code, pos, m_nFirstVisible, m_nVisiblePoints, m_nTotalPoints);
    Redraw();
}

void CScrollingGraphView::DoVScroll(int code, int pos)
{
    ScrollYRange(code, pos);
}

void CScrollingGraphView::OnHScroll(int code, int pos)
{
    DoHScroll(code, pos);
    if (CScrollingGraphDoc* doc = GetGraphDoc())
        doc->SyncHScroll(static_cast<unsigned>(code), static_cast<unsigned>(pos), this);
}

void CScrollingGraphView::OnVScroll(int code, int pos)
{
    DoVScroll(code, pos);
    if (CScrollingGraphDoc* doc = GetGraphDoc())
        doc->SyncVScroll(static_cast<unsigned>(code), static_cast<unsigned>(pos), this);
}

// ---- live append --------------------------------------------------------------------------

void CScrollingGraphView::AddPoints(int n)
{
    if (n <= 0)
        return;
    m_nTotalPoints = static_cast<int>(std::min<std::int64_t>(std::int64_t{m_nTotalPoints} + n, INT32_MAX));
    if (m_nTotalPoints < 2)
        return;
    if (m_bAutoScroll && m_nTotalPoints > m_nVisiblePoints) {
        if (!DrawLiveStrip(n))
            return;
    } else {
        // The crosshair is inverted into the picture: drawn over, its inversion back would leave
        // inverted curve pixels behind. It comes back over the new points.
        const int cursor = m_nCursorPoint;
        EraseCursor();
        Paint([&](QPainter& painter) { DrawSegments(painter, false, -1); });
        if (cursor >= 0 && GetScale().IsVisible(cursor))
            SetCursorPoint(cursor);
    }
    viewport()->update();
    UpdateScrollBars();
}

// Moves the picture left by the pixel distance of the new points and draws only them. Returns
// false when nothing moved yet (the points are drawn by a later call).
bool CScrollingGraphView::DrawLiveStrip(int n)
{
    const int newFirst = m_nTotalPoints - m_nVisiblePoints;
    CGraphScale scale = GetScale();
    const int shift = LiveScrollShift(scale, m_nTotalPoints, m_nLastDrawn);
    if (n > m_nVisiblePoints || m_image.isNull() || !scale.CanDraw() || shift >= scale.plot.Width() - 1 ||
        m_nLastDrawn < m_nFirstVisible) {
        m_nFirstVisible = newFirst;
        Recreate();
        return true;
    }
    if (shift < 1)
        return false;

    EraseCursor();
    while (m_nLastDrawn > m_nFirstVisible && scale.PointToX(m_nLastDrawn) >= scale.plot.right)
        --m_nLastDrawn;
    int x = scale.PointToX(m_nLastDrawn);
    int ys[kMaxGraphs] = {};
    const int count = GraphCount();
    for (int g = 0; g < count; ++g)
        ys[g] = PointToY(g, m_nLastDrawn);
    m_nFirstVisible = newFirst;

    const CGraphRect& plot = m_layout.plot;
    if (x + 1 != plot.right - 1)
        Paint([&](QPainter& painter) { FillRect(painter, {x + 1, plot.top + 1, plot.right, plot.bottom}, m_crBackground); });
    ScrollImageLeft(shift);
    Paint([&](QPainter& painter) {
        FillRect(painter, {plot.right - shift, plot.top + 1, plot.right, plot.bottom}, m_crBackground);
        x -= shift;
        scale = GetScale();
        if (scale.IsGridPoint(m_nLastDrawn))
            DrawVerticalGridLine(painter, plot, x, m_crGrid);
        DrawAxes(painter, true, x);
        DrawPlotFrame(painter, plot, m_crGrid);
        const int lastDrawn = m_nLastDrawn;
        for (int g = 0; g < count; ++g) {
            m_nLastDrawn = lastDrawn;
            DrawSegments(painter, true, g, CCurvePoint{x, ys[g]});
        }
    });
    return true;
}

// Copies the plot's interior `shift` pixels to the left, row by row (the time labels are drawn
// anew).
void CScrollingGraphView::ScrollImageLeft(int shift)
{
    const auto move = [&](const CGraphRect& dest, int width) {
        if (width <= 0)
            return;
        for (int y = dest.top; y < dest.bottom; ++y) {
            if (y < 0 || y >= m_image.height() || dest.left < 0 || dest.left + shift + width > m_image.width())
                continue;
            auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            std::memmove(row + dest.left, row + dest.left + shift, sizeof(QRgb) * static_cast<std::size_t>(width));
        }
    };
    const CGraphRect& plot = m_layout.plot;
    move({plot.left + 1, plot.top + 1, plot.right, plot.bottom}, plot.Width() - 1 - shift);
}

// ---- zooming ------------------------------------------------------------------------------

void CScrollingGraphView::Zoom(unsigned command)
{
    CScrollingGraphDoc* doc = GetGraphDoc();
    CZoomContext context{m_nTotalPoints, m_dYFullMin, m_dYFullMax, m_bAutoScroll, GraphCount(), {}};
    if (doc) {
        context.value = [&](int graph, int point) { return doc->GetValue(m_nChannel, graph, point); };
        context.dataEnd = 0;
        for (int g = 0; g < GraphCount(); ++g)
            context.dataEnd = std::max(context.dataEnd, doc->GetDataEnd(g));
    }
    const CZoomState s = ApplyZoom(command, {m_nFirstVisible, m_nVisiblePoints, m_dYMin, m_dYMax}, context, m_zoomHistory);
    SetZoomState(s.first, s.visible, s.yMin, s.yMax);
    Redraw();
}

void CScrollingGraphView::PushZoom()
{
    m_zoomHistory.Push(m_nFirstVisible, m_nVisiblePoints, m_dYMin, m_dYMax);
}

void CScrollingGraphView::UndoZoom()
{
    Zoom(ID_GRAPH_ZOOM_UNDO);
}

// ---- crosshair ----------------------------------------------------------------------------

void CScrollingGraphView::SetCursorPoint(int p)
{
    EraseCursor();
    const CScrollingGraphDoc* doc = GetGraphDoc();
    const CGraphScale scale = GetScale();
    if (p < 0 || !doc || m_image.isNull() || !scale.CanDraw())
        return;
    const int graph = doc->GetCurrentGraph();
    const CGraphRect& plot = scale.plot;
    const int x = scale.PointToX(p);
    const int y = std::clamp(PointToY(graph, p), plot.top, plot.bottom);
    const CrossHair arms{x, std::max(x - 15, plot.left), std::min(x + 15, plot.right),
                         y, std::max(y - 15, plot.top),  std::min(y + 15, plot.bottom)};
    DrawCrosshair(arms);
    m_crossHair = arms;
    m_nCursorPoint = p;
    m_nCursorGraph = graph;
}

void CScrollingGraphView::ShowCursor()
{
    if (m_nCursorPoint != -1)
        SetCursorPoint(m_nCursorPoint);
    if (m_bToolTipActive)
        SetToolTip({}, {});
}

void CScrollingGraphView::EraseCursor()
{
    // The arms are inverted back exactly where they were drawn, whatever changed since.
    if (m_crossHair && m_nCursorPoint != -1 && m_nCursorGraph != -1 && m_nCursorGraph < GraphCount())
        DrawCrosshair(*m_crossHair);
    m_crossHair.reset();
    m_nCursorPoint = m_nCursorGraph = -1;
}

void CScrollingGraphView::DrawCrosshair(const CrossHair& arms)
{
    if (m_image.isNull())
        return;
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen(Qt::black, 0);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // Each arm pixel once: an inverted pixel inverted again is the picture as it was.
    for (int x = arms.left; x <= arms.right; ++x)
        painter.drawPoint(x, arms.y);
    for (int y = arms.top; y <= arms.bottom; ++y)
        if (y != arms.y)
            painter.drawPoint(arms.x, y);
    painter.end();
    viewport()->update();
}

// ---- mouse: tooltip and zoom rectangle ------------------------------------------------------

// A pressed button keeps the mouse with the view (the window system's implicit grab), so the
// view sees moves beyond its edges and the release there before any Leave: leaving the window
// during a drag is found from the positions.
bool CScrollingGraphView::IsOutside(QPoint point) const
{
    return !viewport()->rect().contains(point);
}

void CScrollingGraphView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_bDragging && IsOutside(point))
        OnMouseLeave();
    OnMouseMove(point, event->globalPosition().toPoint());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CScrollingGraphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    QAbstractScrollArea::mousePressEvent(event);
}

void CScrollingGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (IsOutside(event->position().toPoint()))
        OnMouseLeave();  // released beyond the window: the drag was cancelled on the way out
    OnLButtonUp(event->position().toPoint());
}

void CScrollingGraphView::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void CScrollingGraphView::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

bool CScrollingGraphView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        OnMouseLeave();
    return QAbstractScrollArea::viewportEvent(event);
}

void CScrollingGraphView::OnMouseMove(QPoint point, QPoint globalPoint)
{
    if (m_bAutoScroll || !m_bToolTipsEnabled) {
        SetToolTip({}, globalPoint);
        return;
    }
    const CGraphScale scale = GetScale();
    if (m_bDragging) {
        m_ptDragCurrent = ClampToPlot(scale.plot, {point.x(), point.y()});
        UpdateDragRect();
        const auto time = [&](const CGraphPoint& pt) { return TimeFromPoint(scale.PointFromX(pt.x)); };
        SetToolTip(DragTooltipText(m_strXFormat, m_strYFormat, time(m_ptDragStart), scale.ValueFromY(m_ptDragStart.y),
                                   time(m_ptDragCurrent), scale.ValueFromY(m_ptDragCurrent.y)),
                   globalPoint);
        return;
    }
    const int p = TooltipPoint(scale, point.x());
    CScrollingGraphDoc* doc = GetGraphDoc();
    if (p < 0 || !doc) {
        SetToolTip({}, globalPoint);
        return;
    }
    std::vector<double> values;
    for (int g = 0; g < GraphCount(); ++g)
        values.push_back(doc->GetValue(m_nChannel, g, p));
    SetToolTip(ValueTooltipText(m_strXFormat, m_strYFormat, TimeFromPoint(p), values, doc->GetCurrentGraph()),
               globalPoint);
    doc->SyncCursor(p);
}

void CScrollingGraphView::OnLButtonDown(QPoint point)
{
    m_bDragging = true;
    m_ptDragStart = ClampToPlot(m_layout.plot, {point.x(), point.y()});
    m_ptDragCurrent = m_ptDragStart;
}

void CScrollingGraphView::OnLButtonUp(QPoint)
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    EraseDragRect();
    const CRubberBandZoom zoom = RubberBandOutcome(GetScale(), m_ptDragStart, m_ptDragCurrent);
    if (!zoom.zoom)
        return;
    if (auto* frame = dynamic_cast<CGraphZoomFrame*>(GetParentFrame())) {
        frame->SaveZoomOnAllGraphs();
        SetYRange(zoom.yMin, zoom.yMax);
        frame->SetXIndexRangeOnAllGraphs(zoom.firstPoint, zoom.lastPoint);
        return;
    }
    // Outside a capture frame the view zooms alone.
    PushZoom();
    SetYRange(zoom.yMin, zoom.yMax);
    SetFirstVisible(zoom.firstPoint);
    SetVisiblePoints(zoom.lastPoint - zoom.firstPoint);
    Refresh();
}

void CScrollingGraphView::OnMouseLeave()
{
    m_bDragging = false;
    EraseDragRect();
}

void CScrollingGraphView::UpdateDragRect()
{
    if (!m_bDragging)
        return;
    m_ptDragLast = m_ptDragCurrent;
    m_bDragRectShown = true;
    viewport()->update();
}

void CScrollingGraphView::EraseDragRect()
{
    if (!m_bDragRectShown)
        return;
    m_bDragRectShown = false;
    viewport()->update();
}

// ---- printing -----------------------------------------------------------------------------

void CScrollingGraphView::OnPrint(QPainter& painter, const CPrintInfo& info)
{
    PrintPage(painter, info.m_rectDraw);
}

void CScrollingGraphView::PrintPage(QPainter& painter, const QRect& page)
{
    m_bPrinting = true;
    m_pPrintPainter = &painter;
    m_rcPrint = page;
    Recreate();
    m_bPrinting = false;
    m_pPrintPainter = nullptr;
    Recreate();
    viewport()->update();
}

bool CScrollingGraphView::PrintTo(QPrinter& printer)
{
    return CPrintSupport::PrintPages(*this, printer, false);
}
