#include "desktop/graphview/GraphWndBase.h"

#include "desktop/graphmath/GraphScroll.h"
#include "desktop/graphmath/ZoomRules.h"
#include "desktop/graphview/GraphScrollBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

// Scroll-bar actions as the scroll codes of the graph arithmetic.
int ScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINELEFT;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINERIGHT;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGELEFT;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGERIGHT;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum: return SB_LEFT;
    case QAbstractSlider::SliderToMaximum: return SB_RIGHT;
    default: return -1;
    }
}

void SetBar(CGraphScrollBar* bar, CScrollBarState state)
{
    const QSignalBlocker quiet(bar);
    bar->SetState(0, kScrollRange - state.page, state.page, std::max(1, state.page / 20), state.pos);
}

}  // namespace

CGraphWndBase::CGraphWndBase(QWidget* parent)
    : QAbstractScrollArea(parent), m_pHScrollBar(new CGraphScrollBar(Qt::Horizontal)),
      m_pVScrollBar(new CGraphScrollBar(Qt::Vertical))
{
    setHorizontalScrollBar(m_pHScrollBar);
    setVerticalScrollBar(m_pVScrollBar);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (const auto& scrollBar : {std::pair{horizontalScrollBar(), true}, {verticalScrollBar(), false}}) {
        // Named copies, not a structured binding: clang 14 cannot capture those in a lambda.
        QScrollBar* const bar = scrollBar.first;
        const bool horizontal = scrollBar.second;
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horizontal](int action) {
            const int code = ScrollCode(action);
            if (code >= 0)
                horizontal ? OnHScroll(code, bar->sliderPosition()) : OnVScroll(code, bar->sliderPosition());
        });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, horizontal] {
            horizontal ? OnHScroll(SB_THUMBPOSITION, bar->sliderPosition())
                       : OnVScroll(SB_THUMBPOSITION, bar->sliderPosition());
        });
    }
}

CGraphWndBase::~CGraphWndBase() = default;

void CGraphWndBase::SetAxisFormats(const std::string& xFormat, const std::string& yFormat)
{
    m_strXFormat = xFormat;
    m_strYFormat = yFormat;
}

void CGraphWndBase::SetVisiblePoints(int n)
{
    m_nVisiblePoints = NormalizeVisiblePoints(n);
}

void CGraphWndBase::SetGridDivisions(int x, int y)
{
    m_nXDivisions = x;
    m_nYDivisions = y;
}

void CGraphWndBase::SetYRange(double min, double max)
{
    m_dYMin = min;
    m_dYMax = max;
}

void CGraphWndBase::SetYFullRange(double min, double max)
{
    m_dYFullMin = min;
    m_dYFullMax = max;
}

void CGraphWndBase::SetTotalPoints(int n)
{
    m_nTotalPoints = std::max(0, n);
    m_nFirstVisible = std::max(0, m_nTotalPoints - m_nVisiblePoints);
    m_nLastDrawn = m_nFirstVisible - 1;
    Redraw();
}

void CGraphWndBase::SetFirstVisible(int p)
{
    m_nFirstVisible = std::max(0, p);
    m_nLastDrawn = m_nFirstVisible - 1;
    Redraw();
}

void CGraphWndBase::GetYRange(double& min, double& max) const
{
    min = m_dYMin;
    max = m_dYMax;
}

CGraphScale CGraphWndBase::GetScale() const
{
    CGraphScale s;
    s.plot = m_layout.plot;
    s.first = m_nFirstVisible;
    s.visible = m_nVisiblePoints;
    s.total = m_nTotalPoints;
    s.yMin = m_dYMin;
    s.yMax = m_dYMax;
    s.yFullMin = m_dYFullMin;
    s.yFullMax = m_dYFullMax;
    s.xDivisions = m_nXDivisions;
    s.yDivisions = m_nYDivisions;
    s.Update();
    return s;
}

void CGraphWndBase::UpdateScrollBars()
{
    if (m_nTotalPoints == 0)
        return;
    SetBar(m_pHScrollBar, HScrollBarState(m_nFirstVisible, m_nVisiblePoints, m_nTotalPoints));
    SetBar(m_pVScrollBar, VScrollBarState({m_dYMin, m_dYMax}, {m_dYFullMin, m_dYFullMax}));
}

void CGraphWndBase::SetToolTip(const std::string& text, QPoint globalPoint)
{
    m_strToolTip = text;
    if (text.empty()) {
        if (m_bToolTipActive)
            QToolTip::hideText();
        m_bToolTipActive = false;
        return;
    }
    m_bToolTipActive = true;
    QToolTip::showText(globalPoint, QString::fromLatin1(text.c_str()), viewport());
}

void CGraphWndBase::SetZoomState(int first, int visible, double yMin, double yMax)
{
    m_nFirstVisible = std::max(0, first);
    m_nVisiblePoints = NormalizeVisiblePoints(visible);
    m_dYMin = yMin;
    m_dYMax = yMax;
}

void CGraphWndBase::ScrollYRange(int code, int pos)
{
    const CYRange r = VScrollRange(code, pos, {m_dYMin, m_dYMax}, {m_dYFullMin, m_dYFullMax});
    m_dYMin = r.min;
    m_dYMax = r.max;
    Redraw();
}

void CGraphWndBase::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The kept image covers all but a sliver of the view: only what lies beside it is filled.
    for (const QRect& beside : QRegion(viewport()->rect()) - QRegion(m_image.rect()))
        painter.fillRect(beside, m_crBackground);
    painter.drawImage(0, 0, m_image);
    if (m_bDragRectShown) {
        const QRect band = QRect(QPoint(m_ptDragStart.x, m_ptDragStart.y), QPoint(m_ptDragLast.x, m_ptDragLast.y)).normalized();
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.drawRect(band);
    }
}
