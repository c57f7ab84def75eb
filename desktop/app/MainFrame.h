#pragma once
// The main window: the MDI frame with the toolbar (resource 2) and the status bar with the
// message pane and the CAP, NUM and SCRL indicators. Menus, keys, toolbar and prompts come from
// the resource tables (KorvaneResources.h).
#include "platform/framework/MDIFrameWnd.h"

class CMainFrame : public CMDIFrameWnd {
    Q_OBJECT
public:
    CMainFrame() = default;
    ~CMainFrame() override = default;

    // -1 when the toolbar or the status bar cannot be made: the program then ends.
    int OnCreate() override;

    QStatusBar* m_pStatusBar = nullptr;
    QToolBar* m_pToolBar = nullptr;
};
