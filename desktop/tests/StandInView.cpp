#include "desktop/tests/StandInView.h"

#include "platform/docview/FrameWnd.h"

CStandInView::CStandInView()
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(200, 120);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void CStandInView::OnInitialUpdate()
{
    CFrameWnd* frame = GetParentFrame();
    setText(frame ? QStringLiteral("Window %1").arg(frame->GetWindowId()) : QString());
}
