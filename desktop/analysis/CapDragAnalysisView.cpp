#include "desktop/analysis/CapDragAnalysisView.h"

#include "capture/DragAnalysisDoc.h"
#include "desktop/analysis/AnalysisHost.h"
#include "desktop/graphmath/DragSummary.h"
#include "desktop/graphmath/NumberFormat.h"
#include "platform/docview/FrameWnd.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogUnits.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/UiHook.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The form's size: the dialog template's 276 by 242 units in pixels of its 8-point font.
// The form's height: the dialog template's 242 units in pixels of its 8-point font. Its width
// follows the details list, which shows its three columns whole beside its scroll bar.
constexpr int kFormHeight = 394;
constexpr int kDetailsLeft = 248;
constexpr int kColumnWidths[] = {40, 55, 45};
constexpr const char* kDistanceLabels[] = {"60'", "330'", "660'", "990'", "1320'"};

QLineEdit* MakeEdit(QWidget* parent, int id, QRect where, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setGeometry(where);
    edit->setReadOnly(readOnly);
    return edit;
}

void MakeLabel(QWidget* parent, const char* text, QRect where)
{
    (new QLabel(QString::fromLatin1(text), parent))->setGeometry(where);
}

}  // namespace

CCapDragAnalysisView::CCapDragAnalysisView()
{
    BuildForm();
}

CCapDragAnalysisView::~CCapDragAnalysisView() = default;

void CCapDragAnalysisView::BuildForm()
{
    auto* input = new QGroupBox(QStringLiteral("Input"), this);
    input->setGeometry(6, 6, 236, 60);
    MakeLabel(input, "Approx Run &Start Time", {8, 24, 150, 22});
    m_pStartTime = MakeEdit(input, IDC_START_TIME, {160, 24, 42, 22}, false);
    MakeLabel(input, "secs", {204, 24, 30, 22});

    auto* summary = new QGroupBox(QStringLiteral("Summary"), this);
    summary->setGeometry(6, 72, 236, 190);
    for (std::size_t i = 0; i < 5; ++i) {
        const int y = 24 + static_cast<int>(i) * 32;
        MakeLabel(summary, kDistanceLabels[i], {8, y, 40, 22});
        m_pSecs[i] = MakeEdit(summary, kSecsIds[i], {50, y, 50, 22}, true);
        MakeLabel(summary, "secs", {104, y, 30, 22});
        m_pMph[i] = MakeEdit(summary, kMphIds[i], {138, y, 50, 22}, true);
        MakeLabel(summary, "MPH", {192, y, 36, 22});
    }
    auto* calculate = new QPushButton(QStringLiteral("&Calculate"), this);
    calculate->setObjectName(QString::number(IDC_CALCULATE));
    calculate->setGeometry(6, 270, 236, 28);
    connect(calculate, &QPushButton::clicked, this, [this] { OnCalculate(); });
    m_btnAddSummary = new QPushButton(QStringLiteral("Add Summary to &Notes"), this);
    m_btnAddSummary->setObjectName(QString::number(IDC_ADD_SUMMARY));
    m_btnAddSummary->setGeometry(6, 304, 236, 28);
    connect(m_btnAddSummary, &QPushButton::clicked, this, [this] { OnAddSummaryToNotes(); });

    auto* details = new QGroupBox(QStringLiteral("&Details"), this);
    m_listDetails = new QTreeWidget(details);
    m_listDetails->setObjectName(QString::number(IDC_DETAILS));
    m_listDetails->setRootIsDecorated(false);
    m_listDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    int listWidth = 2 * m_listDetails->frameWidth() + m_listDetails->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int width : kColumnWidths)
        listWidth += CDialogUnits(*m_listDetails).ScaleX(width);
    m_listDetails->setGeometry(6, 20, listWidth, 356);
    details->setGeometry(kDetailsLeft, 6, listWidth + 12, 382);
    m_formSize = QSize(kDetailsLeft + listWidth + 12 + 6, kFormHeight);
    resize(m_formSize);
}

QWidget* CCapDragAnalysisView::Control(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

QLineEdit* CCapDragAnalysisView::Edit(int id) const
{
    return qobject_cast<QLineEdit*>(Control(id));
}

void CCapDragAnalysisView::SetHost(std::unique_ptr<IDragAnalysisHost> host)
{
    m_pHost = std::move(host);
}

void CCapDragAnalysisView::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, m_pStartTime, m_dStartTime);
    DDV_MinMaxDouble(dx, m_pStartTime, m_dStartTime, 0.0, 9999.0);
    for (std::size_t i = 0; i < 5; ++i) {
        DDX_Text(dx, m_pMph[i], m_strMph[i]);
        DDX_Text(dx, m_pSecs[i], m_strSecs[i]);
    }
}

bool CCapDragAnalysisView::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    // A refused start time kept its value: the edit shows that value again, the one searched from.
    ShowKeptValues(dx, [this](CDataExchange& show) { DoDataExchange(show); });
    return !dx.Failed();
}

void CCapDragAnalysisView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    UpdateData(false);
    if (!m_pHost)
        m_pHost = FindDragAnalysisHost(GetDocument());
    // Opened by the capture, the view takes its window id from its frame.
    if (m_nWindowId < 0 && GetParentFrame())
        m_nWindowId = GetParentFrame()->GetWindowId();
    resize(m_formSize);
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame()))
        frame->ResizeParentToFit();
    m_listDetails->setColumnCount(3);
    m_listDetails->setHeaderLabels({QStringLiteral("Time"), QStringLiteral("Distance"), QStringLiteral("MPH")});
    for (int column = 0; column < 3; ++column)
        m_listDetails->headerItem()->setTextAlignment(column, Qt::AlignLeft);
    for (int column = 0; column < 3; ++column)
        m_listDetails->setColumnWidth(column, CDialogUnits(*m_listDetails).ScaleX(kColumnWidths[column]));
    m_btnAddSummary->setEnabled(false);
}

void CCapDragAnalysisView::OnCalculate()
{
    // A refused entry has been told and keeps the value it had; the run is looked for from that.
    UpdateData(true);
    if (!m_pHost)
        return;
    CDragAnalysisDoc& drag = m_pHost->GetDragAnalysis();
    const CDragAnalysisDoc::StartResult found = drag.FindStart(m_dStartTime);
    if (found != CDragAnalysisDoc::StartResult::Found) {
        CUiHook::MessageBox(QString::fromLatin1(CDragAnalysisDoc::FindStartMessage(found)));
        return;
    }
    const CDragSummary summary = ComputeDragSummary([&](double feet) { return drag.GetTimeToDistance(feet); },
                                                    [&](double t) { return drag.GetSpeedAt(t); });
    if (!summary.ok) {
        CUiHook::MessageBox(QString::fromLatin1(summary.message.c_str()));
        return;
    }
    m_dStartTime = drag.GetStartTime();
    m_strSecs = summary.secsText;
    m_strMph = summary.mphText;
    UpdateData(false);
    FillDetails(0.0, summary.secs[4]);
    m_btnAddSummary->setEnabled(true);
}

void CCapDragAnalysisView::FillDetails(double from, double to)
{
    m_listDetails->clear();
    if (!m_pHost)
        return;
    const CDragAnalysisDoc& drag = m_pHost->GetDragAnalysis();
    // Both ends held inside the samples, so the list never runs past the data.
    const int first = std::max(0, drag.TimeToIndex(from));
    const int last = std::min(drag.TimeToIndex(to), drag.GetCount() - 1);
    const double fromDistance = drag.GetDistanceAt(from);
    QList<QTreeWidgetItem*> rows;
    for (int k = first; k <= last; ++k) {
        const double t = drag.IndexToTime(k) - drag.GetStartTime();
        const double distance = drag.GetDistanceAt(t) - fromDistance;
        const double speed = drag.GetSpeedAt(t);
        rows.push_back(new QTreeWidgetItem(QStringList{QString::fromStdString(FormatNumber("%.2f", t)),
                                                       QString::fromStdString(FormatNumber("%.1f", distance)),
                                                       QString::fromStdString(FormatNumber("%.1f", speed))}));
    }
    m_listDetails->addTopLevelItems(rows);
}

void CCapDragAnalysisView::OnAddSummaryToNotes()
{
    if (!m_pHost)
        return;
    std::string names[5], values[5];
    DragSummaryNotes(m_strSecs, m_strMph, names, values);
    m_pHost->SetDragAnalysisNotes(names, values);
}

QSize CCapDragAnalysisView::sizeHint() const
{
    return m_formSize;  // the frame fits the form
}
