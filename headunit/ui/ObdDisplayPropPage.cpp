#include "headunit/ui/ObdDisplayPropPage.h"

#include "headunit/Obd.h"
#include "platform/framework/DialogUnits.h"
#include "platform/framework/ListCtrlEx.h"
#include "platform/framework/UiHook.h"

#include <QStyle>
#include <QTimerEvent>

namespace {

// Every page is this large, in dialog units.
constexpr QSize kPageSize{265, 262};

QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CObdDisplayPropPage::CObdDisplayPropPage(const QString& title, QWidget* parent)
    : CPropertyPage(title, parent)
{
    setMinimumSize(CDialogUnits(*this).ToPixels(kPageSize));
}

CObdDisplayPropPage::~CObdDisplayPropPage()
{
    StopTimer();
}

bool CObdDisplayPropPage::OnSetActive()
{
    if (!m_bTimerRunning)
        StartTimer();
    return CPropertyPage::OnSetActive();
}

bool CObdDisplayPropPage::OnKillActive()
{
    StopTimer();
    return CPropertyPage::OnKillActive();
}

void CObdDisplayPropPage::StartTimer()
{
    if (!m_bTimerRunning)
        m_nTimerId = startTimer(kRefreshMilliseconds);
    m_bTimerRunning = true;
    Refresh();  // the first refresh does not wait a second
}

void CObdDisplayPropPage::StopTimer()
{
    if (m_bTimerRunning)
        killTimer(m_nTimerId);
    m_bTimerRunning = false;
    m_nTimerId = 0;
}

void CObdDisplayPropPage::timerEvent(QTimerEvent* event)
{
    if (m_bTimerRunning && event->timerId() == m_nTimerId)
        Refresh();
    else
        CPropertyPage::timerEvent(event);
}

bool CObdDisplayPropPage::ConfirmClear()
{
    return CUiHook::MessageBox(kConfirmClear, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Question)
        == QMessageBox::Yes;
}

void CObdDisplayPropPage::OnClear()
{
    if (!ConfirmClear())
        return;
    if (m_pObd)
        m_pObd->ClearTroubleCodes();  // blocks while the request runs
    Refresh();
}

void CObdDisplayPropPage::UpdateList(CListCtrlEx& list, const std::vector<std::string>& names,
                                     const std::vector<std::string>& values)
{
    const int n = static_cast<int>(names.size());
    const int m = list.GetItemCount();
    for (int i = 0; i < n; ++i) {
        const QString name = Latin1(names[static_cast<std::size_t>(i)]);
        const QString value = i < static_cast<int>(values.size()) ? Latin1(values[static_cast<std::size_t>(i)]) : QString();
        if (i < m) {
            if (list.GetItemText(i, 0) != name)
                list.SetItemText(i, 0, name);
            if (list.GetItemText(i, 1) != value)
                list.SetItemText(i, 1, value);
        } else {
            const int row = list.InsertItem(i, name);
            list.SetItemData(row, i);
            list.SetItemText(row, 1, value);
        }
    }
    for (int surplus = m - n; surplus > 0; --surplus)
        list.DeleteItem(n);
}

// The page is made wide enough for both columns side by side, with room for a scroll bar, so the
// sheet opens with every value readable.
namespace {

void WidenForColumns(CListCtrlEx& list)
{
    int width = 2 * list.frameWidth() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    for (int c = 0; c < list.columnCount(); ++c)
        width += list.columnWidth(c);
    list.setMinimumWidth(width);
}

}  // namespace

void CObdDisplayPropPage::SetUpParameterList(CListCtrlEx& list)
{
    list.SetFullRowSel(true);
    const CDialogUnits units(list);
    list.InsertColumn(0, "Parameter", LVCFMT_LEFT, units.ScaleX(223));
    list.InsertColumn(1, "Value", LVCFMT_LEFT, units.ScaleX(133));
    WidenForColumns(list);
}

void CObdDisplayPropPage::SetUpCodeList(CListCtrlEx& list)
{
    list.SetFullRowSel(true);
    const CDialogUnits units(list);
    list.InsertColumn(0, "Code", LVCFMT_LEFT, units.ScaleX(50));
    list.InsertColumn(1, "Explanation", LVCFMT_LEFT, units.ScaleX(306));
    WidenForColumns(list);
}
