#include "capture/CapDoc.h"

#include "capture/Archive.h"
#include "capture/CapDocUi.h"
#include "capture/CaptureStream.h"
#include "capture/ChannelTable.h"
#include "capture/CsvWriter.h"
#include "capture/SampleTime.h"
#include "capture/ScrollingGraphView.h"
#include "capture/SettingsProvider.h"
#include "platform/docview/DocTemplate.h"
#include "platform/docview/FrameWnd.h"
#include "platform/docview/View.h"
#include "platform/docview/WindowHost.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CCapDoc::CCapDoc()
{
    m_notes.Copy(GetSettingsProvider().GetDefaultNotes());
    m_notes.StampDateTime();
}

CCapDoc::~CCapDoc()
{
    m_pNextOverlay.reset(); // the chain goes first, then the members
}

const CDataPoint& CCapDoc::ZeroDataPoint()
{
    static const CDataPoint zero;
    return zero;
}

void CCapDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreCaptureStream(ar, m_nFileFormat, m_aDataPoints, m_notes, m_mainUnit);
    else
        LoadCaptureStream(ar, m_nFileFormat, m_aDataPoints, m_notes, m_mainUnit);
}

bool CCapDoc::ReadFile(const std::string& path)
{
    std::string error;
    if (!LoadCaptureFile(path, m_nFileFormat, m_aDataPoints, m_notes, m_mainUnit, error)) {
        // The reader's detail means little to a user until it is said what went wrong. The
        // look is taken without blocking: a named pipe must not hold the program up here either.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            SetFailureReason(std::string(kUnreadableFile) + " " + std::strerror(errno) + ".");
            return false;
        }
        struct stat info {};
        const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        ::close(fd);
        // Anything but a regular file the reader has already refused in words.
        SetFailureReason(regular ? std::string(kNotACapture) + "\n" + error : error);
        return false;
    }
    return true;
}

bool CCapDoc::WriteFile(const std::string& path)
{
    std::string error;
    if (!SaveCaptureFile(path, m_nFileFormat, m_aDataPoints, m_notes, m_mainUnit, error)) {
        SetFailureReason(error);
        return false;
    }
    return true;
}

bool CCapDoc::OnNewDocument()
{
    return CScrollingGraphDoc::OnNewDocument();
}

void CCapDoc::OnCloseDocument()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    // The windows open now are the ones the next capture reopens when active views are remembered.
    ISettingsProvider& settings = GetSettingsProvider();
    for (int id = kFirstGraphWindowId; id <= kNotesWindowId; ++id)
        if (IsWindowOpen(id))
            settings.SetWindowRestore(id, true);
    CScrollingGraphDoc::OnCloseDocument(); // may delete this document
}

// Samples ---------------------------------------------------------------------------------------

const CDataPoint& CCapDoc::GetLastDataPoint(int graph) const
{
    if (graph < 0)
        return ZeroDataPoint();
    if (graph > 0)
        return m_pNextOverlay ? m_pNextOverlay->GetLastDataPoint(graph - 1) : ZeroDataPoint();
    return m_aDataPoints.empty() ? ZeroDataPoint() : m_aDataPoints.back();
}

const CDataPoint& CCapDoc::GetDataPoint(int graph, int x) const
{
    if (graph < 0)
        return ZeroDataPoint();
    if (graph > 0)
        return m_pNextOverlay ? m_pNextOverlay->GetDataPoint(graph - 1, x) : ZeroDataPoint();
    const long long i = static_cast<long long>(x) - m_nSampleShift;
    if (i < 0 || i >= static_cast<long long>(m_aDataPoints.size()))
        return ZeroDataPoint();
    return m_aDataPoints[static_cast<std::size_t>(i)];
}

const CDataPoint& CCapDoc::GetCursorDataPoint(int graph) const
{
    if (m_bFollowNewest || m_nCursor == -1)
        return GetLastDataPoint(graph);
    return GetDataPoint(graph, m_nCursor);
}

namespace {
// The value of channels 2 to 17 in a sample: fields of the sample alone.
CChannelSummary::ValueOf SampleValueOf(int channel)
{
    switch (channel) {
    case 2: return [](const CDataPoint& p) -> double { return p.m_wRpm; };
    case 3: return [](const CDataPoint& p) -> double { return p.m_fTps; };
    case 4: return [](const CDataPoint& p) -> double { return p.m_wSpeed; };
    case 5: return [](const CDataPoint& p) -> double { return p.m_fO2Front; };
    case 6: return [](const CDataPoint& p) -> double { return p.m_fO2Rear; };
    case 7: return [](const CDataPoint& p) -> double { return p.m_wMasFreqIn; };
    case 8: return [](const CDataPoint& p) -> double { return p.m_wMasFreqOut; };
    case 9: return [](const CDataPoint& p) -> double { return p.m_nFuelAdjust; };
    case 10: return [](const CDataPoint& p) -> double { return p.m_nTiming; };
    case 11: return [](const CDataPoint& p) -> double { return p.m_nTimingAdjust; };
    case 12: return [](const CDataPoint& p) -> double { return p.m_fBoost; };
    case 13: return [](const CDataPoint& p) -> double { return p.m_fInjPulseWidth; };
    case 14: return [](const CDataPoint& p) -> double { return p.m_wInjDutyCycle; };
    case 15: return [](const CDataPoint& p) -> double { return p.m_nAirTemp; };
    case 16: return [](const CDataPoint& p) -> double { return p.m_nCoolantTemp; };
    case 17: return [](const CDataPoint& p) -> double { return p.m_fKnock; };
    default: return nullptr;
    }
}
} // namespace

double CCapDoc::GetValue(int channel, int graph, int point)
{
    if (channel == -1)
        return 0.0;
    if (channel == kDynoChannel) {
        // Graph numbers count dyno series here, two per capture: horsepower, then torque.
        if (graph < 0)
            return 0.0;
        if (graph < 2)
            return m_dynoAnalysis.GetValue(kDynoChannel, graph, point);
        return m_pNextOverlay ? m_pNextOverlay->GetValue(kDynoChannel, graph - 2, point) : 0.0;
    }
    const CDataPoint& p = GetDataPoint(graph, point);
    if (const CChannelSummary::ValueOf valueOf = SampleValueOf(channel))
        return valueOf(p);
    switch (channel) {
    case 18: return p.GetSpare0Value();
    case 19: return p.GetSpare1Value();
    case 20: return p.GetSpare2Value();
    default: return 0.0;
    }
}

std::int64_t CCapDoc::GetDataEnd(int graph) const
{
    if (graph < 0)
        return 0;
    if (graph > 0)
        return m_pNextOverlay ? m_pNextOverlay->GetDataEnd(graph - 1) : 0;
    return std::max<std::int64_t>(0, std::int64_t{m_nSampleShift} + static_cast<std::int64_t>(m_aDataPoints.size()));
}

bool CCapDoc::GetValueExtremes(int channel, int graph, std::int64_t from, std::int64_t to, SValueExtremes& extremes)
{
    if (graph < 0)
        return false;
    if (graph > 0)
        return m_pNextOverlay && m_pNextOverlay->GetValueExtremes(channel, graph - 1, from, to, extremes);
    const CChannelSummary::ValueOf valueOf = channel <= kLastSummarisedChannel ? SampleValueOf(channel) : nullptr;
    const std::int64_t first = from - m_nSampleShift, end = to - m_nSampleShift;
    if (!valueOf || first < 0 || end > static_cast<std::int64_t>(m_aDataPoints.size()) || first >= end)
        return false;
    std::unique_ptr<CChannelSummary>& summary = m_apChannelSummaries[static_cast<std::size_t>(channel)];
    if (!summary)
        summary = std::make_unique<CChannelSummary>(valueOf);
    if (!summary->Extremes(m_aDataPoints, static_cast<std::size_t>(first), static_cast<std::size_t>(end), extremes))
        return false;
    extremes.lowestAt += m_nSampleShift;
    extremes.highestAt += m_nSampleShift;
    return true;
}

// Views by window id ----------------------------------------------------------------------------

int CCapDoc::GetViewWindowId(const CView& view)
{
    const CFrameWnd* frame = view.GetParentFrame();
    return frame ? frame->GetWindowId() : -1;
}

CFrameWnd* CCapDoc::GetNextViewAndId(std::size_t& position, CView** view, int* id) const
{
    const auto& views = GetViews();
    CView* next = position < views.size() ? views[position++] : nullptr;
    if (view)
        *view = next;
    if (id)
        *id = next ? GetViewWindowId(*next) : -1;
    return next ? next->GetParentFrame() : nullptr;
}

CView* CCapDoc::FindView(int id) const
{
    for (CView* view : GetViews())
        if (GetViewWindowId(*view) == id)
            return view;
    return nullptr;
}

void CCapDoc::CloseWindow(int id)
{
    if (CView* view = FindView(id))
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->DestroyWindow();
}

// Notifications ---------------------------------------------------------------------------------

void CCapDoc::SyncCursor(int point)
{
    m_nCursor = point;
    if (m_bFollowNewest)
        return;
    const auto views = GetViews(); // an update may open or close windows
    for (CView* view : views) {
        const int id = GetViewWindowId(*view);
        if (id == kEngineMonitorWindowId || id == kFuelMapsWindowId || id == kTimingMapsWindowId)
            view->OnUpdate(nullptr, 0, nullptr);
        else if (IsGraphWindowId(id))
            if (auto* graph = dynamic_cast<IScrollingGraphView*>(view))
                graph->SetCursorPoint(point);
    }
}

void CCapDoc::SyncHScroll(unsigned int scrollCode, unsigned int position, CView* sender)
{
    const auto views = GetViews();
    for (CView* view : views)
        if (view != sender && IsGraphWindowId(GetViewWindowId(*view)))
            if (auto* graph = dynamic_cast<IScrollingGraphView*>(view))
                graph->DoHScroll(scrollCode, position);
}

void CCapDoc::SyncVScroll(unsigned int, unsigned int, CView*)
{
    // Vertical scrolling stays with the view that had it.
}

// Windows ---------------------------------------------------------------------------------------

void CCapDoc::OpenWindow(int id, bool force)
{
    if (id < 0 || id >= kWindowRecordCount)
        return;
    ISettingsProvider& settings = GetSettingsProvider();
    const bool remember = settings.GetRememberActiveViews();
    const bool wanted = remember ? settings.GetWindowRestore(id) : settings.GetWindowShow(id);
    if (!force && !wanted)
        return;
    if (remember)
        settings.SetWindowRestore(id, false); // set again for the windows still open at close

    IWindowHost* host = GetWindowHost();
    if (!host)
        return; // a program without windows
    host->SetCreatingWindowId(id);
    switch (id) {
    case kFuelMapsWindowId: OpenFuelMapsWindow(id); break;
    case kTimingMapsWindowId: OpenTimingMapsWindow(id); break;
    case kNotesWindowId: OpenNotesWindow(id); break;
    case kColorLegendWindowId: OpenColorLegendWindow(id); break;
    case kDragAnalysisWindowId: OpenDragAnalysisWindow(id); break;
    case kDynoAnalysisWindowId: OpenDynoAnalysisWindow(id); break;
    default:
        if (IsGraphWindowId(id))
            OpenGraphWindow(id, force);
        break;
    }
    host->SetCreatingWindowId(-1);
}

void CCapDoc::OpenDefaultWindows()
{
    for (int id = kFirstGraphWindowId; id <= kNotesWindowId; ++id)
        OpenWindow(id, false);
}

void CCapDoc::OpenGraphWindow(int id, bool match)
{
    IWindowHost* host = GetWindowHost();
    CDocTemplate* docTemplate = host ? host->GetWindowTemplate(id) : nullptr;
    if (!docTemplate)
        return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(*this, nullptr);
    if (!frame)
        return;

    ISettingsProvider& settings = GetSettingsProvider();
    int width = PointsInPlotTime(settings.GetDefaultPlotTime());
    int first = 0;
    if (match) {
        // Line the new window up with the graph windows already open (the first graph view
        // found may be the new one itself, which then keeps its defaults).
        for (CView* view : GetViews()) {
            if (auto* graph = dynamic_cast<IScrollingGraphView*>(view)) {
                first = graph->GetFirstVisible();
                width = graph->GetVisiblePoints();
                break;
            }
        }
    }

    CChannelInfo channel = GetChannelInfo(id, settings.GetSpare1Function(), settings.GetSpare2Function());
    if (settings.GetRememberWindowSettings()) {
        double min = 0.0;
        double max = 0.0;
        if (settings.GetWindowYRange(id, min, max)) {
            channel.dInitialMin = min;
            channel.dInitialMax = max;
        }
    }

    frame->SetWindowTitle(channel.strTitle);
    docTemplate->InitialUpdateFrame(frame, this, true);

    auto* graph = dynamic_cast<IScrollingGraphView*>(frame->GetActiveView());
    if (!graph)
        return;
    graph->SetChannel(id);
    graph->SetAxisFormats(kTimeLabelFormat, channel.strFormat);
    graph->SetVisiblePoints(width);
    graph->SetYFullRange(channel.dFullMin, channel.dFullMax);
    graph->SetYRange(channel.dInitialMin, channel.dInitialMax);
    graph->SetSecondsPerPoint(kSecondsPerPoint);
    graph->SetAutoScroll(m_bFollowNewest);
    if (!m_aDataPoints.empty())
        graph->SetTotalPoints(static_cast<int>(m_aDataPoints.size()));
    graph->SetFirstVisible(first);
}

void CCapDoc::OpenPlainWindow(int id, const char* title)
{
    // The views of these windows read their window id from their frame.
    IWindowHost* host = GetWindowHost();
    CDocTemplate* docTemplate = host ? host->GetWindowTemplate(id) : nullptr;
    if (!docTemplate)
        return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(*this, nullptr);
    if (!frame)
        return;
    frame->SetWindowTitle(title);
    docTemplate->InitialUpdateFrame(frame, this, true);
}

void CCapDoc::OpenFuelMapsWindow(int id) { OpenPlainWindow(id, "Fuel Maps"); }
void CCapDoc::OpenTimingMapsWindow(int id) { OpenPlainWindow(id, "Timing Maps"); }
void CCapDoc::OpenNotesWindow(int id) { OpenPlainWindow(id, "Notes"); }
void CCapDoc::OpenColorLegendWindow(int id) { OpenPlainWindow(id, "Plot Color Legend"); }
void CCapDoc::OpenDragAnalysisWindow(int id) { OpenPlainWindow(id, "Drag Race Analysis"); }
void CCapDoc::OpenDynoAnalysisWindow(int id) { OpenPlainWindow(id, "Dyno Analysis"); }

// Export -----------------------------------------------------------------------------------------

void CCapDoc::ExportCsv()
{
    ICapDocUi& ui = GetCapDocUi();
    const std::optional<std::string> path = ui.AskExportPath();
    if (!path || path->empty())
        return;
    const std::string message = "Export of " + *path;
    std::string error;
    const bool done = ExportCsvFile(*path, m_notes, m_mainUnit, m_aDataPoints, error);
    if (done)
        ui.ShowMessage(message + " complete.");
    else
        ui.ShowFailure(message + " failed.");
}
