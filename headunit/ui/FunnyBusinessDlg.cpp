#include "headunit/ui/FunnyBusinessDlg.h"

#include "headunit/Comms.h"
#include "platform/framework/DialogUnits.h"
#include "platform/framework/UiHook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <array>
#include <cstdio>

namespace {

constexpr std::array<const char*, 13> kCounterNames = {
    "Non-Maskable Interrupts",
    "NMI Code Address + 3",
    "Crank Sensor Junk Capture1's",
    "Crank Sensor Junk Capture6's",
    "Cam Sensor Resyncs",
    "Big T1PRs",
    "Ignition Junk Captures",
    "Ignition Pulse Too Short",
    "Ignition Pulse Too Long",
    "Ignition Short/Long Pulse Width",
    "Injector Junk Captures",
    "Injector Pulse Too Short",
    "Injector Short Pulse Width",
};

// The dialog's size in dialog units.
constexpr QSize kDialogSize{198, 212};

void ShowMessage(const char* text)
{
    CUiHook::MessageBox(QString::fromLatin1(text), QMessageBox::Ok);
}

}  // namespace

CFunnyBusinessDlg::CFunnyBusinessDlg(QWidget* parent, CommsFactory makeComms)
    : QDialog(parent)
    , m_btnClear(new QPushButton("&Clear"))
    , m_btnClearAll(new QPushButton("Clear &All"))
    , m_chkReread(new QCheckBox("&Reread every two seconds"))
    , m_makeComms(std::move(makeComms))
{
    if (!m_makeComms)
        m_makeComms = [this] { return std::make_unique<CComms>(nullptr, &m_commsUi); };
    setWindowTitle("Funny Business");

    auto* close = new QPushButton("C&lose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnClear);
    buttons->addWidget(m_btnClearAll);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_list);
    layout->addWidget(m_chkReread);
    layout->addLayout(buttons);
    m_list.SetShowSelAlways(true);
    resize(CDialogUnits(*this).ToPixels(kDialogSize));

    connect(m_btnClear, &QPushButton::clicked, this, &CFunnyBusinessDlg::OnClear);
    connect(m_btnClearAll, &QPushButton::clicked, this, &CFunnyBusinessDlg::OnClearAll);
    connect(m_chkReread, &QCheckBox::clicked, this, &CFunnyBusinessDlg::OnReread);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_list, &CListCtrlEx::ItemClicked, this, &CFunnyBusinessDlg::OnClickList);
    OnInitDialog();
}

CFunnyBusinessDlg::~CFunnyBusinessDlg()
{
    StopTimer();
}

const char* CFunnyBusinessDlg::CounterName(int index)
{
    if (index < 0 || index >= static_cast<int>(kCounterNames.size()))
        return "Unknown";
    return kCounterNames[static_cast<std::size_t>(index)];
}

QString CFunnyBusinessDlg::FormatCounter(int index, std::uint16_t wValue)
{
    char text[16];
    if (index == 1)
        std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(wValue));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(wValue));
    return QString::fromLatin1(text);
}

void CFunnyBusinessDlg::OnInitDialog()
{
    m_list.SetFullRowSel(true);
    const CDialogUnits units(m_list);
    m_list.InsertColumn(0, "Parameter", LVCFMT_LEFT, units.ScaleX(180));
    m_list.InsertColumn(1, "Value", LVCFMT_LEFT, units.ScaleX(70));
    m_btnClear->setEnabled(true);
    // The first read, once the dialog is on screen.
    QMetaObject::invokeMethod(this, &CFunnyBusinessDlg::OnTimer, Qt::QueuedConnection);
}

std::unique_ptr<CComms> CFunnyBusinessDlg::ConnectLink()
{
    std::unique_ptr<CComms> pComms = m_makeComms();
    if (!pComms || !pComms->Connect()) {
        ShowMessage("Connect failed.");
        return nullptr;
    }
    return pComms;
}

void CFunnyBusinessDlg::ReadCounters()
{
    std::unique_ptr<CComms> pComms = ConnectLink();
    if (!pComms)
        return;
    if (!pComms->ReadMemoryBlock(m_wCountAddress, 1, &m_wCount)) {
        ShowMessage("Read error fetching count.");
        return;
    }
    if (m_wCount > kMaxCounters)
        m_wCount = kMaxCounters;
    if (!pComms->ReadMemoryBlock(static_cast<std::uint16_t>(m_wCountAddress + 1), m_wCount, m_wCounters))
        ShowMessage("Read error fetching data.");
}

void CFunnyBusinessDlg::FillList()
{
    m_list.DeleteAllItems();
    for (int i = 0; i < m_wCount; ++i) {
        const int row = m_list.InsertItem(i, QString::fromLatin1(CounterName(i)));
        m_list.SetItemSelected(row, i == m_nSelected);
        m_list.SetItemText(row, 1, FormatCounter(i, m_wCounters[i]));
    }
}

void CFunnyBusinessDlg::OnTimer()
{
    ReadCounters();
    FillList();
}

void CFunnyBusinessDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimerId)
        OnTimer();
    else
        QDialog::timerEvent(event);
}

void CFunnyBusinessDlg::OnReread()
{
    if (m_chkReread->isChecked()) {
        if (!m_bTimerOn)
            m_nTimerId = startTimer(kRereadMilliseconds);
        m_bTimerOn = true;
    } else {
        StopTimer();
    }
}

void CFunnyBusinessDlg::StopTimer()
{
    if (m_bTimerOn)
        killTimer(m_nTimerId);
    m_bTimerOn = false;
    m_nTimerId = 0;
}

void CFunnyBusinessDlg::OnClickList(int item)
{
    if (item >= 0) {
        m_nSelected = item;
        m_btnClear->setEnabled(true);
    } else {
        m_btnClear->setEnabled(false);
    }
}

// Zeroes words of the counter block, then reads the counters again on a link of its own (the
// port must be free for it).
void CFunnyBusinessDlg::ClearWords(std::uint16_t wAddress, int nCount)
{
    {
        std::unique_ptr<CComms> pComms = ConnectLink();
        if (!pComms)
            return;
        const std::array<std::uint16_t, kMaxCounters> zeros{};
        if (nCount > 0)
            pComms->WriteMemoryBlock(wAddress, nCount, zeros.data());
        pComms->Disconnect();
    }
    ReadCounters();
    FillList();
}

void CFunnyBusinessDlg::OnClear()
{
    // Only a counter the head unit reported is written: past the count the word is no counter.
    const bool bCounter = m_nSelected >= 0 && m_nSelected < m_wCount;
    ClearWords(static_cast<std::uint16_t>(m_wCountAddress + 1 + m_nSelected), bCounter ? 1 : 0);
}

void CFunnyBusinessDlg::OnClearAll()
{
    ClearWords(static_cast<std::uint16_t>(m_wCountAddress + 1), m_wCount);
}

void CFunnyBusinessDlg::done(int result)
{
    StopTimer();
    QDialog::done(result);
}
