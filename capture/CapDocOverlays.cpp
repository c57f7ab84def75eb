// CCapDoc's overlay chain and the document side of the capture commands: adding, shifting,
// aligning and removing overlays, the analyses over the chain, the current graph, the spacebar
// note and the refreshing of the capture's windows.
#include "capture/CapDoc.h"

#include "capture/CLocaleFormat.h"
#include "capture/CapOverlayUi.h"
#include "capture/CaptureStream.h"
#include "capture/ScrollingGraphView.h"
#include "platform/docview/FrameWnd.h"
#include "platform/docview/View.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kFirstGraphWindow = 2;
constexpr int kLastGraphWindow = 20;
// The RPM the automatic alignment looks for.
constexpr int kAlignRpm = 6000;
// ShiftLastOverlay's n of +-10 stands for a quarter of the visible width.
constexpr int kQuarterPageShift = 10;

bool IsGraphWindow(int id) { return id >= kFirstGraphWindow && id <= kLastGraphWindow; }

} // namespace

// Overlays ---------------------------------------------------------------------------------------

bool CCapDoc::AddOverlay(bool top)
{
    if (m_pNextOverlay) {
        const bool added = m_pNextOverlay->AddOverlay(false);
        if (added && top) {
            AddGraph();
            UpdateGraphWindows();
        }
        return added;
    }
    ICapOverlayUi& ui = GetCapOverlayUi();
    const std::optional<std::string> path = ui.AskOverlayPath();
    if (!path || path->empty())
        return false;
    // The whole file is read before anything changes: a file that fails adds nothing.
    auto overlay = std::make_unique<CCapDoc>();
    std::string error;
    if (!LoadCaptureFile(*path, overlay->m_nFileFormat, overlay->m_aDataPoints, overlay->m_notes,
                         overlay->m_mainUnit, error)) {
        ui.ReportError(error);
        return false;
    }
    overlay->SetPathName(*path, true); // also sets the title to the file's name
    m_pNextOverlay = std::move(overlay);
    if (top) {
        AddGraph();
        UpdateGraphWindows();
    }
    return true;
}

void CCapDoc::RemoveLastOverlay(bool top)
{
    if (!m_pNextOverlay)
        return;
    if (m_pNextOverlay->m_pNextOverlay) {
        m_pNextOverlay->RemoveLastOverlay(false);
    } else {
        // Its answer does not keep the overlay: the user only gets the chance to save its notes.
        m_pNextOverlay->SaveModified();
        m_pNextOverlay.reset();
    }
    if (top) {
        RemoveGraph();
        UpdateGraphWindows();
        UpdateAllWindows();
    }
}

void CCapDoc::ShiftLastOverlay(int n, bool top)
{
    if (top) {
        if (!m_pNextOverlay)
            return;
        if (n == kQuarterPageShift || n == -kQuarterPageShift)
            for (CView* view : GetViews())
                if (auto* graph = dynamic_cast<IScrollingGraphView*>(view); graph && IsGraphWindow(GetViewWindowId(*view))) {
                    const int quarter = graph->GetVisiblePoints() / 4;
                    n = n > 0 ? quarter : -quarter;
                    break;
                }
    }
    if (m_pNextOverlay)
        m_pNextOverlay->ShiftLastOverlay(n, false);
    else {
        // A quarter page of a window of a long plot time is a quarter of an int: the shifts
        // added up are held to an int.
        m_nSampleShift =
            static_cast<int>(std::clamp<std::int64_t>(std::int64_t{m_nSampleShift} + n, INT32_MIN, INT32_MAX));
    }
    if (top)
        UpdateGraphWindows();
}

int CCapDoc::FindAlignIndex(const CCapDoc* doc)
{
    if (!doc)
        return -1;
    const auto& points = doc->m_aDataPoints;
    const auto it = std::find_if(points.begin(), points.end(),
                                 [](const CDataPoint& p) { return p.m_wRpm >= kAlignRpm; });
    return it == points.end() ? -1 : static_cast<int>(it - points.begin());
}

bool CCapDoc::AlignOverlays()
{
    if (!m_pNextOverlay)
        return false;
    const int i0 = FindAlignIndex(this);
    if (i0 == -1) {
        GetCapOverlayUi().ShowMessage("Couldn't find alignment location on first plot.");
        return false;
    }
    bool all = true;
    for (CCapDoc* overlay = m_pNextOverlay.get(); overlay; overlay = overlay->m_pNextOverlay.get()) {
        const int i = FindAlignIndex(overlay);
        if (i == -1)
            all = false;
        else
            overlay->m_nSampleShift = i0 - i;
    }
    UpdateGraphWindows();
    if (!all)
        GetCapOverlayUi().ShowMessage("Couldn't align all of the overlays.");
    return all;
}

CCapDoc* CCapDoc::GetGraphDoc(int graph)
{
    CCapDoc* doc = graph >= 0 ? this : nullptr;
    for (int g = 0; doc && g < graph; ++g)
        doc = doc->m_pNextOverlay.get();
    return doc;
}

std::string CCapDoc::GetOverlayTitle(int graph)
{
    const CCapDoc* doc = GetGraphDoc(graph);
    if (!doc)
        return {};
    const std::string& title = doc->GetTitle();
    return title.substr(0, title.find(".kcd"));
}

// Windows ----------------------------------------------------------------------------------------

void CCapDoc::UpdateGraphWindows()
{
    const auto views = GetViews();
    for (CView* view : views)
        if (IsGraphWindow(GetViewWindowId(*view)))
            if (auto* graph = dynamic_cast<IScrollingGraphView*>(view))
                graph->Refresh();
}

void CCapDoc::UpdateAllWindows()
{
    const auto views = GetViews(); // an update may open or close windows
    for (CView* view : views) {
        const int id = GetViewWindowId(*view);
        if (IsGraphWindow(id)) {
            if (auto* graph = dynamic_cast<IScrollingGraphView*>(view))
                graph->ShowCursor();
        } else if (id == kEngineMonitorWindowId || id == kFuelMapsWindowId || id == kTimingMapsWindowId
                   || id == kNotesWindowId || id == kColorLegendWindowId) {
            view->OnUpdate(nullptr, 0, nullptr);
        }
    }
}

void CCapDoc::UpdateNotesWindow()
{
    if (CView* notes = FindView(kNotesWindowId))
        notes->OnUpdate(nullptr, 0, nullptr);
}

// Analyses ---------------------------------------------------------------------------------------

void CCapDoc::RunDragAnalysis()
{
    m_dragAnalysis.SetData(m_aDataPoints, m_nSampleShift);
}

void CCapDoc::SetDragAnalysisNotes(const std::string (&names)[5], const std::string (&values)[5])
{
    m_notes.SetDragAnalysisNotes(names, values);
    SetModifiedFlag(true);
    UpdateNotesWindow();
}

void CCapDoc::RunDynoAnalysis()
{
    for (CCapDoc* doc = this; doc; doc = doc->m_pNextOverlay.get())
        doc->m_dynoAnalysis.SetData(doc->m_aDataPoints, doc->m_nSampleShift);
}

void CCapDoc::SetDynoTyre(int aspectRatio, int width, int rimDiameter)
{
    for (CCapDoc* doc = this; doc; doc = doc->m_pNextOverlay.get()) {
        doc->m_dynoAnalysis.m_nTireRatio = aspectRatio;
        doc->m_dynoAnalysis.m_nTireWidth = width;
        doc->m_dynoAnalysis.m_nWheelSize = rimDiameter;
    }
}

void CCapDoc::SetDynoGearAndLoss(double overallRatio, int lossPercent)
{
    for (CCapDoc* doc = this; doc; doc = doc->m_pNextOverlay.get()) {
        doc->m_dynoAnalysis.m_dGearRatio = overallRatio;
        doc->m_dynoAnalysis.m_nTrannyLoss = lossPercent;
    }
}

void CCapDoc::SetDynoWeight(int pounds)
{
    for (CCapDoc* doc = this; doc; doc = doc->m_pNextOverlay.get())
        doc->m_dynoAnalysis.m_nVehicleWeight = pounds;
}

void CCapDoc::SetDynoTimes(double start, double end)
{
    for (CCapDoc* doc = this; doc; doc = doc->m_pNextOverlay.get())
        doc->m_dynoAnalysis.SetTimes(start, end);
}

void CCapDoc::SetDynoSmoothing(int width)
{
    // Unsigned, so a negative width counts as too wide.
    const unsigned w = static_cast<unsigned>(width);
    const int clamped = w < 2 ? 2 : (w > 100 ? 100 : width);
    for (CCapDoc* doc = this; doc; doc = doc->m_pNextOverlay.get())
        doc->m_dynoAnalysis.m_nRpmSmoothing = clamped;
}

void CCapDoc::CalculateDyno()
{
    for (CCapDoc* doc = this; doc; doc = doc->m_pNextOverlay.get())
        doc->m_dynoAnalysis.Calculate();
}

void CCapDoc::GetDynoTimes(double* start, double* end) const
{
    if (start)
        *start = m_dynoAnalysis.m_dStartTime;
    if (end)
        *end = m_dynoAnalysis.m_dEndTime;
}

int CCapDoc::GetDynoAdjustment(int graph)
{
    const CCapDoc* doc = GetGraphDoc(graph);
    return doc ? doc->m_dynoAnalysis.m_nAdjustment : 0;
}

void CCapDoc::SetDynoAdjustment(int graph, int percent)
{
    if (CCapDoc* doc = GetGraphDoc(graph))
        doc->m_dynoAnalysis.m_nAdjustment = percent;
}

double CCapDoc::GetDynoMaxHp(int series)
{
    const CCapDoc* doc = series >= 0 ? GetGraphDoc(series / 2) : nullptr;
    return doc ? doc->m_dynoAnalysis.GetMaxHp() : 0.0;
}

double CCapDoc::GetDynoMaxTorque(int series)
{
    const CCapDoc* doc = series >= 0 ? GetGraphDoc(series / 2) : nullptr;
    return doc ? doc->m_dynoAnalysis.GetMaxTorque() : 0.0;
}

// Capture commands -------------------------------------------------------------------------------

void CCapDoc::NextCursorGraph()
{
    NextGraph();
    UpdateAllWindows();
}

void CCapDoc::PrevCursorGraph()
{
    PrevGraph();
    UpdateAllWindows();
}

void CCapDoc::AddSpacebarNote()
{
    if (!m_bCapturing)
        return;
    const CDataPoint& newest = GetLastDataPoint(0);
    m_notes.AddNote("Spacebar hit at", FormatCLocale("%.2f secs", newest.m_fTime));
    SetModifiedFlag(true);
    UpdateNotesWindow();
}

// Current graph ----------------------------------------------------------------------------------

CCapDoc* CCapDoc::GetCurrentGraphDoc()
{
    CCapDoc* doc = GetGraphDoc(GetCurrentGraph());
    return doc ? doc : this;
}

int CCapDoc::GetFuelMapCell(int i)
{
    const CMainUnit& unit = GetCurrentGraphDoc()->m_mainUnit;
    return i >= 0 && static_cast<std::size_t>(i) < unit.m_wFuelMap.size() ? unit.m_wFuelMap[static_cast<std::size_t>(i)] : 0;
}

int CCapDoc::GetTimingMapCell(int i)
{
    const CMainUnit& unit = GetCurrentGraphDoc()->m_mainUnit;
    return i >= 0 && static_cast<std::size_t>(i) < unit.m_wTimingMap.size() ? unit.m_wTimingMap[static_cast<std::size_t>(i)] : 0;
}

int CCapDoc::GetFuelMapCellCount() { return static_cast<int>(GetCurrentGraphDoc()->m_mainUnit.m_nFuelMapSize); }
int CCapDoc::GetTimingMapCellCount() { return static_cast<int>(GetCurrentGraphDoc()->m_mainUnit.m_nTimingMapSize); }
int CCapDoc::GetMapRpmStep() { return static_cast<int>(GetCurrentGraphDoc()->m_mainUnit.m_nRpmStep); }
int CCapDoc::GetMapRowCount() { return static_cast<int>(GetCurrentGraphDoc()->m_mainUnit.m_nRpmRows); }

CView* CCapDoc::IsAnyGraphWindowShown() const
{
    for (CView* view : GetViews())
        if (IsGraphWindow(GetViewWindowId(*view)))
            if (const CFrameWnd* frame = view->GetParentFrame(); frame && !frame->IsIconic())
                return view;
    return nullptr;
}
