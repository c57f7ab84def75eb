// The commands of CCapFrameWnd that act on the capture document: overlays, analyses, the cursor
// graph, the spacebar note, auto-scroll and the opening and closing of the capture's windows.
#include "desktop/CapFrameWnd.h"

#include "capture/CapDoc.h"
#include "desktop/AppCommandIds.h"
#include "desktop/CapColorLegendView.h"
#include "desktop/CapFormView.h"
#include "desktop/CapGraphView.h"
#include "desktop/MapsFormView.h"
#include "platform/docview/View.h"
#include "platform/framework/MDIFrameWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>

namespace {

constexpr int kShiftStep = 1;
constexpr int kShiftQuarterPage = 10; // the document turns it into a quarter of the visible width

} // namespace

CCapDoc* CCapFrameWnd::GetCapDoc() const
{
    return dynamic_cast<CCapDoc*>(GetActiveDocument());
}

void CCapFrameWnd::AddDocumentCommands()
{
    AddCommand(ID_OVERLAY_ADD, [this] { OnDocumentCommand(ID_OVERLAY_ADD); });
    AddUpdate(ID_OVERLAY_ADD, [this](CCmdUI& ui) {
        CCapDoc* doc = GetCapDoc();
        ui.Enable(doc && !IsCapturing() && doc->CanAddOverlay());
    });
    for (unsigned id : {ID_OVERLAY_SHIFT_LEFT, ID_OVERLAY_SHIFT_RIGHT, ID_OVERLAY_SHIFT_LEFT_PAGE,
                        ID_OVERLAY_SHIFT_RIGHT_PAGE, ID_CURSOR_NEXT_OVERLAY, ID_CURSOR_PREV_OVERLAY}) {
        AddCommand(id, [this, id] { OnDocumentCommand(id); });
        AddUpdate(id, [this](CCmdUI& ui) {
            CCapDoc* doc = GetCapDoc();
            ui.Enable(doc && doc->HasOverlays());
        });
    }
    AddCommand(ID_ANALYZE_DYNO, [this] { OnDocumentCommand(ID_ANALYZE_DYNO); });
    AddUpdate(ID_ANALYZE_DYNO, [this](CCmdUI& ui) {
        CCapDoc* doc = GetCapDoc();
        ui.Enable(doc && !IsCapturing() && GetActiveGraphView());
    });
    AddCommand(ID_SPACEBAR_NOTE, [this] {
        if (CCapDoc* doc = GetCapDoc())
            doc->AddSpacebarNote();
    });
}

CCapFrameWnd::SCaptureMenuFacts CCapFrameWnd::GetCaptureMenuFacts() const
{
    SCaptureMenuFacts facts;
    facts.capturing = IsCapturing();
    if (CCapDoc* doc = GetCapDoc()) {
        facts.followNewest = doc->m_bFollowNewest;
        facts.canAddOverlay = doc->CanAddOverlay();
        facts.hasOverlays = doc->HasOverlays();
    }
    return facts;
}

void CCapFrameWnd::OnDocumentCommand(unsigned command)
{
    CCapDoc* doc = GetCapDoc();
    if (!doc)
        return;
    switch (command) {
    case ID_OVERLAY_ADD: OnAddOverlay(); break;
    case ID_OVERLAY_SHIFT_LEFT: doc->ShiftLastOverlay(-kShiftStep, true); break;
    case ID_OVERLAY_SHIFT_RIGHT: doc->ShiftLastOverlay(kShiftStep, true); break;
    case ID_OVERLAY_SHIFT_LEFT_PAGE: doc->ShiftLastOverlay(-kShiftQuarterPage, true); break;
    case ID_OVERLAY_SHIFT_RIGHT_PAGE: doc->ShiftLastOverlay(kShiftQuarterPage, true); break;
    case ID_OVERLAY_ALIGN_DYNO: doc->AlignOverlays(); break;
    case ID_OVERLAY_REMOVE_LAST:
        doc->RemoveLastOverlay(true);
        if (doc->GetOverlayCount() == 0 && IsWindowOpen(kColorLegendWindowId))
            CloseWindow(kColorLegendWindowId);
        InvalidateLegend();
        break;
    case ID_ANALYZE_DRAG:
        doc->RunDragAnalysis();
        PostOpenWindow(kDragAnalysisWindowId);
        break;
    case ID_ANALYZE_DYNO: OnAnalyzeDynoPull(); break;
    case ID_CURSOR_NEXT_OVERLAY: doc->NextCursorGraph(); break;
    case ID_CURSOR_PREV_OVERLAY: doc->PrevCursorGraph(); break;
    default: break;
    }
}

void CCapFrameWnd::OnAddOverlay()
{
    CCapDoc* doc = GetCapDoc();
    if (!doc)
        return;
    CView* monitor = FindEngineMonitorView();
    doc->AddOverlay(true);
    // The legend opens with the first overlay.
    if (doc->GetOverlayCount() == 1 && !IsWindowOpen(kColorLegendWindowId) && monitor)
        PostOpenWindow(kColorLegendWindowId);
    InvalidateLegend();
}

void CCapFrameWnd::OnAnalyzeDynoPull()
{
    CCapDoc* doc = GetCapDoc();
    CCapGraphView* active = GetActiveGraphView();
    if (!doc || !active)
        return;
    // One dyno window per capture: the toolbar, which the capture menu's greying does not reach,
    // brings the open one forward and leaves its pull and results as they are.
    if (auto* open = qobject_cast<QMdiSubWindow*>(FrameOfWindow(kDynoAnalysisWindowId))) {
        if (open->isMinimized())
            open->showNormal();
        GetMainFrame().GetMdiClient()->setActiveSubWindow(open);
        return;
    }
    // The pull analysed is the time range visible in the active graph window.
    const int first = active->GetFirstVisible();
    const double start = active->TimeFromPoint(first);
    const double end = active->TimeFromPoint(first + active->GetVisiblePoints() - 1);
    doc->RunDynoAnalysis();
    doc->SetDynoTimes(start, end);
    PostOpenWindow(kDynoAnalysisWindowId);
}

void CCapFrameWnd::ToggleAutoScroll()
{
    CCapDoc* doc = GetCapDoc();
    if (!doc)
        return;
    doc->m_bFollowNewest = !doc->m_bFollowNewest;
    for (CCapGraphView* view : GetGraphViews()) {
        view->CScrollingGraphView::SetAutoScroll(doc->m_bFollowNewest);
        view->Refresh();
    }
}

CView* CCapFrameWnd::FindEngineMonitorView() const
{
    CDocument* doc = GetActiveDocument();
    if (!doc)
        return nullptr;
    for (CView* view : doc->GetViews())
        if (dynamic_cast<CCapFormView*>(view))
            return view;
    return nullptr;
}

void CCapFrameWnd::PostOpenWindow(int id)
{
    auto* monitor = dynamic_cast<CCapFormView*>(FindEngineMonitorView());
    if (!monitor)
        return;
    // Posted: the window opens after the current command has returned.
    QPointer<CCapFormView> target(monitor);
    QMetaObject::invokeMethod(
        monitor, [target, id] { if (target) target->OnOpenView(id); }, Qt::QueuedConnection);
}

void CCapFrameWnd::CloseWindow(int id)
{
    CDocument* doc = GetActiveDocument();
    if (!doc)
        return;
    for (CView* view : doc->GetViews())
        if (CFrameWnd* frame = view->GetParentFrame(); frame && frame->GetWindowId() == id) {
            frame->DestroyWindow();
            return;
        }
}

void CCapFrameWnd::InvalidateLegend()
{
    CDocument* doc = GetActiveDocument();
    if (!doc)
        return;
    for (CView* view : doc->GetViews())
        if (auto* legend = dynamic_cast<CCapColorLegendView*>(view)) {
            legend->UpdateLegend();
            return;
        }
}
