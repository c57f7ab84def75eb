#pragma once
// The "Dyno Analysis" window (window 26): the inputs of a dyno pull (times, tyre size, car
// type, gear, weight, drivetrain loss, smoothing), kept in the "Settings" section between
// windows, and the dyno chart of every run, which grows with the window and prints on a page.
// Calculate hands the inputs to the capture (its dyno host), which recomputes every run.
//
// The inputs are read through the framework's data exchange with its range checks. Every entry
// in range is taken as typed; a refused entry is told, shown again with the value its field had,
// and the calculation goes on with that value. A typed entry out of range is therefore never used
// nor kept. A value that comes out of range from the settings (a stored weight of 100000) is told
// when the form opens and at every Calculate, and it is still the one the curve is drawn with and
// the one written back, until the user types one in range.
#include "desktop/analysis/WndResizer.h"
#include "platform/docview/View.h"
#include "platform/framework/PrintSupport.h"

#include <QWidget>

#include <memory>

class CDataExchange;
class CDynoGraphWnd;
class IDynoAnalysisHost;
class IProfileStore;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPrinter;

class CCapDynoAnalysisView : public QWidget, public CView, public CPrintable {
public:
    // Control ids.
    static constexpr int IDC_TIRE_WIDTH = 135;
    static constexpr int IDC_TIRE_RATIO = 137;
    static constexpr int IDC_WHEEL_SIZE = 142;
    static constexpr int IDC_CAR_TYPE = 144;
    static constexpr int IDC_START_TIME = 150;
    static constexpr int IDC_END_TIME = 154;
    static constexpr int IDC_GEAR = 157;
    static constexpr int IDC_WEIGHT = 159;
    static constexpr int IDC_TRANNY_LOSS = 161;
    static constexpr int IDC_SMOOTHING = 162;
    static constexpr int IDC_CHART_FRAME = 131;
    static constexpr int IDC_CHART_GROUP = 204;
    static constexpr int IDC_CALCULATE = 118;
    static constexpr int IDC_CLOSE = 8;
    static constexpr const char* kSection = "Settings";
    static constexpr const char* kInvalidTimes = "Invalid start/end time.";
    static constexpr const char* kNoCarOrGear = "Please select a car type and the gear used.";

    // The inputs come from the profile (the program's own when none is given).
    explicit CCapDynoAnalysisView(IProfileStore* profile = nullptr);
    ~CCapDynoAnalysisView() override;

    void SetWindowId(int id);
    // The capture's dyno host; found from the document at the initial update when not given.
    void SetHost(std::unique_ptr<IDynoAnalysisHost> host);

    void OnInitialUpdate() override;
    void OnCalculate();
    void OnCloseButton();

    // Printing: the chart on one page.
    void OnPrint(QPainter& painter, const CPrintInfo& info) override;
    bool PrintTo(QPrinter& printer);

    // UpdateData(false) shows the fields, UpdateData(true) reads and checks them; false when a
    // check refused an entry (that field and its edit then keep the value it had; every other
    // entry is read).
    bool UpdateData(bool saveAndValidate);

    QWidget* Control(int id) const;
    CDynoGraphWnd* GetChart() const { return m_pChart; }

    int m_nTireRatio;
    int m_nTireWidth;
    double m_dStartTime = 0.0;
    double m_dEndTime = 0.0;
    int m_nWheelSize;
    int m_nCarType;
    int m_nGear;
    int m_nVehicleWeight;
    int m_nTrannyLoss;
    int m_nRpmSmoothing;
    CDynoGraphWnd* m_pChart = nullptr;
    int m_nWindowId = -1;
    CWndResizer m_resizer;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void DoDataExchange(CDataExchange& dx);
    void BuildForm();
    void CreateChart();
    IProfileStore* Profile() const;

    IProfileStore* m_pProfile;
    std::unique_ptr<IDynoAnalysisHost> m_pHost;
    QLineEdit* m_pTireRatio;
    QLineEdit* m_pTireWidth;
    QLineEdit* m_pStartTime;
    QLineEdit* m_pEndTime;
    QLineEdit* m_pWheelSize;
    QComboBox* m_pCarType;
    QComboBox* m_pGear;
    QLineEdit* m_pWeight;
    QLineEdit* m_pTrannyLoss;
    QLineEdit* m_pSmoothing;
    QGroupBox* m_pChartGroup;
    QFrame* m_pChartFrame;
};
