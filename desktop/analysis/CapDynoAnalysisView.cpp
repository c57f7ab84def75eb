#include "desktop/analysis/CapDynoAnalysisView.h"

#include "desktop/analysis/AnalysisHost.h"
#include "desktop/analysis/DynoGraphWnd.h"
#include "platform/settings/ProfileStore.h"
#include "desktop/graphmath/DynoCarTable.h"
#include "platform/docview/CommandIds.h"
#include "platform/docview/FrameWnd.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/UiHook.h"
#include "platform/framework/WinApp.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// The form's size: the dialog template's 438 by 248 units in pixels of its 8-point font.
constexpr QSize kFormSize{660, 404};
constexpr QRect kChartGroup{320, 6, 334, 392};
constexpr QRect kChartFrame{328, 24, 318, 366};
constexpr int kBorder = 1;

struct SProfileInt {
    const char* entry;
    int defaultValue;
    int CCapDynoAnalysisView::*field;
};

constexpr SProfileInt kProfileInts[] = {
    {"DynoTireRatio", 55, &CCapDynoAnalysisView::m_nTireRatio},
    {"DynoTireWidth", 215, &CCapDynoAnalysisView::m_nTireWidth},
    {"DynoWheelSize", 16, &CCapDynoAnalysisView::m_nWheelSize},
    {"DynoCarType", 4, &CCapDynoAnalysisView::m_nCarType},
    {"DynoGear", 1, &CCapDynoAnalysisView::m_nGear},
    {"DynoVehicleWeight", 3350, &CCapDynoAnalysisView::m_nVehicleWeight},
    {"DynoTrannyLoss", 20, &CCapDynoAnalysisView::m_nTrannyLoss},
    {"DynoRPMSmoothingFactor", 12, &CCapDynoAnalysisView::m_nRpmSmoothing},
};

QLineEdit* MakeEdit(QWidget* parent, int id, QRect where)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setGeometry(where);
    return edit;
}

void MakeLabel(QWidget* parent, const char* text, QRect where)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(where);
}

}  // namespace

CCapDynoAnalysisView::CCapDynoAnalysisView(IProfileStore* profile) : m_pProfile(profile)
{
    for (const SProfileInt& p : kProfileInts)
        this->*p.field = Profile() ? Profile()->GetProfileInt(kSection, p.entry, p.defaultValue) : p.defaultValue;
    BuildForm();
    AddCommand(ID_FILE_PRINT, [this] { CPrintSupport::FilePrint(*this, this); });
    AddCommand(ID_FILE_PRINT_PREVIEW, [this] { CPrintSupport::FilePrintPreview(*this, this); });
}

CCapDynoAnalysisView::~CCapDynoAnalysisView()
{
    // The values last read from the controls (by the initial update or by Calculate).
    if (IProfileStore* profile = Profile())
        for (const SProfileInt& p : kProfileInts)
            profile->WriteProfileInt(kSection, p.entry, this->*p.field);
}

IProfileStore* CCapDynoAnalysisView::Profile() const
{
    if (m_pProfile)
        return m_pProfile;
    return CWinApp::Get() ? &CWinApp::Get()->GetProfileStore() : nullptr;
}

void CCapDynoAnalysisView::BuildForm()
{
    resize(kFormSize);
    auto* inputs = new QGroupBox(QStringLiteral("Inputs"), this);
    inputs->setGeometry(6, 6, 306, 392);
    const int x = 12, ex = 110, w = 70;
    int y = 26;
    const auto row = [&] { const int at = y; y += 32; return at; };
    // A row of a label, its edit and the edit's unit, made in that order so the label leads to it.
    const auto editRow = [&](const char* label, int id, const char* unit, int unitWidth) {
        const int at = row();
        MakeLabel(inputs, label, {x, at, 90, 22});
        auto* edit = MakeEdit(inputs, id, {ex, at, w, 22});
        MakeLabel(inputs, unit, {ex + w + 6, at, unitWidth, 22});
        return edit;
    };
    m_pStartTime = editRow("&Start Time", IDC_START_TIME, "secs", 40);
    m_pEndTime = editRow("&End Time", IDC_END_TIME, "secs", 40);
    int at = row();
    MakeLabel(inputs, "Tire Si&ze", {x, at, 90, 22});
    MakeLabel(inputs, "P", {ex - 12, at, 12, 22});
    m_pTireWidth = MakeEdit(inputs, IDC_TIRE_WIDTH, {ex, at, 44, 22});
    m_pTireRatio = MakeEdit(inputs, IDC_TIRE_RATIO, {ex + 50, at, 36, 22});
    MakeLabel(inputs, "R", {ex + 90, at, 12, 22});
    m_pWheelSize = MakeEdit(inputs, IDC_WHEEL_SIZE, {ex + 104, at, 36, 22});
    at = row();
    MakeLabel(inputs, "Car T&ype", {x, at, 90, 22});
    m_pCarType = new QComboBox(inputs);
    m_pCarType->setObjectName(QString::number(IDC_CAR_TYPE));
    m_pCarType->setGeometry(ex, at, 150, 22);
    for (const CDynoCarType& car : kDynoCarTypes)
        m_pCarType->addItem(QString::fromLatin1(car.name));
    at = row();
    MakeLabel(inputs, "&Gear Used", {x, at, 90, 22});
    m_pGear = new QComboBox(inputs);
    m_pGear->setObjectName(QString::number(IDC_GEAR));
    m_pGear->setGeometry(ex, at, 80, 22);
    for (const char* gear : kDynoGears)
        m_pGear->addItem(QString::fromLatin1(gear));
    m_pWeight = editRow("&Weight", IDC_WEIGHT, "lbs (w/driver)", 100);
    m_pTrannyLoss = editRow("&Tranny Loss", IDC_TRANNY_LOSS, "%", 20);
    m_pSmoothing = editRow("S&moothing", IDC_SMOOTHING, "(2-100)", 60);
    auto* note = new QLabel(QStringLiteral("Note: when multiple plots are overlaid, they must be aligned such that "
                                           "the dyno analysis can use the same start and end time for each."),
                            inputs);
    note->setWordWrap(true);
    note->setGeometry(x, y, 282, 56);
    auto* calculate = new QPushButton(QStringLiteral("&Calculate"), inputs);
    calculate->setObjectName(QString::number(IDC_CALCULATE));
    calculate->setGeometry(x, 352, 90, 28);
    connect(calculate, &QPushButton::clicked, this, [this] { OnCalculate(); });
    auto* close = new QPushButton(QStringLiteral("C&lose"), inputs);
    close->setObjectName(QString::number(IDC_CLOSE));
    close->setGeometry(x + 100, 352, 90, 28);
    connect(close, &QPushButton::clicked, this, [this] { OnCloseButton(); });

    m_pChartGroup = new QGroupBox(QStringLiteral("HP (light) and Torque (dark)"), this);
    m_pChartGroup->setObjectName(QString::number(IDC_CHART_GROUP));
    m_pChartGroup->setGeometry(kChartGroup);
    m_pChartFrame = new QFrame(this);
    m_pChartFrame->setObjectName(QString::number(IDC_CHART_FRAME));
    m_pChartFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_pChartFrame->setGeometry(kChartFrame);
}

QWidget* CCapDynoAnalysisView::Control(int id) const
{
    if (id == IDC_CHART_FRAME)
        return m_pChartFrame;
    return findChild<QWidget*>(QString::number(id));
}

void CCapDynoAnalysisView::SetWindowId(int id)
{
    m_nWindowId = id;
    if (m_pChart)
        m_pChart->m_nChannel = id;
}

void CCapDynoAnalysisView::SetHost(std::unique_ptr<IDynoAnalysisHost> host)
{
    m_pHost = std::move(host);
}

void CCapDynoAnalysisView::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, m_pTireRatio, m_nTireRatio);
    DDV_MinMaxInt(dx, m_pTireRatio, m_nTireRatio, 10, 90);
    DDX_Text(dx, m_pTireWidth, m_nTireWidth);
    DDV_MinMaxInt(dx, m_pTireWidth, m_nTireWidth, 170, 300);
    DDX_Text(dx, m_pStartTime, m_dStartTime);
    DDV_MinMaxDouble(dx, m_pStartTime, m_dStartTime, 0.0, 99999.0);
    DDX_Text(dx, m_pEndTime, m_dEndTime);
    DDV_MinMaxDouble(dx, m_pEndTime, m_dEndTime, 0.0, 99999.0);
    DDX_Text(dx, m_pWheelSize, m_nWheelSize);
    DDV_MinMaxInt(dx, m_pWheelSize, m_nWheelSize, 13, 18);
    DDX_CBIndex(dx, m_pCarType, m_nCarType);
    DDX_CBIndex(dx, m_pGear, m_nGear);
    DDX_Text(dx, m_pWeight, m_nVehicleWeight);
    DDV_MinMaxInt(dx, m_pWeight, m_nVehicleWeight, 2000, 4000);
    DDX_Text(dx, m_pTrannyLoss, m_nTrannyLoss);
    DDV_MinMaxInt(dx, m_pTrannyLoss, m_nTrannyLoss, 0, 50);
    DDX_Text(dx, m_pSmoothing, m_nRpmSmoothing);
    DDV_MinMaxInt(dx, m_pSmoothing, m_nRpmSmoothing, 2, 100);
}

bool CCapDynoAnalysisView::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    // A refused entry kept its value: its edit shows that value again, the one calculated with.
    ShowKeptValues(dx, [this](CDataExchange& show) { DoDataExchange(show); });
    return !dx.Failed();
}

void CCapDynoAnalysisView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    UpdateData(false);
    if (!m_pHost)
        m_pHost = FindDynoAnalysisHost(GetDocument());
    // Opened by the capture, the view takes its window id from its frame.
    if (m_nWindowId < 0 && GetParentFrame())
        m_nWindowId = GetParentFrame()->GetWindowId();
    // The frame fits the form exactly and keeps its position.
    resize(kFormSize);
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame()))
        frame->ResizeParentToFit();
    CreateChart();
    UpdateData(true);
    if (m_pHost)
        m_pHost->GetDynoTimes(&m_dStartTime, &m_dEndTime);
    UpdateData(false);
    m_resizer.Attach(this);
    m_resizer.AddChild(m_pChartFrame);
    m_resizer.AddChild(m_pChartGroup);
    m_resizer.AddChild(m_pChart);
}

void CCapDynoAnalysisView::CreateChart()
{
    delete m_pChart;
    m_pChart = new CDynoGraphWnd(this);
    m_pChart->SetHost(m_pHost.get());
    m_pChart->SetDocument(m_pHost ? m_pHost->GetGraphDoc() : nullptr);
    m_pChart->m_nChannel = m_nWindowId;
    m_pChart->SetAxisFormats("%.0f", "%.0f");
    m_pChart->SetTotalPoints(8001);
    m_pChart->SetXUnitsPerPoint(1.0);
    m_pChart->SetVisiblePoints(8001);
    m_pChart->SetGridDivisions(8, 10);
    m_pChart->SetYRange(0.0, 300.0);
    m_pChart->SetYFullRange(0.0, 600.0);
    m_pChart->setObjectName(QString::number(IDC_CHART_FRAME));
    m_pChart->setGeometry(kChartFrame.adjusted(kBorder, kBorder, -kBorder, -kBorder));
    m_pChart->show();
    m_pChart->SetFirstVisible(0);
}

void CCapDynoAnalysisView::OnCalculate()
{
    // A refused entry has been told and keeps the value it had; the calculation goes on with it
    // and with every entry beside it.
    UpdateData(true);
    if (!(m_dStartTime < m_dEndTime)) {
        CUiHook::MessageBox(QString::fromLatin1(kInvalidTimes));
        return;
    }
    const std::optional<double> ratio = DynoOverallRatio(m_nCarType, m_nGear);
    if (!ratio) {
        CUiHook::MessageBox(QString::fromLatin1(kNoCarOrGear));
        return;
    }
    if (!m_pHost)
        return;
    m_pHost->SetDynoTyre(m_nTireRatio, m_nTireWidth, m_nWheelSize);
    m_pHost->SetDynoGearAndLoss(*ratio, m_nTrannyLoss);
    m_pHost->SetDynoTimes(m_dStartTime, m_dEndTime);
    m_pHost->SetDynoWeight(m_nVehicleWeight);
    m_pHost->SetDynoSmoothing(m_nRpmSmoothing);
    m_pHost->CalculateDyno();
    if (m_pChart)
        m_pChart->Refresh();
}

void CCapDynoAnalysisView::OnCloseButton()
{
    if (auto* frame = dynamic_cast<QWidget*>(GetParentFrame()))
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}

void CCapDynoAnalysisView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_resizer.OnSize();
}

void CCapDynoAnalysisView::OnPrint(QPainter& painter, const CPrintInfo& info)
{
    if (m_pChart)
        m_pChart->Print(painter, info);
}

bool CCapDynoAnalysisView::PrintTo(QPrinter& printer)
{
    return CPrintSupport::PrintPages(*this, printer, false);
}

QSize CCapDynoAnalysisView::sizeHint() const
{
    return kFormSize;  // the frame fits the form
}
