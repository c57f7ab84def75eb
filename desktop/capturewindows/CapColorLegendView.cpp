#include "desktop/capturewindows/CapColorLegendView.h"

#include "capture/CapDoc.h"
#include "desktop/capturewindows/CapGraphView.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/TitleBarFit.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

CCapColorLegendView::CCapColorLegendView()
{
    QFont legendFont = font();
    legendFont.setPointSize(10);
    setFont(legendFont);
}

CCapDoc* CCapColorLegendView::GetCapDoc() const
{
    return dynamic_cast<CCapDoc*>(GetDocument());
}

void CCapColorLegendView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    SetScrollSizes({100, 100});
    m_fittedNames = GetLineNames();
    auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame());
    if (!frame)
        return;
    // A frame the window records do not place opens just large enough for the lines and for its
    // caption, which the frame is given after this. A caption given later (the capture saved
    // under a new name) fits the shown frame anew, as new lines do.
    if (frame->HasDefaultPlacement())
        frame->ResizeParentToFit();
    connect(frame, &QWidget::windowTitleChanged, this, [this, frame] {
        if (frame->HasDefaultPlacement())
            frame->ResizeParentToFit();
        else
            RefitFrame();
    });
}

QSize CCapColorLegendView::GetLinesExtent(const std::vector<SLine>& lines) const
{
    const QFontMetrics metrics(font());
    const int c = metrics.maxWidth();
    int widest = 0;
    for (const SLine& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(line.name)) + 2 * (c / 2) + c / 2 + 2 * c);
    return {widest, metrics.height() * static_cast<int>(lines.size())};
}

std::vector<std::string> CCapColorLegendView::GetLineNames() const
{
    std::vector<std::string> names;
    for (const SLine& line : GetLines())
        names.push_back(line.name);
    return names;
}

QSize CCapColorLegendView::sizeHint() const
{
    // At least one line high, so that an empty legend is still a window.
    QSize shown = GetLinesExtent(GetLines()).expandedTo({0, QFontMetrics(font()).height()});
    const int frame = 2 * frameWidth();
    // Wide enough for the frame's title too: a frame that shows only "Plot Co..." does not say
    // which window it is.
    if (const auto* parentFrame = qobject_cast<const QMdiSubWindow*>(parentWidget()))
        shown.setWidth(std::max(shown.width(), ViewWidthForTitle(*parentFrame) - frame));
    return shown + QSize(frame, frame);
}

QSize CCapColorLegendView::minimumSizeHint() const
{
    // One line's stroke and a little of its name: the scroll bars show the rest.
    const QFontMetrics metrics(font());
    const int frame = 2 * frameWidth();
    return {4 * metrics.maxWidth() + frame, metrics.height() + frame};
}

void CCapColorLegendView::OnUpdate(CView*, long, void*)
{
    UpdateLegend();
}

void CCapColorLegendView::UpdateLegend()
{
    viewport()->update();
    // An overlay added or removed: the frame shows every line again.
    if (GetLineNames() != m_fittedNames)
        RefitFrame();
}

void CCapColorLegendView::RefitFrame()
{
    m_fittedNames = GetLineNames();
    // The scroll range that the next paint sets, set already: the frame's new size then shows
    // no scroll bar that the old range called for.
    if (const std::vector<SLine> lines = GetLines(); !lines.empty())
        SetScrollSizes(GetLinesExtent(lines));
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame()))
        frame->RefitToView();
}

std::vector<CCapColorLegendView::SLine> CCapColorLegendView::GetLines() const
{
    std::vector<SLine> lines;
    CCapDoc* doc = GetCapDoc();
    if (!doc)
        return lines;
    // The colours belong to the graph views: without one there is nothing to explain.
    const CCapGraphView* graphs = nullptr;
    for (CView* view : doc->GetViews())
        if ((graphs = dynamic_cast<const CCapGraphView*>(view)))
            break;
    if (!graphs)
        return lines;
    for (int g = 0; g < doc->GetGraphCount(); ++g)
        lines.push_back({doc->GetOverlayTitle(g), graphs->GetGraphColor(g), g == doc->GetCurrentGraph()});
    return lines;
}

void CCapColorLegendView::OnDraw(QPainter& painter)
{
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int c = metrics.maxWidth();
    const int left = c / 2;
    const int stroke = 2 * c;
    int top = 0;
    painter.setFont(font());
    const std::vector<SLine> lines = GetLines();
    for (const SLine& line : lines) {
        painter.setPen(QPen(line.color, line.current ? 2 : 1));
        painter.drawLine(left, top + h / 2, left + stroke, top + h / 2);
        const QString name = QString::fromLatin1(line.name);
        painter.drawText(QPoint(left + stroke + c / 2, top + metrics.ascent()), name);
        top += h;
    }
    if (!lines.empty())
        SetScrollSizes(GetLinesExtent(lines));
}

void CCapColorLegendView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    OnDraw(painter);
}

void CCapColorLegendView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    SetScrollSizes(m_scrollSize);
}

void CCapColorLegendView::SetScrollSizes(QSize size)
{
    m_scrollSize = size;
    // Scroll bars only where the lines do not fit the whole area: bars shown for a larger range
    // before must not keep themselves by the room they take.
    const QSize whole = maximumViewportSize();
    const QSize page = size.boundedTo(whole) == size ? whole : viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, std::max(0, size.height() - page.height()));
    verticalScrollBar()->setPageStep(page.height());
}
