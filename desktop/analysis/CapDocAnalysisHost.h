#pragma once
// The analysis hosts of a capture document: the drag and dyno windows' questions answered by the
// capture itself. Every dyno setting goes down the capture's whole chain of runs (CCapDoc walks
// it), so that every run is calculated with the same car; corrections and maxima are per run.
#include "desktop/analysis/AnalysisHost.h"

class CCapDoc;

class CCapDocDragHost : public IDragAnalysisHost {
public:
    explicit CCapDocDragHost(CCapDoc& doc) : m_doc(doc) {}
    CDragAnalysisDoc& GetDragAnalysis() override;
    void SetDragAnalysisNotes(const std::string (&names)[5], const std::string (&values)[5]) override;

private:
    CCapDoc& m_doc;
};

class CCapDocDynoHost : public IDynoAnalysisHost {
public:
    explicit CCapDocDynoHost(CCapDoc& doc) : m_doc(doc) {}

    CGraphDoc* GetGraphDoc() override;
    int GetOverlayCount() override;
    // The run's title without its ".kcd", as the chart's legend names it.
    std::string GetOverlayTitle(int graph) override;
    double GetDynoMaxHp(int series) override;
    double GetDynoMaxTorque(int series) override;
    int GetDynoAdjustment(int graph) override;
    void SetDynoAdjustment(int graph, int percent) override;
    void GetDynoTimes(double* start, double* end) override;
    void SetDynoTyre(int ratio, int width, int wheel) override;
    void SetDynoGearAndLoss(double overallRatio, int loss) override;
    void SetDynoTimes(double start, double end) override;
    void SetDynoWeight(int pounds) override;
    void SetDynoSmoothing(int samples) override;
    void CalculateDyno() override;

private:
    CCapDoc& m_doc;
};
