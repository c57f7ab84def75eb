#pragma once
// One capture in memory: its samples, notes and head-unit configuration, a drag-race and a dyno
// analysis of those samples, and a chain of further captures drawn over it as overlays. It is
// the graph document behind every window of a capture: it answers GetValue for the graph
// windows, keeps the cursor that the graph views, the Engine Monitor and the map views share,
// repeats a horizontal scroll of one graph view on the others, finds its windows by window id
// and opens them through the program's templates (IWindowHost of the document/view core).
//
// Graphs form a chain: graph 0 is this document, graph n is graph n - 1 of m_pNextOverlay. A
// graph past the end of the chain reads the shared zero sample (and 0.0 from GetValue), so a
// view that asks for a graph just removed draws a flat line instead of reading freed memory.
//
// Files: Serialize is the captured-data stream; the file itself is read whole before anything
// changes and saved beside the old file, which it replaces only once every byte is on disk.
#include "capture/ChannelSummary.h"
#include "capture/DataPoint.h"
#include "capture/DragAnalysisDoc.h"
#include "capture/DynoAnalysisDoc.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"
#include "capture/ScrollingGraphDoc.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CFrameWnd;
class CView;

// Window ids of a capture's windows.
enum ECapWindowId : int {
    kEngineMonitorWindowId = 0,
    kLiveCaptureWindowId = 1,
    kFuelMapsWindowId = 21,
    kTimingMapsWindowId = 22,
    kNotesWindowId = 23,
    kColorLegendWindowId = 24,
    kDragAnalysisWindowId = 25,
    kDynoAnalysisWindowId = 26,
};

class CCapDoc : public CScrollingGraphDoc {
public:
    static constexpr int kDynoChannel = 26;
    static constexpr double kSecondsPerPoint = 0.04;
    // The first line of why a file did not open: the file itself cannot be read, or what it
    // holds is no capture (the reader's detail follows on the next line).
    static constexpr const char* kUnreadableFile = "The file could not be read:";
    static constexpr const char* kNotACapture = "This file is not a Korvane capture, or it is damaged.";

    CCapDoc();
    ~CCapDoc() override;

    // The captured-data stream, both directions. Loading replaces the samples, notes and
    // configuration only when the whole stream read; throws CArchiveException otherwise.
    virtual void Serialize(CArchive& ar);
    bool OnNewDocument() override;
    void OnCloseDocument() override;

    // Samples. A point outside a graph's samples, or a graph past the chain, reads the shared
    // zero sample.
    const CDataPoint& GetLastDataPoint(int graph) const;
    const CDataPoint& GetDataPoint(int graph, int x) const;
    // The sample the Engine Monitor shows: the newest one while following the newest sample or
    // without a cursor, else the one under the cursor.
    const CDataPoint& GetCursorDataPoint(int graph) const;
    const std::vector<CDataPoint>& GetDataArray() const { return m_aDataPoints; }
    static const CDataPoint& ZeroDataPoint();

    double GetValue(int channel, int graph, int point) override;
    // From a summary of each channel whose values are fixed by the samples alone (every channel
    // but the spare inputs, whose values follow the settings); points outside the samples are
    // left to GetValue.
    bool GetValueExtremes(int channel, int graph, std::int64_t from, std::int64_t to, SValueExtremes& extremes) override;
    // Past its shifted samples a graph reads the zero sample; a graph past the chain has none.
    std::int64_t GetDataEnd(int graph) const override;

    // Views by window id (the id of the view's frame; -1 for a view without one).
    static int GetViewWindowId(const CView& view);
    // The frame of the view at position, which then moves on; *view and *id receive the view and
    // its window id when not null. Null frame (and *view null) past the last view.
    CFrameWnd* GetNextViewAndId(std::size_t& position, CView** view, int* id) const;
    CView* FindView(int id) const;
    bool IsWindowOpen(int id) const { return FindView(id) != nullptr; }
    void CloseWindow(int id);

    // Notifications of the graph views.
    void SyncCursor(int point) override;
    void SyncHScroll(unsigned int scrollCode, unsigned int position, CView* sender) override;
    void SyncVScroll(unsigned int scrollCode, unsigned int position, CView* sender) override;

    // Windows. OpenWindow obeys the window records unless forced; OpenDefaultWindows opens
    // windows 2 to 23 as the records say. A window whose frame cannot be made is simply absent.
    void OpenWindow(int id, bool force);
    void OpenDefaultWindows();
    void OpenGraphWindow(int id, bool match);
    void OpenFuelMapsWindow(int id);
    void OpenTimingMapsWindow(int id);
    void OpenNotesWindow(int id);
    void OpenColorLegendWindow(int id);
    void OpenDragAnalysisWindow(int id);
    void OpenDynoAnalysisWindow(int id);

    // The Export Capture command: asks for a CSV file and writes the notes, the maps and every
    // sample of this capture (not its overlays); the file is replaced only by a complete export.
    void ExportCsv();

    // Pause of a live capture: samples that arrive while paused are dropped.
    void TogglePause() { m_bPaused = !m_bPaused; }

    // Small queries.
    bool IsCapturing() const { return m_bCapturing; }
    bool IsClosing() const { return m_bClosing; }
    CNotesArray* GetNotes() { return &m_notes; }
    int GetOverlayCount() const { return m_nGraphCount - 1; }
    bool CanAddOverlay() const { return m_nGraphCount < kMaxGraphs; }
    bool HasOverlays() const { return m_nGraphCount != 1; }

    // Overlays and the document side of the capture commands (CapDocOverlays.cpp). Operations
    // that walk the chain take top: true on the call from outside, which alone updates the graph
    // count and the windows. A file that cannot be read is reported and adds nothing.
    bool AddOverlay(bool top);
    void RemoveLastOverlay(bool top);
    // n samples; with top, +-10 stand for a quarter of the first graph window's visible width.
    void ShiftLastOverlay(int n, bool top);
    // The first of doc's own samples at 6000 RPM or more; -1 when none.
    static int FindAlignIndex(const CCapDoc* doc);
    bool AlignOverlays();
    // The document of graph n (null past the chain) and its title without ".kcd".
    CCapDoc* GetGraphDoc(int graph);
    std::string GetOverlayTitle(int graph);
    void UpdateGraphWindows();
    void UpdateAllWindows();
    void UpdateNotesWindow();
    void RunDragAnalysis();
    void SetDragAnalysisNotes(const std::string (&names)[5], const std::string (&values)[5]);
    void RunDynoAnalysis();
    void SetDynoTyre(int aspectRatio, int width, int rimDiameter);
    void SetDynoGearAndLoss(double overallRatio, int lossPercent);
    void SetDynoWeight(int pounds);
    void SetDynoTimes(double start, double end);
    void SetDynoSmoothing(int width);
    void CalculateDyno();
    void GetDynoTimes(double* start, double* end) const;
    int GetDynoAdjustment(int graph);
    void SetDynoAdjustment(int graph, int percent);
    double GetDynoMaxHp(int series);
    double GetDynoMaxTorque(int series);
    void NextCursorGraph();
    void PrevCursorGraph();
    void AddSpacebarNote();
    // The current graph's document and its map (words as the configuration holds them).
    CCapDoc* GetCurrentGraphDoc();
    int GetFuelMapCell(int i);
    int GetTimingMapCell(int i);
    int GetFuelMapCellCount();
    int GetTimingMapCellCount();
    int GetMapRpmStep();
    int GetMapRowCount();
    CView* IsAnyGraphWindowShown() const;

    std::vector<CDataPoint> m_aDataPoints;
    CNotesArray m_notes;
    std::uint32_t m_nFileFormat = 1;
    CMainUnit m_mainUnit;
    bool m_bCapturing = false;
    bool m_bPaused = false;
    bool m_bFollowNewest = false;
    int m_nCursor = -1;
    int m_nSampleShift = 0;
    std::unique_ptr<CCapDoc> m_pNextOverlay;
    bool m_bClosing = false;
    CDragAnalysisDoc m_dragAnalysis;
    CDynoAnalysisDoc m_dynoAnalysis;

protected:
    bool ReadFile(const std::string& path) override;
    bool WriteFile(const std::string& path) override;

private:
    static constexpr int kLastSummarisedChannel = 17;
    // Summaries of channels 2 to kLastSummarisedChannel, made when first asked for.
    std::array<std::unique_ptr<CChannelSummary>, kLastSummarisedChannel + 1> m_apChannelSummaries;

    // Windows 21 to 26: a frame from the window's template, its title, its initial update, and
    // the window id handed to its view.
    void OpenPlainWindow(int id, const char* title);
};
