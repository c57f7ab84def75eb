#pragma once
// Hand-made captures and plain hosts for the analysis windows: a drag host over one drag
// analysis and a notes array, and a dyno host over a chain of runs (the capture and overlays),
// each with its own dyno analysis, as the capture document keeps them.
#include "capture/DataPoint.h"
#include "capture/DragAnalysisDoc.h"
#include "capture/DynoAnalysisDoc.h"
#include "capture/GraphDoc.h"
#include "capture/NotesArray.h"
#include "desktop/analysis/AnalysisHost.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// A car standing still for standSeconds, then accelerating evenly at mphPerSecond, sampled 25
// times a second for totalSeconds; the speed-sensor counter counts 4100 pulses a mile.
inline std::vector<CDataPoint> DragCapture(double standSeconds, double mphPerSecond, double totalSeconds)
{
    std::vector<CDataPoint> samples;
    const int n = static_cast<int>(totalSeconds * 25.0);
    double miles = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.04;
        const double moving = std::max(0.0, t - standSeconds);
        const double mph = mphPerSecond * moving;
        miles = mphPerSecond * moving * moving / 2.0 / 3600.0;
        CDataPoint p;
        p.m_fTime = static_cast<float>(t);
        p.m_wSpeed = static_cast<std::uint16_t>(mph);
        p.m_wSpeedPulses = static_cast<std::uint16_t>(static_cast<long long>(std::floor(miles * 4100.0)) & 0xFFFF);
        samples.push_back(p);
    }
    return samples;
}

// A full-throttle pull: RPM rising evenly from `from` to `to` over `seconds`, after one second
// of idling at `from`.
inline std::vector<CDataPoint> DynoPull(int from, int to, double seconds)
{
    std::vector<CDataPoint> samples;
    const int n = static_cast<int>((seconds + 2.0) * 25.0);
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.04;
        const double f = std::clamp((t - 1.0) / seconds, 0.0, 1.0);
        CDataPoint p;
        p.m_fTime = static_cast<float>(t);
        p.m_wRpm = static_cast<std::uint16_t>(from + (to - from) * f);
        p.m_wLoad = 4;
        samples.push_back(p);
    }
    return samples;
}

class CFakeDragHost : public IDragAnalysisHost {
public:
    explicit CFakeDragHost(const std::vector<CDataPoint>& samples) { m_drag.SetData(samples, 0); }
    CDragAnalysisDoc& GetDragAnalysis() override { return m_drag; }
    void SetDragAnalysisNotes(const std::string (&names)[5], const std::string (&values)[5]) override
    {
        m_notes.SetDragAnalysisNotes(names, values);
        ++m_nNoteUpdates;
    }
    CDragAnalysisDoc m_drag;
    CNotesArray m_notes;
    int m_nNoteUpdates = 0;
};

// Runs as a graph document: series 2g and 2g + 1 are run g's horsepower and torque.
class CFakeDynoHost : public IDynoAnalysisHost, public CGraphDoc {
public:
    void AddRun(const std::string& title, const std::vector<CDataPoint>& samples)
    {
        auto run = std::make_unique<CDynoAnalysisDoc>();
        run->SetData(samples, 0);
        m_runs.push_back(std::move(run));
        m_titles.push_back(title);
        if (m_runs.size() > 1)
            AddGraph();
    }
    CDynoAnalysisDoc& Run(int g) { return *m_runs[static_cast<std::size_t>(g)]; }

    double GetValue(int channel, int series, int rpm) override
    {
        if (series < 0 || series / 2 >= static_cast<int>(m_runs.size()))
            return 0.0;
        return Run(series / 2).GetValue(channel, series, rpm);
    }

    CGraphDoc* GetGraphDoc() override { return this; }
    int GetOverlayCount() override { return static_cast<int>(m_runs.size()) - 1; }
    std::string GetOverlayTitle(int g) override
    {
        const std::string& title = m_titles[static_cast<std::size_t>(g)];
        return title.substr(0, title.find(".kcd"));
    }
    double GetDynoMaxHp(int series) override { return Run(series / 2).GetMaxHp(); }
    double GetDynoMaxTorque(int series) override { return Run(series / 2).GetMaxTorque(); }
    int GetDynoAdjustment(int g) override { return Run(g).m_nAdjustment; }
    void SetDynoAdjustment(int g, int percent) override { Run(g).m_nAdjustment = percent; }
    void GetDynoTimes(double* start, double* end) override
    {
        *start = Run(0).m_dStartTime;
        *end = Run(0).m_dEndTime;
    }
    void SetDynoTyre(int ratio, int width, int wheel) override
    {
        for (auto& r : m_runs) {
            r->m_nTireRatio = ratio;
            r->m_nTireWidth = width;
            r->m_nWheelSize = wheel;
        }
    }
    void SetDynoGearAndLoss(double ratio, int loss) override
    {
        for (auto& r : m_runs) {
            r->m_dGearRatio = ratio;
            r->m_nTrannyLoss = loss;
        }
    }
    void SetDynoTimes(double start, double end) override
    {
        for (auto& r : m_runs)
            r->SetTimes(start, end);
    }
    void SetDynoWeight(int pounds) override
    {
        for (auto& r : m_runs)
            r->m_nVehicleWeight = pounds;
    }
    void SetDynoSmoothing(int samples) override
    {
        for (auto& r : m_runs)
            r->m_nRpmSmoothing = samples;
    }
    void CalculateDyno() override
    {
        ++m_nCalculations;
        for (auto& r : m_runs)
            r->Calculate();
    }

    std::vector<std::unique_ptr<CDynoAnalysisDoc>> m_runs;
    std::vector<std::string> m_titles;
    int m_nCalculations = 0;
};
