#include "headunit/LiveCapDoc.h"

#include "capture/CapDocUi.h"
#include "capture/ScrollingGraphView.h"
#include "platform/docview/DocTemplate.h"
#include "platform/docview/FrameWnd.h"
#include "platform/docview/View.h"
#include "platform/docview/WindowHost.h"
#include "platform/serial/SerialPort.h"

int CLiveCapDoc::s_nLiveCaptures = 0;

CLiveCapDoc::CLiveCapDoc(std::unique_ptr<ISerialPort> port, ICommsUi* ui, IMonotonicClock* clock)
    : m_comms(std::move(port), ui, clock)
{
}

CLiveCapDoc::~CLiveCapDoc()
{
    // Counted by the new-document step, released here however the capture ended (refused,
    // cancelled, failed, stopped by the link or closed).
    if (m_bCounted)
        --s_nLiveCaptures;
}

bool CLiveCapDoc::OnNewDocument()
{
    ++s_nLiveCaptures;
    m_bCounted = true;
    m_bCapturing = true;
    m_bPaused = false;
    m_bFollowNewest = true;

    ICapDocUi& ui = GetCapDocUi();
    if (s_nLiveCaptures > 1) {
        ui.ShowFailure(kOnlyOneCapture);
        return false;
    }
    if (!m_comms.Connect())
        return false; // cancelled, or the port error has been shown
    if (!ReadConfiguration()) {
        ui.ShowFailure(kConfigReadError);
        return false;
    }
    if (!CCapDoc::OnNewDocument())
        return false;

    IWindowHost* host = GetWindowHost();
    CDocTemplate* liveTemplate = host ? host->GetWindowTemplate(kLiveCaptureWindowId) : nullptr;
    if (!liveTemplate)
        return false;
    host->SetCreatingWindowId(kLiveCaptureWindowId);
    CFrameWnd* frame = liveTemplate->CreateNewFrame(*this, nullptr);
    host->SetCreatingWindowId(-1);
    if (!frame)
        return false;
    // The view's initial update starts its timer; the frame is never shown.
    liveTemplate->InitialUpdateFrame(frame, this, false);
    OpenDefaultWindows();
    return true;
}

bool CLiveCapDoc::ReadConfiguration()
{
    return m_mainUnit.ReadMaps(&m_comms) && m_mainUnit.ReadSerialNumber(&m_comms)
        && m_mainUnit.ReadParameters(&m_comms);
}

bool CLiveCapDoc::OnOpenDocument(const std::string& path)
{
    // An opened capture counts too, so a New that arrives while it is open is refused.
    ++s_nLiveCaptures;
    m_bCounted = true;
    if (!CCapDoc::OnOpenDocument(path))
        return false;
    m_bCapturing = false;
    m_bFollowNewest = false;
    OpenDefaultWindows();
    return true;
}

void CLiveCapDoc::OnLinkTick()
{
    if (!m_bCapturing)
        return;
    const bool linkOk = m_comms.ReceiveBytes(true, false);
    FetchDataPoints(); // what arrived before a failure is kept
    if (!linkOk)
        StopAfterLinkFailure();
}

void CLiveCapDoc::FetchDataPoints()
{
    CDataPoint point;
    if (m_bPaused) {
        while (m_comms.FetchOneDataPoint(point)) {
        }
        return;
    }

    const bool wasEmpty = m_aDataPoints.empty();
    std::uint16_t previousTicks = GetLastDataPoint(0).m_wTicks;
    double time = RunningTimeOfLastSample();
    int count = 0;
    while (m_comms.FetchOneDataPoint(point)) {
        if (wasEmpty && count == 0) {
            time = 0.0;
        } else {
            // The head unit's timer runs at 625 kHz and wraps at 65536: the 16-bit difference
            // is the time since the previous kept sample, also across a pause.
            const std::uint16_t ticks = static_cast<std::uint16_t>(point.m_wTicks - previousTicks);
            time += ticks / kTicksPerSecond;
        }
        point.m_fTime = static_cast<float>(time);
        m_aDataPoints.push_back(point);
        ++count;
        previousTicks = point.m_wTicks;
    }
    m_dLastSampleTime = time;
    SetModifiedFlag(true);
    const auto views = GetViews();
    for (CView* view : views)
        if (auto* graph = dynamic_cast<IScrollingGraphView*>(view))
            graph->AddPoints(count);
    UpdateAllViews(nullptr);
}

double CLiveCapDoc::RunningTimeOfLastSample() const
{
    // Samples that did not come through here (none yet, or a capture changed in between) carry
    // only their float time: continue from that.
    const float last = GetLastDataPoint(0).m_fTime;
    return static_cast<float>(m_dLastSampleTime) == last ? m_dLastSampleTime : last;
}

void CLiveCapDoc::StopAfterLinkFailure()
{
    m_bCapturing = false;
    m_bFollowNewest = false;
    m_comms.Disconnect();
    std::string text = kLinkLost;
    if (!m_comms.GetPortError().empty())
        text = m_comms.GetPortError() + "\n\n" + text;
    GetCapDocUi().ShowMessage(text);
    UpdateAllViews(nullptr);
}
