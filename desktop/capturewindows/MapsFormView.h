#pragma once
// The read-only map windows of a capture (fuel maps, window 21; timing maps, window 22): the map
// recorded with the current graph's capture, in the grid the settings pages use, with the cell the
// engine was using at the cursor's sample (or the newest sample while a live capture follows it)
// highlighted. CMapsFormView is the common part; the fuel and timing views add texts and colour.
#include "headunit/MapCell.h"
#include "platform/docview/View.h"

#include <QColor>
#include <QWidget>

#include <vector>

class CCapDoc;
class CGridCtrl;

class CMapsFormView : public QWidget, public CView {
    Q_OBJECT
public:
    static constexpr int kGridId = 209;

    CMapsFormView();

    void SetWindowId(int id) { m_nWindowId = id; }
    void SetCellBackColor(const QColor& colour) { m_crCellBack = colour; }

    void OnInitialUpdate() override;
    // A new cursor sample or new live samples: the highlight follows.
    void OnUpdate(CView* sender, long hint, void* object) override;
    // The current graph changed: the texts of its map, then the highlight.
    void UpdateDisplay();
    // The request of the capture frame to open a window, whatever the window settings say.
    void OnOpenView(int windowId);

    void FillRpmLabels();
    void HighlightOperatingPoint();

    CGridCtrl* GetGrid() const { return m_grid; }
    SMapCell GetHighlight() const { return {m_nHighlightRow, m_nHighlightCol}; }
    QSize sizeHint() const override;

    static const QColor kHighlightBack;

protected:
    CCapDoc* GetCapDoc() const;
    virtual void FillGrid() = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsInGrid(SMapCell cell) const;
    std::vector<int> ShownMap() const;
    void RefillGrid();
    void SetCellLook(SMapCell cell, const QColor& back, const QColor* text);

    int m_nHighlightRow = -1;
    int m_nHighlightCol = -1;
    int m_nWindowId = -1;
    QColor m_crCellBack{255, 255, 255};
    CGridCtrl* m_grid = nullptr;
    std::vector<int> m_shownMap;  // ShownMap() as last filled into the grid
};

class CCapFuelMapsView : public CMapsFormView {
    Q_OBJECT
public:
    void OnInitialUpdate() override;
    void FillGrid() override;
};

class CCapTimingMapsView : public CMapsFormView {
    Q_OBJECT
public:
    void OnInitialUpdate() override;
    void FillGrid() override;
};
