#include "desktop/app/MainFrame.h"

#include "desktop/app/AppCommandIds.h"
#include "platform/docview/CommandIds.h"

#include <QToolBar>

int CMainFrame::OnCreate()
{
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;
    m_pToolBar = CreateToolBar(IDR_MAINFRAME);
    if (!m_pToolBar)
        return -1;
    m_pStatusBar = CreateStatusBar({ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL});
    if (!m_pStatusBar)
        return -1;
    return 0;
}
