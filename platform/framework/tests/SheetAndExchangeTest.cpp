#include "platform/framework/DataExchange.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class CGearPage : public CPropertyPage {
public:
    explicit CGearPage(const QString& title) : CPropertyPage(title), m_pEdit(new QLineEdit(this)) {}

    bool OnInitDialog() override
    {
        ++inits;
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange& dx) override
    {
        DDX_Text(dx, m_pEdit, m_nGear);
        DDV_MinMaxInt(dx, m_pEdit, m_nGear, 1, 6);
    }
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }

    QLineEdit* m_pEdit;
    int m_nGear = 3;
    int inits = 0;
    int oks = 0;
    int cancels = 0;
};

struct SheetFixture {
    SheetFixture(int startPage = 0) : sheet("Dyno", nullptr, startPage)
    {
        for (int i = 0; i < 3; ++i) {
            pages[i] = new CGearPage(QString("Page %1").arg(i));
            sheet.AddPage(pages[i]);
        }
    }
    QTabWidget* Tabs() { return sheet.findChild<QTabWidget*>(); }

    CScriptedUi ui;
    CPropertySheet sheet;
    CGearPage* pages[3];
};

TEST(PropertySheet, PagesInitialiseWhenFirstShownAndOnlyShownPagesStore)
{
    SheetFixture f(1);
    f.ui.m_onDialog = [&](QDialog& d) {
        EXPECT_EQ(f.pages[0]->inits, 0);
        EXPECT_EQ(f.pages[1]->inits, 1);
        EXPECT_EQ(f.pages[1]->m_pEdit->text(), "3");
        f.Tabs()->setCurrentIndex(2);
        f.Tabs()->setCurrentIndex(1);
        EXPECT_EQ(f.pages[1]->inits, 1); // once only
        f.pages[2]->m_pEdit->setText("5"); // page 2 was left before this edit: not read back
        d.accept();
        return d.result();
    };
    EXPECT_EQ(f.sheet.DoModal(), QDialog::Accepted);
    EXPECT_EQ(f.pages[0]->oks, 0);
    EXPECT_EQ(f.pages[1]->oks, 1);
    EXPECT_EQ(f.pages[2]->oks, 1);
    EXPECT_EQ(f.pages[2]->m_nGear, 3);
}

TEST(PropertySheet, CancelReachesOnlyShownPages)
{
    SheetFixture f;
    f.ui.m_onDialog = [&](QDialog& d) {
        d.reject();
        return d.result();
    };
    EXPECT_EQ(f.sheet.DoModal(), QDialog::Rejected);
    EXPECT_EQ(f.pages[0]->cancels, 1);
    EXPECT_EQ(f.pages[1]->cancels, 0);
    EXPECT_EQ(f.pages[0]->oks, 0);
}

TEST(PropertySheet, BadValueKeepsThePageAndTheSheetOpen)
{
    SheetFixture f;
    f.ui.m_onDialog = [&](QDialog& d) {
        f.pages[0]->m_pEdit->setText("9");
        f.Tabs()->setCurrentIndex(1);
        EXPECT_EQ(f.Tabs()->currentIndex(), 0); // refused to leave
        d.accept();
        EXPECT_EQ(d.result(), 0); // still open
        f.pages[0]->m_pEdit->setText("4");
        d.accept();
        return d.result();
    };
    EXPECT_EQ(f.sheet.DoModal(), QDialog::Accepted);
    EXPECT_EQ(f.ui.m_messages, QStringList({"Please enter an integer between 1 and 6.",
                                            "Please enter an integer between 1 and 6."}));
    EXPECT_EQ(f.pages[0]->m_nGear, 4);
    EXPECT_EQ(f.pages[0]->oks, 1);
}

TEST(DataExchange, ReadsChecksAndReportsInTheCLocale)
{
    struct Case { QString text; double min, max; bool ok; double value; QString message; };
    const Case cases[] = {
        {"2.5", 0, 10, true, 2.5, ""},
        {" 7 ", 0, 10, true, 7, ""},
        {"1e1", 0, 10, true, 10, ""},
        {"2,5", 0, 10, false, 1, "Please enter a number."},
        {"", 0, 10, false, 1, "Please enter a number."},
        {"nan", 0, 10, false, 1, "Please enter a number."},
        {"11", 0, 10, false, 1, "Please enter a number between 0 and 10."},
        {"0.05", 0.1, 2.5, false, 1, "Please enter a number between 0.1 and 2.5."},
    };
    for (const auto& c : cases) {
        CScriptedUi ui;
        QWidget page;
        auto* edit = new QLineEdit(c.text, &page);
        double value = 1;
        CDataExchange dx(&page, true);
        DDX_Text(dx, edit, value);
        DDV_MinMaxDouble(dx, edit, value, c.min, c.max);
        EXPECT_EQ(!dx.Failed(), c.ok) << c.text.toStdString();
        EXPECT_EQ(value, c.value) << c.text.toStdString();
        EXPECT_EQ(ui.m_messages.value(0), c.message) << c.text.toStdString();
        EXPECT_LE(ui.m_messages.size(), 1); // one message for the entry
    }
}

TEST(DataExchange, ARefusedEntryKeepsItsValueAndTheEntriesBesideItAreRead)
{
    CScriptedUi ui;
    QWidget page;
    struct Entry { const char* typed; int kept; };
    const Entry entries[] = {{"9", 3}, {"4", 4}, {"abc", 3}, {"5", 5}, {"0", 3}};  // checked 1 to 6
    QLineEdit* edits[std::size(entries)];
    int values[std::size(entries)];
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        edits[i] = new QLineEdit(entries[i].typed, &page);
        values[i] = 3;
    }
    const auto exchange = [&](CDataExchange& dx) {
        for (std::size_t i = 0; i < std::size(entries); ++i) {
            DDX_Text(dx, edits[i], values[i]);
            DDV_MinMaxInt(dx, edits[i], values[i], 1, 6);
        }
    };
    CDataExchange dx(&page, true);
    exchange(dx);
    EXPECT_TRUE(dx.Failed());
    EXPECT_EQ(ui.m_messages, QStringList{IntRangeMessage(1, 6)});  // the first refusal's only
    EXPECT_EQ(dx.RefusedControls(), (std::vector<QWidget*>{edits[0], edits[2], edits[4]}));
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        EXPECT_EQ(values[i], entries[i].kept) << entries[i].typed;
        EXPECT_EQ(edits[i]->text(), entries[i].typed);  // a dialog keeps the text to correct it
    }
    EXPECT_EQ(edits[0]->selectedText(), "9");

    // A form going on with the kept values shows them in the refused controls only.
    edits[1]->setText("6");
    ShowKeptValues(dx, exchange);
    const QStringList shown{"3", "6", "3", "5", "3"};
    for (std::size_t i = 0; i < std::size(entries); ++i)
        EXPECT_EQ(edits[i]->text(), shown[static_cast<int>(i)]) << entries[i].typed;
    EXPECT_EQ(edits[0]->selectedText(), "3");
    EXPECT_EQ(ui.m_messages.size(), 1);
}

TEST(DataExchange, FillsControlsBothWays)
{
    QWidget page;
    auto* edit = new QLineEdit(&page);
    auto* box = new QCheckBox(&page);
    auto* combo = new QComboBox(&page);
    combo->addItems({"COM1", "COM2"});
    double d = 0.1;
    bool b = true;
    int index = 5; // outside the list: no selection
    std::string bytes = "caf\xe9";
    {
        CDataExchange dx(&page, false);
        DDX_Text(dx, edit, d);
        DDX_Check(dx, box, b);
        DDX_CBIndex(dx, combo, index);
    }
    EXPECT_EQ(edit->text(), "0.1");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(combo->currentIndex(), -1);
    {
        CDataExchange dx(&page, false);
        DDX_Text(dx, edit, bytes);
    }
    std::string back;
    CDataExchange dx(&page, true);
    DDX_Text(dx, edit, back);
    DDX_CBIndex(dx, combo, index);
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(index, -1);
}

} // namespace

namespace {

// A sheet of pages with the given titles, each page asking for the given size.
struct SizedSheet {
    SizedSheet(const QStringList& titles, QSize pageSize) : sheet("Sized")
    {
        for (const QString& title : titles) {
            auto* page = new CPropertyPage(title);
            page->setMinimumSize(pageSize);
            sheet.AddPage(page);
        }
    }
    int TabsWidth() const
    {
        QTabBar measure;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            measure.addTab(sheet.GetPage(i)->Title());
        return measure.sizeHint().width();
    }
    std::vector<QTabBar*> ShownBars() const
    {
        std::vector<QTabBar*> bars;
        for (QTabBar* bar : sheet.findChildren<QTabBar*>())
            if (!bar->isHidden() && bar->isVisibleTo(&const_cast<CPropertySheet&>(sheet)))
                bars.push_back(bar);
        return bars;
    }
    CPropertySheet sheet;
};

} // namespace

TEST(PropertySheet, OpensWideEnoughForItsLargestPageAndEveryTab)
{
    SizedSheet few({"Injector Scaling", "MAS Tweaks", "Load Switching", "Miscellaneous"}, QSize(200, 150));
    few.sheet.GetPage(2)->setMinimumSize(330, 280);  // the largest page, not the first
    few.sheet.FitToPages();
    EXPECT_EQ(few.sheet.GetTabRowCount(), 1);
    EXPECT_GE(few.sheet.width(), few.TabsWidth());
    EXPECT_GE(few.sheet.width(), 330);
    EXPECT_GE(few.sheet.height(), 280);
}

TEST(PropertySheet, TabsThatDoNotFitTheScreenGoIntoTwoRows)
{
    // Just more tabs than one row of the screen holds.
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    QStringList titles;
    QTabBar measure;
    for (int width = 0; width <= screenWidth;) {
        titles << QString("Tab title %1").arg(titles.size());
        measure.addTab(titles.back());
        width = measure.sizeHint().width();
    }
    SizedSheet many(titles, QSize(200, 150));
    ASSERT_GT(many.TabsWidth(), screenWidth) << "the test needs tabs wider than the screen";
    many.sheet.FitToPages();
    many.sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(many.sheet.GetTabRowCount(), 2);
    EXPECT_LE(many.sheet.frameGeometry().width(), screenWidth);
    const std::vector<QTabBar*> rows = many.ShownBars();
    ASSERT_EQ(rows.size(), 2u);
    int shown = 0;
    for (QTabBar* row : rows) {
        for (int i = 0; i < row->count(); ++i) {
            if (!row->isTabVisible(i))
                continue;
            ++shown;
            EXPECT_TRUE(row->rect().contains(row->tabRect(i))) << row->tabText(i).toStdString();
        }
    }
    EXPECT_EQ(shown, titles.size());

    // A tab of the second row shows its page; the first row then shows none of its tabs current.
    const int firstRowCount = rows[0]->count() - 1;
    rows[1]->setCurrentIndex(0);
    EXPECT_EQ(many.sheet.GetActiveIndex(), firstRowCount);
    EXPECT_FALSE(rows[0]->isTabVisible(rows[0]->currentIndex()));
    many.sheet.SetActivePage(1);
    EXPECT_EQ(rows[0]->currentIndex(), 1);
    EXPECT_FALSE(rows[1]->isTabVisible(rows[1]->currentIndex()));
    many.sheet.hide();
}

namespace {

// A page that fills its list only when it is first shown, as the settings pages do; the list
// asks to be as wide as its longest entry, though it could do with less.
class CLateTextPage : public CPropertyPage {
public:
    CLateTextPage(const QString& title, QString text) : CPropertyPage(title), m_strText(std::move(text))
    {
        m_pList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        (new QVBoxLayout(this))->addWidget(m_pList);
    }
    bool OnInitDialog() override
    {
        m_pList->addItem(m_strText);
        return CPropertyPage::OnInitDialog();
    }
    QComboBox* m_pList = new QComboBox;
    QString m_strText;
};

} // namespace

TEST(PropertySheet, GrowsForWhatAPageFillsInWhenFirstShownAndNeverShrinks)
{
    const QString wide = QString("A long device name ").repeated(3);
    const QString narrow = QStringLiteral("COM1");
    struct Case { QString text; bool grows; };
    for (const Case& c : {Case{wide, true}, Case{narrow, false}}) {
        CPropertySheet sheet("Grow");
        sheet.AddPage(new CLateTextPage("First", "First page"));
        auto* late = new CLateTextPage("Late", c.text);
        sheet.AddPage(late);
        sheet.FitToPages();
        sheet.show();
        QCoreApplication::processEvents();
        const QSize opened = sheet.size();
        sheet.SetActivePage(1);
        QCoreApplication::processEvents();
        EXPECT_GE(late->m_pList->width(), late->m_pList->sizeHint().width()) << c.text.toStdString();
        EXPECT_EQ(sheet.width() > opened.width(), c.grows) << c.text.toStdString();
        EXPECT_GE(sheet.height(), opened.height());
        sheet.hide();
    }
}
