#pragma once
// Property sheets and pages. A page initialises itself (OnInitDialog) the first time it is shown,
// exchanges its data in DoDataExchange, and takes part in OK and Cancel only if it was shown:
//
//   class CMyPage : public CPropertyPage {
//       bool OnInitDialog() override { CPropertyPage::OnInitDialog(); ...fill...; return true; }
//       void OnOK() override { ...store...; CPropertyPage::OnOK(); }
//   };
//   CPropertySheet sheet("Korvane Win Settings");
//   sheet.AddPage(new CMyPage);          // the sheet owns its pages
//   if (sheet.DoModal() == QDialog::Accepted) ...
//
// Leaving a page (another tab, or OK) runs its OnKillActive, which by default reads and checks
// its controls (UpdateData(true)); a page that fails keeps the focus and the sheet stays open.
// DoModal runs through CUiHook::ExecDialog, so tests script it.
//
// A sheet opens at the size that its largest page and all its tabs need, and grows when a page
// shown later for the first time needs more room for what it filled in. When the tabs do not fit
// in one row on the screen, they are shown in two rows.
#include <QDialog>
#include <QWidget>

#include <vector>

class CDataExchange;
class QDialogButtonBox;
class QTabBar;
class QTabWidget;

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyPage(const QString& title, QWidget* parent = nullptr);

    // Called once, when the page is first shown; the base fills the controls (UpdateData(false)).
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange& dx);
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive();
    // Called at OK (after the active page's OnKillActive) for every page that was shown.
    virtual void OnOK() {}
    virtual void OnCancel() {}

    bool UpdateData(bool saveAndValidate);
    bool IsInitialized() const { return m_bInitialized; }
    const QString& Title() const { return m_strTitle; }

private:
    friend class CPropertySheet;
    void EnsureInitialized();

    QString m_strTitle;
    bool m_bInitialized = false;
};

class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr, int startPage = 0);

    void AddPage(CPropertyPage* page);
    void SetTitle(const QString& caption) { setWindowTitle(caption); }
    void SetActivePage(int index);
    int GetActiveIndex() const;
    int GetPageCount() const { return static_cast<int>(m_aPages.size()); }
    CPropertyPage* GetPage(int index) const { return m_aPages.at(index); }

    int DoModal();
    // Lays the tabs out for the screen (one row, or two) and sizes the sheet for its pages and
    // tabs; DoModal does this before the sheet is shown.
    void FitToPages();
    // The rows of tabs shown: 1, or 2 when one row would not fit the screen.
    int GetTabRowCount() const;

    void accept() override; // OK
    void reject() override; // Cancel

private:
    QSize RoomOnScreen() const;
    void GrowToPages(CPropertyPage& page);
    void KeepOnScreen();
    void OnCurrentChanged(int index);
    void ShowTwoRows(int firstRowCount);
    void SelectInRows(int index);

    QTabWidget* m_pTabs;
    QDialogButtonBox* m_pButtons;
    std::vector<CPropertyPage*> m_aPages;
    int m_nStartPage;
    int m_nShownPage = -1;
    bool m_bSwitching = false;
    // Two rows of tabs: each bar holds its row's pages and one hidden last tab, current while
    // the current page lies in the other row.
    QWidget* m_pRows = nullptr;
    QTabBar* m_pRowBars[2] = {nullptr, nullptr};
    int m_nFirstRowCount = 0;
};
