#include "desktop/CapFrameWnd.h"

#include "desktop/AppCommandIds.h"
#include "desktop/CapGraphView.h"
#include "desktop/CaptureArrange.h"
#include "desktop/KorvaneWinApp.h"
#include "desktop/WindowListDlg.h"
#include "desktop/graphview/ZoomDlg.h"
#include "platform/docview/CommandIds.h"
#include "platform/docview/Document.h"
#include "platform/docview/View.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/UiHook.h"

#include <QMdiArea>

#include <algorithm>

namespace {

constexpr int kFirstGraphWindow = 2;
constexpr int kLastGraphWindow = 20;

} // namespace

CCapFrameWnd::CCapFrameWnd(CDocTemplate& docTemplate, CMDIFrameWnd& mainFrame)
    : CCapRestorableWnd(docTemplate, mainFrame)
{
    AddGraphCommands();
    AddDocumentCommands();
}

void CCapFrameWnd::AddGraphCommands()
{
    for (unsigned id : {ID_ZOOM_X_IN, ID_ZOOM_X_OUT, ID_ZOOM_X_FULL})
        AddCommand(id, [this, id] {
            SaveZoomOnAllGraphs();
            ApplyXZoomToAllGraphs(id);
        });
    for (unsigned id : {ID_ZOOM_Y_IN, ID_ZOOM_Y_OUT, ID_ZOOM_Y_FULL})
        AddCommand(id, [this, id] {
            SaveZoomOnAllGraphs();
            ApplyYZoom(id);
        });
    AddCommand(ID_EDIT_UNDO, [this] { UndoZoomOnAllGraphs(); });
    AddCommand(ID_REFRESH, [this] { RedrawAllGraphs(); });
    const std::pair<unsigned, int> scrolls[] = {{ID_SCROLL_LEFT, 0}, {ID_SCROLL_RIGHT, 1}, {ID_SCROLL_PAGE_LEFT, 2},
                                                {ID_SCROLL_PAGE_RIGHT, 3}, {ID_SCROLL_HOME, 6}, {ID_SCROLL_END, 7}};
    for (const auto& [id, code] : scrolls)
        AddCommand(id, [this, code = code] { ScrollAllGraphs(code); });
    AddCommand(ID_WINDOW_LIST, [this] { ShowWindowList(); });
}

// ---- graph views ----------------------------------------------------------------------------

std::vector<CCapGraphView*> CCapFrameWnd::GetGraphViews() const
{
    std::vector<CCapGraphView*> views;
    if (CDocument* doc = GetActiveDocument())
        for (CView* view : doc->GetViews())
            if (auto* graph = dynamic_cast<CCapGraphView*>(view))
                views.push_back(graph);
    return views;
}

CCapGraphView* CCapFrameWnd::GetActiveGraphView() const
{
    return dynamic_cast<CCapGraphView*>(GetActiveView());
}

void CCapFrameWnd::SaveZoomOnAllGraphs()
{
    for (CCapGraphView* view : GetGraphViews())
        view->PushZoom();
}

void CCapFrameWnd::SetXIndexRangeOnAllGraphs(int first, int last)
{
    for (CCapGraphView* view : GetGraphViews()) {
        view->SetFirstVisible(first);
        view->SetVisiblePoints(last - first);
        view->Refresh();
    }
}

void CCapFrameWnd::SetXRangeOnAllGraphs(double from, double to)
{
    CCapGraphView* active = GetActiveGraphView();
    if (!active)
        return;
    SetXIndexRangeOnAllGraphs(active->PointFromTime(from), active->PointFromTime(to));
}

void CCapFrameWnd::SetYRange(double min, double max)
{
    if (CCapGraphView* active = GetActiveGraphView())
        active->CScrollingGraphView::SetYRange(min, max);
}

void CCapFrameWnd::ApplyXZoomToAllGraphs(unsigned command)
{
    for (CCapGraphView* view : GetGraphViews())
        view->Zoom(command);
}

void CCapFrameWnd::ApplyYZoom(unsigned command)
{
    if (CCapGraphView* active = GetActiveGraphView())
        active->Zoom(command);
}

bool CCapFrameWnd::CanUndoZoomOnAllGraphs() const
{
    const std::vector<CCapGraphView*> views = GetGraphViews();
    if (views.empty())
        return false;
    for (CCapGraphView* view : views)
        if (!view->CanUndoZoom())
            return false;
    return true;
}

void CCapFrameWnd::UndoZoomOnAllGraphs()
{
    if (!CanUndoZoomOnAllGraphs())
        return;
    for (CCapGraphView* view : GetGraphViews())
        view->UndoZoom();
}

void CCapFrameWnd::RedrawAllGraphs()
{
    for (CCapGraphView* view : GetGraphViews())
        view->Refresh();
}

void CCapFrameWnd::ScrollAllGraphs(int code)
{
    for (CCapGraphView* view : GetGraphViews())
        view->ScrollBy(code);
}

void CCapFrameWnd::OnZoomSpecific(unsigned command)
{
    CCapGraphView* active = GetActiveGraphView();
    if (!active)
        return;
    const int first = active->GetFirstVisible();
    const int n = active->GetVisiblePoints();
    double yFrom = 0, yTo = 0, yMin = 0, yMax = 0;
    active->CScrollingGraphView::GetYRange(yFrom, yTo);
    active->GetYFullRange(yMin, yMax);
    CZoomDlg dialog(this);
    const int total = active->GetTotalPoints();
    // Without samples the last time would lie before the first and refuse every entry.
    dialog.SetXRange(active->TimeFromPoint(first), active->TimeFromPoint(first + n - 1), 0.0,
                     active->TimeFromPoint(std::max(0, total - 1)));
    dialog.SetYRange(yFrom, yTo, yMin, yMax);
    dialog.SetFocusOnY(command == ID_ZOOM_X_SPECIFIC ? 0 : 1);
    if (CUiHook::ExecDialog(dialog) != QDialog::Accepted)
        return;
    double xFrom = 0, xTo = 0;
    dialog.GetXRange(xFrom, xTo);
    dialog.GetYRange(yFrom, yTo);
    SaveZoomOnAllGraphs();
    SetYRange(yFrom, yTo);
    if (total > 0)
        SetXRangeOnAllGraphs(xFrom, xTo);
    else
        active->Refresh();  // no samples, no X range to show
}

// ---- windows of the capture -----------------------------------------------------------------

QWidget* CCapFrameWnd::FrameOfWindow(int id) const
{
    CDocument* doc = GetActiveDocument();
    if (!doc)
        return nullptr;
    for (CView* view : doc->GetViews())
        if (CFrameWnd* frame = view->GetParentFrame(); frame && frame->GetWindowId() == id)
            return dynamic_cast<QWidget*>(frame);
    return nullptr;
}

bool CCapFrameWnd::IsWindowOpen(int id) const
{
    return FrameOfWindow(id) != nullptr;
}

bool CCapFrameWnd::IsWindowShown(int id) const
{
    QWidget* frame = FrameOfWindow(id);
    return frame && !frame->isMinimized();
}

void CCapFrameWnd::ShowWindowList()
{
    CWindowListDlg dialog(GetMainFrame());
    CUiHook::ExecDialog(dialog);
}

// ---- auto-arrange ---------------------------------------------------------------------------

void CCapFrameWnd::AutoArrange()
{
    QMdiArea* client = GetMainFrame().GetMdiClient();
    // The form windows take the size of their form first.
    for (int id : {0, 21, 22})
        if (QWidget* frame = FrameOfWindow(id); frame && !frame->isMinimized())
            frame->resize(frame->sizeHint());

    const auto sizeOf = [this](int id) -> std::optional<SArrangeSize> {
        if (!IsWindowShown(id))
            return std::nullopt;
        const QSize size = FrameOfWindow(id)->size();
        return SArrangeSize{size.width(), size.height()};
    };
    SArrangeInput in;
    // The scroll bars are not counted: the arrangement fills the whole client.
    const QRect area = client->contentsRect();
    in.client = {area.width(), area.height()};
    in.monitor = sizeOf(0);
    in.fuelMaps = sizeOf(21);
    in.timingMaps = sizeOf(22);
    in.notesShown = IsWindowShown(23);
    for (int id = kFirstGraphWindow; id <= kLastGraphWindow; ++id)
        if (IsWindowShown(id))
            in.graphs.push_back(id);

    for (const SArrangePlacement& p : ArrangeCaptureWindows(in)) {
        QWidget* frame = FrameOfWindow(p.windowId);
        if (!frame)
            continue;
        if (p.size)
            frame->setGeometry(p.x, p.y, p.size->width, p.size->height);
        else
            frame->move(p.x, p.y);
        frame->show();
    }
}
