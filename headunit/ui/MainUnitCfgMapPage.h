#pragma once
// The fuel and timing map pages of the head-unit settings sheet: twins that edit one map each
// in a grid (row 0 the load headings, row 1 the Idle cell, then one row per RPM step). An edit
// sets every selected cell to the clamped entry; Alt+Up and Alt+Down step the selected cells.
// While "&Apply changes immediately" is ticked the page sends its whole map at once after each
// change; otherwise the map waits, pending, until the sheet closes, and Cancel drops it. The
// pages also import maps and parameters from a file (CLoadMapsDlg) and save the whole record as
// a map file.
//
// Flags the sheet reads after it closes: the changed flags ask for the commit write (they stay
// through Cancel, since an immediate write may already have reached the head unit), the pending
// flags for the map writes, m_bOtherImported for the parameters and the serial number.
#include "headunit/ui/MainUnitCfgPropPage.h"

#include <QPointer>

#include <array>

class CGridCtrl;
class IHeadUnitWriter;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;

class CMainUnitCfgMapPage : public CMainUnitCfgPropPage {
    Q_OBJECT
public:
    enum class Map { Fuel, Timing };

    CMainUnitCfgMapPage(Map map, QWidget* parent);

    // The sheet's link, for the immediate writes.
    void SetComms(IHeadUnitWriter* pWriter) { m_pComms = pWriter; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnCancel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void FillGrid();
    void ReadGrid();
    void OnGridEndEdit(int row, int column);
    void StepSelectedCells(int step);
    void OnApplyImmediately();
    void OnLoad();
    void OnSave();

    // Map word i and its grid cell: word 0 is the Idle cell (1,1); word i from 1 on is row
    // 2 + (i - 1) / 4, column 1 + (i - 1) % 4. Any cell of the Idle row is word 0.
    static void IndexToCell(int index, int& row, int& column);
    static int CellToIndex(int row, int column);

    bool m_bApplyImmediately = true;
    bool m_bFuelMapChanged = false;
    bool m_bFuelMapPending = false;
    bool m_bTimingMapChanged = false;
    bool m_bTimingMapPending = false;
    bool m_bOtherImported = false;

    CGridCtrl* m_pGrid = nullptr;          // 209, made when the page is first shown
    QCheckBox* m_pApplyImmediately = nullptr;  // 119
    QPushButton* m_pLoad = nullptr;        // 192
    QPushButton* m_pSave = nullptr;        // 193

private:
    bool IsStepKey(const QKeyEvent& key, QObject* receiver);
    void PlaceUnitLabels();
    std::int16_t* MapWords() const;
    int MapWordCount() const;
    int ClampValue(int value) const;
    void MarkChanged();
    void WriteOwnMapNow();

    Map m_map;
    IHeadUnitWriter* m_pComms = nullptr;
    QWidget* m_pUnits = nullptr;                 // the column of unit labels beside the grid
    std::array<QLabel*, 10> m_unitLabels{};
    const QKeyEvent* m_pLastStepKey = nullptr;  // the press being passed on to parents, if any
    QPointer<QWidget> m_pLastStepReceiver;
};

// "Fuel Maps": cells in percent of fuel, -50 to 50.
class CMainUnitCfgPropPage1 : public CMainUnitCfgMapPage {
    Q_OBJECT
public:
    explicit CMainUnitCfgPropPage1(QWidget* parent = nullptr) : CMainUnitCfgMapPage(Map::Fuel, parent) {}
};

// "Timing Maps": cells in degrees of timing, -15 to 15.
class CMainUnitCfgPropPage2 : public CMainUnitCfgMapPage {
    Q_OBJECT
public:
    explicit CMainUnitCfgPropPage2(QWidget* parent = nullptr) : CMainUnitCfgMapPage(Map::Timing, parent) {}
};
