#pragma once
// What the drag-race and dyno windows ask of the capture behind them. The views see the
// capture only through these two interfaces, which the capture document's adapter implements
// (one lookup, set where the program wires its capture document in); tests give their own.
//
// The dyno operations pass each setting down the chain of the capture and its overlays, so that
// every run is calculated with the same car; series 2g is run g's horsepower, 2g + 1 its torque.
#include "platform/docview/Document.h"

#include <functional>
#include <memory>
#include <string>

class CDragAnalysisDoc;
class CGraphDoc;

class IDragAnalysisHost {
public:
    virtual ~IDragAnalysisHost() = default;
    // The capture's drag analysis, filled by the capture frame's drag-race command.
    virtual CDragAnalysisDoc& GetDragAnalysis() = 0;
    // Replaces the capture's "DA " notes, marks the capture modified and refreshes its notes.
    virtual void SetDragAnalysisNotes(const std::string (&names)[5], const std::string (&values)[5]) = 0;
};

class IDynoAnalysisHost {
public:
    virtual ~IDynoAnalysisHost() = default;
    // The document whose channel 26 holds the dyno curves of every run.
    virtual CGraphDoc* GetGraphDoc() = 0;
    virtual int GetOverlayCount() = 0;
    // A run's file title cut before ".kcd".
    virtual std::string GetOverlayTitle(int graph) = 0;
    virtual double GetDynoMaxHp(int series) = 0;
    virtual double GetDynoMaxTorque(int series) = 0;
    virtual int GetDynoAdjustment(int graph) = 0;
    virtual void SetDynoAdjustment(int graph, int percent) = 0;
    virtual void GetDynoTimes(double* start, double* end) = 0;
    virtual void SetDynoTyre(int ratio, int width, int wheel) = 0;
    virtual void SetDynoGearAndLoss(double overallRatio, int loss) = 0;
    virtual void SetDynoTimes(double start, double end) = 0;
    virtual void SetDynoWeight(int pounds) = 0;
    virtual void SetDynoSmoothing(int samples) = 0;
    virtual void CalculateDyno() = 0;
};

// How a view finds the host of its document: the lookup set here, else the capture document
// itself (CCapDocAnalysisHost.h); null when the document has no analyses.
using DragHostLookup = std::function<std::unique_ptr<IDragAnalysisHost>(CDocument&)>;
using DynoHostLookup = std::function<std::unique_ptr<IDynoAnalysisHost>(CDocument&)>;
void SetAnalysisHostLookups(DragHostLookup drag, DynoHostLookup dyno);
std::unique_ptr<IDragAnalysisHost> FindDragAnalysisHost(CDocument* doc);
std::unique_ptr<IDynoAnalysisHost> FindDynoAnalysisHost(CDocument* doc);
