#pragma once
// The "Drag Race Analysis" window (window 25): from an approximate start time it finds the run
// in the capture's drag analysis, shows the elapsed time and speed at 60, 330, 660, 990 and
// 1320 feet, lists every sample of the run, and can put that summary into the capture's notes.
// A failed step (no run found, a distance never reached) shows its message and changes nothing.
// A start time the range check refuses is not searched from.
#include "platform/docview/View.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class CDataExchange;
class IDragAnalysisHost;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CCapDragAnalysisView : public QWidget, public CView {
public:
    static constexpr int IDC_ADD_SUMMARY = 140;
    static constexpr int IDC_DETAILS = 143;
    static constexpr int IDC_START_TIME = 163;
    static constexpr int IDC_CALCULATE = 118;
    // Time and speed edits of 60, 330, 660, 990 and 1320 ft.
    static constexpr std::array<int, 5> kSecsIds{164, 167, 169, 171, 173};
    static constexpr std::array<int, 5> kMphIds{165, 166, 168, 170, 172};

    CCapDragAnalysisView();
    ~CCapDragAnalysisView() override;

    void SetWindowId(int id) { m_nWindowId = id; }
    // The capture's drag host; found from the document at the initial update when not given.
    void SetHost(std::unique_ptr<IDragAnalysisHost> host);

    void OnInitialUpdate() override;
    void OnCalculate();
    void OnAddSummaryToNotes();
    void FillDetails(double from, double to);
    bool UpdateData(bool saveAndValidate);

    QWidget* Control(int id) const;
    QLineEdit* Edit(int id) const;
    QTreeWidget* Details() const { return m_listDetails; }
    QPushButton* AddSummaryButton() const { return m_btnAddSummary; }

    QPushButton* m_btnAddSummary;
    QTreeWidget* m_listDetails;
    double m_dStartTime = 0.0;
    // Time and speed texts per shown distance (60 ... 1320 ft).
    std::array<std::string, 5> m_strSecs;
    std::array<std::string, 5> m_strMph;
    int m_nWindowId = -1;

    QSize sizeHint() const override;

private:
    QSize m_formSize;
    void DoDataExchange(CDataExchange& dx);
    void BuildForm();

    std::unique_ptr<IDragAnalysisHost> m_pHost;
    QLineEdit* m_pStartTime;
    std::array<QLineEdit*, 5> m_pSecs{};
    std::array<QLineEdit*, 5> m_pMph{};
};
