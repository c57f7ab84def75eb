#include "platform/framework/TitleTip.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

CTitleTip::CTitleTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    const QPalette palette = QApplication::palette();
    m_clrBk = palette.color(QPalette::Highlight);
    m_clrText = palette.color(QPalette::HighlightedText);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            hide();
    });
}

void CTitleTip::Create(QWidget* parent)
{
    m_pParentWnd = parent;
}

void CTitleTip::Show(const QRect& rectTitle, const QString& title, int xoffset)
{
    if (!m_pParentWnd || !m_pParentWnd->isVisible() || !QApplication::focusWidget())
        return;
    m_rectTitle = QRect(-xoffset, 0, rectTitle.width(), rectTitle.height());
    const QPoint screenTopLeft = m_pParentWnd->mapToGlobal(rectTitle.topLeft());
    setFont(m_pParentWnd->font());
    const int cx = QFontMetrics(font()).horizontalAdvance(title);
    if (cx <= rectTitle.width() - 2 * xoffset - 2)
        return;  // it fits
    m_strTitle = title;
    const int left = screenTopLeft.x() + xoffset - kOffset;
    setGeometry(left, screenTopLeft.y(), cx + 2 + 2 * kOffset, rectTitle.height());
    show();  // a tool-tip window: above the others, never activated
    update();
}

// The window system may still hand the pointer to the tip (it appears under it): what the mouse
// does there is the list's, in the list's coordinates.
void CTitleTip::Relay(QMouseEvent* event)
{
    if (!m_pParentWnd)
        return;
    const QPointF global = event->globalPosition();
    QMouseEvent relayed(event->type(), m_pParentWnd->mapFromGlobal(global), global, event->button(), event->buttons(),
                        event->modifiers());
    QApplication::sendEvent(m_pParentWnd, &relayed);
}

void CTitleTip::mouseMoveEvent(QMouseEvent* event) { Relay(event); }
void CTitleTip::mousePressEvent(QMouseEvent* event) { Relay(event); }
void CTitleTip::mouseReleaseEvent(QMouseEvent* event) { Relay(event); }
void CTitleTip::mouseDoubleClickEvent(QMouseEvent* event) { Relay(event); }

void CTitleTip::leaveEvent(QEvent*)
{
    // Off the tip and off the list too: the list hears the Leave it missed while the tip had
    // the pointer.
    if (!m_pParentWnd || m_pParentWnd->rect().contains(m_pParentWnd->mapFromGlobal(QCursor::pos())))
        return;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_pParentWnd, &leave);
}

bool CTitleTip::HasPointer() const
{
    return isVisible() && geometry().contains(QCursor::pos());
}

void CTitleTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_bOpaque ? m_clrBk : palette().color(QPalette::ToolTipBase));
    painter.setPen(m_bOpaque ? m_clrText : palette().color(QPalette::ToolTipText));
    painter.drawText(rect().adjusted(kOffset + 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_strTitle);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
