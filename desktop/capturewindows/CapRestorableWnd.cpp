/*
 * Ties a capture window to its saved settings and to the capture's state. PreCreateWindow must run
 * first, because it takes the window id under which ActivateFrame reads the status and OnDestroy
 * stores everything; with id -1 nothing is restored or saved. The command rules are registered
 * once, in the constructor, but query the active document each time they run. They reach the
 * capture through CaptureHooks, whose callbacks may be unset.
 */
#include "desktop/capturewindows/CapRestorableWnd.h"

#include "desktop/app/AppCommandIds.h"
#include "desktop/capturewindows/CaptureDocument.h"
#include "desktop/app/KorvaneWinApp.h"
#include "platform/docview/CommandIds.h"
#include "platform/docview/Document.h"
#include "platform/docview/View.h"

CCapRestorableWnd::CCapRestorableWnd(CDocTemplate& docTemplate, CMDIFrameWnd& mainFrame)
    : CMDIChildWnd(docTemplate, mainFrame)
{
    AddAvailabilityRules();
}

void CCapRestorableWnd::AddAvailabilityRules()
{
    AddUpdate(ID_SETTINGS_WIN, [](CCmdUI& ui) { ui.Enable(false); });
    // Not live: the application rules (it answers the command once the sheet exists).
    const auto disableWhileLive = [this](CCmdUI& ui) {
        // While live the command is ruled out here; otherwise the decision passes to the next
        // handler in the route.
        if (IsCapturing())
            ui.Enable(false);
        else
            ui.ContinueRouting();
    };
    AddUpdate(ID_SETTINGS_HEAD_UNIT, disableWhileLive);
    for (unsigned id : {ID_OBD_CLEAR_CODES, ID_OBD_INFORMATION, ID_OBD_STORED_CODES, ID_OBD_PENDING_CODES})
        AddUpdate(id, disableWhileLive);
    AddUpdate(ID_FILE_PRINT, [this](CCmdUI& ui) { EnableUnlessCapturing(ui); });
    AddUpdate(ID_FILE_PRINT_PREVIEW, [this](CCmdUI& ui) { EnableUnlessCapturing(ui); });
    // Save needs a document with unsaved changes and a capture that is not live.
    AddUpdate(ID_FILE_SAVE, [this](CCmdUI& ui) {
        CDocument* doc = GetActiveDocument();
        ui.Enable(doc && doc->IsModified() && !IsCapturing());
    });
    AddUpdate(ID_EXPORT_CAPTURE, [this](CCmdUI& ui) {
        ui.Enable(CaptureHooks().exportCsv && !IsCapturing());
    });
    AddUpdate(ID_PAUSE, [this](CCmdUI& ui) { ui.Enable(CaptureHooks().togglePause && IsCapturing()); });

    AddCommand(ID_EXPORT_CAPTURE, [this] {
        // The hook is tested again here, so the command does nothing without a document or an
        // exporter.
        if (CDocument* doc = GetActiveDocument(); doc && CaptureHooks().exportCsv)
            CaptureHooks().exportCsv(*doc);
    });
    AddCommand(ID_PAUSE, [this] {
        if (CDocument* doc = GetActiveDocument(); doc && CaptureHooks().togglePause)
            CaptureHooks().togglePause(*doc);
    });
}

// Without a document or the hook this is false, so the window counts as not live.
bool CCapRestorableWnd::IsCapturing() const
{
    CDocument* doc = GetActiveDocument();
    return doc && CaptureHooks().isCapturing && CaptureHooks().isCapturing(*doc);
}

void CCapRestorableWnd::EnableUnlessCapturing(CCmdUI& ui) const
{
    ui.Enable(!IsCapturing());
}

bool CCapRestorableWnd::PreCreateWindow(CCreateStruct& cs)
{
    CKorvaneWinApp* app = CKorvaneWinApp::Get();
    if (!app)
        return CMDIChildWnd::PreCreateWindow(cs);
    m_nWindowId = app->m_nCreatingWindowId;
    // These are read only if GetWindowRect succeeds; otherwise the default placement stands.
    int left, top, width, height;
    if (m_nWindowId != -1 && app->GetRememberWindowSettings()
        && app->GetWindowRect(m_nWindowId, left, top, width, height)) {
        cs.rect = QRect(left, top, width, height);
        cs.useDefault = false;
    }
    return CMDIChildWnd::PreCreateWindow(cs);
}

// Status 1 is minimised, 2 and 3 are maximised; any other value leaves the caller's show command
// as it is.
void CCapRestorableWnd::ActivateFrame(int showCommand)
{
    CKorvaneWinApp* app = CKorvaneWinApp::Get();
    const int status = app && m_nWindowId != -1 ? app->GetWindowStatus(m_nWindowId) : 0;
    if (status == 1)
        showCommand = SW_SHOWMINIMIZED;
    else if (status == 2 || status == 3)
        showCommand = SW_SHOWMAXIMIZED; // maximised when it last closed: shown maximised again
    CMDIChildWnd::ActivateFrame(showCommand);
}

std::string CCapRestorableWnd::MakeCaption(const std::string& prefix, const std::string& docTitle)
{
    // Only the extension is cut: a ":" is a legal character of a file name here.
    return prefix + " - " + docTitle.substr(0, docTitle.find(".kcd"));
}

void CCapRestorableWnd::OnUpdateFrameTitle(bool)
{
    CDocument* doc = GetActiveDocument();
    if (doc)
        SetCaption(MakeCaption(m_strTitlePrefix, doc->GetTitle()));
}

void CCapRestorableWnd::OnDestroy()
{
    CKorvaneWinApp* app = CKorvaneWinApp::Get();
    if (!app || m_nWindowId == -1 || !app->GetRememberWindowSettings())
        return;
    // The normal rectangle, not the current one, so a maximised window keeps the size it returns
    // to.
    const QRect normal = GetNormalRect();
    if (normal.isValid())
        app->SetWindowRect(m_nWindowId, normal.left(), normal.top(), normal.width(), normal.height());
    // A window minimised from maximised comes back minimised: minimised wins.
    app->SetWindowStatus(m_nWindowId, IsIconic() ? 1 : (IsZoomed() ? 2 : 0));
    // The cast gives null for views without a value range, and their windows save none.
    if (auto* view = dynamic_cast<IValueRangeView*>(GetActiveView())) {
        double min = 0, max = 0;
        view->GetYRange(min, max);
        app->SetWindowYRange(m_nWindowId, min, max);
    }
}
