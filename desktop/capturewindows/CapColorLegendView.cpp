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
    // A frame the window records do not place opens just large enough for the lines and for its
    // caption, which the frame is given after this.
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame()); frame && frame->HasDefaultPlacement()) {
        frame->ResizeParentToFit();
        connect(frame, &QWidget::windowTitleChanged, this, [frame] {
            if (frame->HasDefaultPlacement())
                frame->ResizeParentToFit();
        });
    }
}

QSize CCapColorLegendView::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int c = metrics.maxWidth();
    int widest = 0;
    const std::vector<SLine> lines = GetLines();
    for (const SLine& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(line.name)) + 2 * (c / 2) + c / 2 + 2 * c);
    const int rows = std::max<int>(1, static_cast<int>(lines.size()));
    const int frame = 2 * frameWidth();
    // Wide enough for the frame's title too: a frame that shows only "Plot Co..." does not say
    // which window it is.
    if (const auto* parentFrame = qobject_cast<const QMdiSubWindow*>(parentWidget()))
        widest = std::max(widest, ViewWidthForTitle(*parentFrame) - frame);
    return {widest + frame, metrics.height() * rows + frame};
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
    int widest = 0;
    int top = 0;
    painter.setFont(font());
    const std::vector<SLine> lines = GetLines();
    for (const SLine& line : lines) {
        painter.setPen(QPen(line.color, line.current ? 2 : 1));
        painter.drawLine(left, top + h / 2, left + stroke, top + h / 2);
        const QString name = QString::fromLatin1(line.name);
        painter.drawText(QPoint(left + stroke + c / 2, top + metrics.ascent()), name);
        widest = std::max(widest, metrics.horizontalAdvance(name) + 2 * (c / 2) + c / 2 + stroke);
        top += h;
    }
    if (!lines.empty())
        SetScrollSizes({widest, h * static_cast<int>(lines.size())});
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
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, std::max(0, size.height() - page.height()));
    verticalScrollBar()->setPageStep(page.height());
}
