#include "desktop/capturewindows/LiveCapDummyView.h"

#include "headunit/LiveCapDoc.h"
#include "platform/docview/FrameWnd.h"

#include <QTimerEvent>

void CLiveCapDummyView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_timer.start(kTimerMs, this);
    HideFrame();
}

void CLiveCapDummyView::OnTimer()
{
    auto* doc = dynamic_cast<CLiveCapDoc*>(GetDocument());
    if (!doc || !doc->IsCapturing()) {
        m_timer.stop();
        return;
    }
    doc->OnLinkTick();
    if (!doc->IsCapturing())
        m_timer.stop();
}

void CLiveCapDummyView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        OnTimer();
    else
        QWidget::timerEvent(event);
}

void CLiveCapDummyView::paintEvent(QPaintEvent*)
{
    HideFrame(); // shown by someone anyway: hide again
}

void CLiveCapDummyView::HideFrame()
{
    if (auto* frame = dynamic_cast<QWidget*>(GetParentFrame()); frame && frame->isVisible())
        frame->hide();
}
