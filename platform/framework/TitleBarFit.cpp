#include "platform/framework/TitleBarFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace {

// The title bar's style (Fusion) shortens a caption that comes this close to the end of its room.
constexpr int kElisionReserve = 14;
// Any width wider than the buttons and the icon together: the room for the caption grows with the
// frame, so measuring at one width tells the room at every other.
constexpr int kProbeWidth = 1000;

QStyleOptionTitleBar TitleBarOption(const QMdiSubWindow& frame, int frameWidth)
{
    QStyleOptionTitleBar option;
    option.initFrom(&frame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = frame.windowFlags();
    option.titleBarState = frame.windowState() | Qt::WindowActive;
    option.state |= QStyle::State_Active;
    option.text = frame.windowTitle();
    option.icon = frame.windowIcon();
    option.fontMetrics = QFontMetrics(TitleBarFont());
    const int height = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &frame);
    option.rect = QRect(0, 0, frameWidth, height);
    return option;
}

} // namespace

QFont TitleBarFont()
{
    // Some styles draw the caption in bold: measured in bold, it fits whichever weight is drawn.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

int TitleBarLabelWidth(const QMdiSubWindow& frame, int frameWidth)
{
    const QStyleOptionTitleBar option = TitleBarOption(frame, frameWidth);
    return frame.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &frame).width();
}

int FrameWidthForTitle(const QMdiSubWindow& frame)
{
    const int caption = QFontMetrics(TitleBarFont()).horizontalAdvance(frame.windowTitle());
    const int besideCaption = kProbeWidth - TitleBarLabelWidth(frame, kProbeWidth);
    return besideCaption + caption + kElisionReserve;
}

int ViewWidthForTitle(const QMdiSubWindow& frame)
{
    const int border = frame.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &frame);
    return FrameWidthForTitle(frame) - 2 * border;
}
