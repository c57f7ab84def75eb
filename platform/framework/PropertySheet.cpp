#include "platform/framework/PropertySheet.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/UiHook.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

CPropertyPage::CPropertyPage(const QString& title, QWidget* parent)
    : QWidget(parent), m_strTitle(title)
{
}

bool CPropertyPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CPropertyPage::DoDataExchange(CDataExchange&)
{
}

bool CPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

bool CPropertyPage::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CPropertyPage::EnsureInitialized()
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    OnInitDialog();
}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, int startPage)
    : QDialog(parent)
    , m_pTabs(new QTabWidget(this))
    , m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
    , m_nStartPage(startPage)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_pRows = new QWidget(this);
    m_pRows->hide();
    auto* rows = new QVBoxLayout(m_pRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    layout->addWidget(m_pRows);
    layout->setSpacing(0);
    layout->addWidget(m_pTabs);
    layout->addSpacing(std::max(6, style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing)));
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnCurrentChanged);
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    m_aPages.push_back(page);
    m_bSwitching = true; // adding the first tab makes it current: that is not a visit
    m_pTabs->addTab(page, page->Title());
    m_bSwitching = false;
}

void CPropertySheet::SetActivePage(int index)
{
    if (index >= 0 && index < GetPageCount())
        m_pTabs->setCurrentIndex(index);
}

int CPropertySheet::GetActiveIndex() const
{
    return m_nShownPage;
}

int CPropertySheet::DoModal()
{
    if (m_aPages.empty())
        return QDialog::Rejected;
    const int start = m_nStartPage >= 0 && m_nStartPage < GetPageCount() ? m_nStartPage : 0;
    m_bSwitching = true;
    m_pTabs->setCurrentIndex(start);
    m_bSwitching = false;
    m_nShownPage = start;
    m_aPages[start]->EnsureInitialized();
    m_aPages[start]->OnSetActive();
    FitToPages();
    return CUiHook::ExecDialog(*this);
}

namespace {

// The width that tabs with these titles need side by side, none of them shortened.
int TabsWidth(const QTabBar& like, const QStringList& titles)
{
    QTabBar measure;
    measure.setFont(like.font());
    measure.setElideMode(Qt::ElideNone);
    measure.setUsesScrollButtons(false);
    for (const QString& title : titles)
        measure.addTab(title);
    return titles.isEmpty() ? 0 : measure.sizeHint().width();
}

} // namespace

void CPropertySheet::FitToPages()
{
    QTabBar* bar = m_pTabs->tabBar();
    QStringList titles;
    for (const CPropertyPage* page : m_aPages)
        titles << page->Title();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Room for the window frame and the sheet's own margins.
    const int frameAllowance = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 40;
    const int tabsWidth = TabsWidth(*bar, titles);
    const int roomForTabs = screen ? screen->availableGeometry().width() - frameAllowance : tabsWidth;
    if (tabsWidth <= roomForTabs) {
        // The tab widget's size then counts every tab in full, so the sheet is wide enough.
        bar->setElideMode(Qt::ElideNone);
        bar->setUsesScrollButtons(false);
    } else {
        // The first row takes as many tabs as fit, the second the rest.
        int firstRow = 1;
        while (firstRow < titles.size() && TabsWidth(*bar, titles.mid(0, firstRow + 1)) <= roomForTabs)
            ++firstRow;
        ShowTwoRows(firstRow);
    }
    adjustSize();
    resize(size().boundedTo(RoomOnScreen()));
}

// Never larger than the screen's work area, with room for the window frame and the sheet's own
// margins; the pages' own scrolling takes the rest.
QSize CPropertySheet::RoomOnScreen() const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int frameAllowance = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 40;
    return screen->availableGeometry().size() - QSize(frameAllowance, frameAllowance + 40);
}

// A page fills its controls when it is first shown, and its texts may then need more room than
// the sheet was opened with: the sheet grows for them, within the screen, and never shrinks.
void CPropertySheet::GrowToPages(CPropertyPage& page)
{
    // The page is not on the screen yet, so the layouts around it have not heard of its
    // controls' new sizes.
    if (page.layout())
        page.layout()->invalidate();
    page.updateGeometry();
    m_pTabs->updateGeometry();
    layout()->invalidate();
    const QSize grown = size().expandedTo(sizeHint()).boundedTo(RoomOnScreen().expandedTo(size()));
    if (grown == size())
        return;
    resize(grown);
    KeepOnScreen();
}

// A sheet that grew past the screen's edge moves back onto it.
void CPropertySheet::KeepOnScreen()
{
    const QScreen* screen = this->screen();
    if (!isVisible() || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect framed = frameGeometry();
    const int dx = std::min(0, area.right() - framed.right()) + std::max(0, area.left() - framed.left());
    const int dy = std::min(0, area.bottom() - framed.bottom()) + std::max(0, area.top() - framed.top());
    if (dx != 0 || dy != 0)
        move(pos() + QPoint(dx, dy));
}

int CPropertySheet::GetTabRowCount() const
{
    return m_pRows->isHidden() ? 1 : 2;
}

void CPropertySheet::ShowTwoRows(int firstRowCount)
{
    m_nFirstRowCount = firstRowCount;
    auto* rows = static_cast<QVBoxLayout*>(m_pRows->layout());
    for (int row = 0; row < 2; ++row) {
        auto* bar = new QTabBar(m_pRows);
        bar->setExpanding(true);
        bar->setElideMode(Qt::ElideNone);
        bar->setUsesScrollButtons(false);
        bar->setDrawBase(row == 1);
        const int first = row == 0 ? 0 : firstRowCount;
        const int last = row == 0 ? firstRowCount : GetPageCount();
        for (int i = first; i < last; ++i)
            bar->addTab(m_aPages[static_cast<std::size_t>(i)]->Title());
        bar->addTab(QString());
        bar->setTabVisible(last - first, false);
        connect(bar, &QTabBar::currentChanged, this, [this, first, last](int i) {
            if (!m_bSwitching && i >= 0 && first + i < last)
                m_pTabs->setCurrentIndex(first + i);
        });
        rows->addWidget(bar);
        m_pRowBars[row] = bar;
    }
    m_pTabs->tabBar()->hide();
    m_pRows->show();
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CPropertySheet::SelectInRows);
    SelectInRows(m_pTabs->currentIndex());
}

// The row of the current page shows it selected; the other row selects its hidden tab.
void CPropertySheet::SelectInRows(int index)
{
    const bool switching = m_bSwitching;
    m_bSwitching = true;
    for (int row = 0; row < 2; ++row) {
        QTabBar* bar = m_pRowBars[row];
        const int first = row == 0 ? 0 : m_nFirstRowCount;
        const int count = bar->count() - 1;
        bar->setCurrentIndex(index >= first && index < first + count ? index - first : count);
    }
    m_bSwitching = switching;
}

void CPropertySheet::OnCurrentChanged(int index)
{
    if (m_bSwitching || index < 0)
        return;
    if (m_nShownPage >= 0 && m_nShownPage != index && !m_aPages[m_nShownPage]->OnKillActive()) {
        m_bSwitching = true; // the page refused to be left: go back to it
        m_pTabs->setCurrentIndex(m_nShownPage);
        m_bSwitching = false;
        return;
    }
    m_nShownPage = index;
    const bool bFirstShow = !m_aPages[index]->IsInitialized();
    m_aPages[index]->EnsureInitialized();
    m_aPages[index]->OnSetActive();
    if (bFirstShow)
        GrowToPages(*m_aPages[index]);
}

void CPropertySheet::accept()
{
    if (m_nShownPage >= 0 && !m_aPages[m_nShownPage]->OnKillActive())
        return;
    for (CPropertyPage* page : m_aPages)
        if (page->IsInitialized())
            page->OnOK();
    QDialog::accept();
}

void CPropertySheet::reject()
{
    for (CPropertyPage* page : m_aPages)
        if (page->IsInitialized())
            page->OnCancel();
    QDialog::reject();
}
