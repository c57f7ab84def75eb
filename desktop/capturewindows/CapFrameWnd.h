#pragma once
// The frame of every capture window except the notes window. It adds what the capture's windows
// do as a group: X zooms, undo, refresh and the scroll keys reach every graph view of the capture,
// Y zooms only the active one (after the zoom state of every graph view was saved); the overlay,
// cursor, analysis and spacebar-note commands go to the capture document; the right-click capture
// menu (resource 13) opens and closes the capture's windows; AutoArrange lays them out.
//
// The frame keeps no state of its own: zooms live in the graph views, everything else in the
// document, so two frames of one capture act on the same state. Windows are opened by a request
// posted to the Engine Monitor view, so they appear after the current command has returned.
#include "desktop/capturewindows/CapRestorableWnd.h"
#include "desktop/graphview/GraphZoomFrame.h"

#include <vector>

class CCapDoc;
class CCapGraphView;
class QMenu;

class CCapFrameWnd : public CCapRestorableWnd, public CGraphZoomFrame {
    Q_OBJECT
public:
    CCapFrameWnd(CDocTemplate& docTemplate, CMDIFrameWnd& mainFrame);

    // Zoom, undo, refresh and scrolling of the graph views.
    void SaveZoomOnAllGraphs() override;
    void SetXIndexRangeOnAllGraphs(int first, int last) override;
    void SetXRangeOnAllGraphs(double from, double to);
    void SetYRange(double min, double max);
    void ApplyXZoomToAllGraphs(unsigned command);
    void ApplyYZoom(unsigned command);
    // False without graph views or when one of them has nothing to undo: an undo reaches every
    // graph view or none.
    bool CanUndoZoomOnAllGraphs() const;
    void UndoZoomOnAllGraphs();
    void RedrawAllGraphs();
    // A horizontal scroll-bar code: 0/1 a step, 2/3 a page, 6 the start, 7 the end.
    void ScrollAllGraphs(int code);

    // The Zoom dialog of the capture menu's "Specific Size..." items; focus in the Y boxes
    // unless command is the X item.
    void OnZoomSpecific(unsigned command);

    // Windows of the capture.
    void InvalidateLegend();
    CView* FindEngineMonitorView() const;
    // Asks the Engine Monitor view to open window id with force, after the current command.
    void PostOpenWindow(int id);
    // Open: the capture has a view with that window id; shown: open and not minimised.
    bool IsWindowOpen(int id) const;
    bool IsWindowShown(int id) const;
    void CloseWindow(int id);

    // The capture menu: built greyed and checked by its own rules; the chosen command is acted
    // on by OnCaptureMenuCommand (0: dismissed).
    QMenu* CreateCaptureMenu(QWidget* parent);
    void OnCaptureMenuCommand(unsigned command);

    virtual void AutoArrange();

    // Graph views of the capture, in the document's view order.
    std::vector<CCapGraphView*> GetGraphViews() const;
    CCapGraphView* GetActiveGraphView() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What the capture menu's rules ask of the document.
    struct SCaptureMenuFacts {
        bool capturing = false;
        bool followNewest = false;
        bool canAddOverlay = false;
        bool hasOverlays = false;
    };
    SCaptureMenuFacts GetCaptureMenuFacts() const;

    CCapDoc* GetCapDoc() const;
    void OnAddOverlay();
    void OnAnalyzeDynoPull();
    void AddGraphCommands();
    void AddDocumentCommands();
    // The overlay, analysis and cursor commands, from a key, a button or the menu.
    void OnDocumentCommand(unsigned command);
    void ToggleAutoScroll();
    void ShowWindowList();
    QWidget* FrameOfWindow(int id) const;
};
