// The OBD-II pages over a filled reader table: what each list shows, the refresh that touches
// only changed cells, the timer that runs only while a page is shown, and Clear with its question.
#include "headunit/Obd.h"
#include "headunit/ui/ObdDisplayPropPage1.h"
#include "headunit/ui/ObdDisplayPropPage2.h"
#include "headunit/ui/ObdDisplayPropPage3.h"
#include "platform/framework/ScriptedUi.h"
#include "platform/framework/tests/CutTextCheck.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

ObdPidRecord& Record(std::uint8_t mode, std::uint8_t pid)
{
    for (ObdPidRecord& record : ObdPidTable)
        if (record.mode == mode && record.pid == pid)
            return record;
    ADD_FAILURE() << "no record of mode " << int{mode} << " PID " << int{pid};
    return ObdPidTable[0];
}

void Answer(std::uint8_t mode, std::uint8_t pid, std::array<std::uint8_t, 4> data)
{
    std::lock_guard<std::mutex> lock(CObd::s_hLock);
    ObdPidRecord& record = Record(mode, pid);
    record.data = data;
    record.valid = true;
}

Strings Column(CListCtrlEx& list, int column)
{
    Strings texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.push_back(list.GetItemText(i, column).toStdString());
    return texts;
}

class ObdDisplayPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Engine speed, coolant temperature and vehicle speed, and every mode-1 record listed
        // under Advanced but not Basic, so the two views differ in length.
        Answer(1, 0x0C, {0x0D, 0x48, 0, 0});
        Answer(1, 0x05, {0x5A, 0, 0, 0});
        Answer(1, 0x0D, {0x40, 0, 0, 0});
        for (ObdPidRecord& record : ObdPidTable)
            if (record.mode == 1 && record.showAdvanced && !record.showBasic)
                Answer(1, record.pid, {0x10, 0x20, 0, 0});
        m_pPage1->SetObd(&m_obd);
        m_pPage2->SetObd(&m_obd);
        m_pPage3->SetObd(&m_obd);
    }

    static void SetCodes(CObd::CodeBuffer& buffer, std::initializer_list<std::uint8_t> bytes)
    {
        std::lock_guard<std::mutex> lock(CObd::s_hLock);
        buffer.fill(0);
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
    }

    // Runs the sheet opening on a page; while it is "on screen" the test does its work.
    void RunSheet(int page, const std::function<void()>& work)
    {
        m_ui.m_onDialog = [&](QDialog&) {
            work();
            return QDialog::Rejected;
        };
        m_pSheet = std::make_unique<CPropertySheet>("On-Board Diagnostics", nullptr, page);
        m_pSheet->AddPage(m_pPage1);
        m_pSheet->AddPage(m_pPage2);
        m_pSheet->AddPage(m_pPage3);
        m_pSheet->DoModal();
    }

    CObd m_obd;  // no link: a clear request goes nowhere, the codes are forgotten all the same
    CScriptedUi m_ui;
    // The sheet owns the pages once they are added.
    CObdDisplayPropPage1* m_pPage1 = new CObdDisplayPropPage1;
    CObdDisplayPropPage2* m_pPage2 = new CObdDisplayPropPage2;
    CObdDisplayPropPage3* m_pPage3 = new CObdDisplayPropPage3;
    std::unique_ptr<CPropertySheet> m_pSheet;
};

TEST(ObdUpdateList, EndsWithExactlyTheGivenRowsInPlace)
{
    struct Case {
        Strings before;
        Strings after;
    };
    const Case cases[] = {
        {{}, {"a", "b"}},
        {{"a", "b", "c"}, {"a"}},
        {{"a", "b"}, {"b", "a"}},
        {{"a"}, {}},
    };
    for (const Case& c : cases) {
        CListCtrlEx list;
        CObdDisplayPropPage::SetUpParameterList(list);
        CObdDisplayPropPage::UpdateList(list, c.before, c.before);
        CObdDisplayPropPage::UpdateList(list, c.after, Strings(c.after.size(), "v"));
        EXPECT_EQ(Column(list, 0), c.after);
        EXPECT_EQ(Column(list, 1), Strings(c.after.size(), "v"));
        for (int i = 0; i < list.GetItemCount(); ++i)
            EXPECT_EQ(list.GetItemData(i), i);
    }
}

TEST_F(ObdDisplayPagesTest, InformationShowsTheReadersBasicRowsAtOnce)
{
    RunSheet(0, [&] {
        Strings names;
        Strings values;
        m_obd.GetParameters(true, false, false, false, names, values);
        ASSERT_GE(names.size(), 3u);
        EXPECT_EQ(Column(m_pPage1->GetList(), 0), names);
        EXPECT_EQ(Column(m_pPage1->GetList(), 1), values);
        EXPECT_TRUE(m_pPage1->GetBasicButton().isChecked());
        EXPECT_TRUE(m_pPage1->IsTimerRunning());
        EXPECT_FALSE(m_pPage3->IsInitialized());
    });
}

TEST_F(ObdDisplayPagesTest, OpeningOnPendingCodesFillsThatPageAtOnceAndNoOther)
{
    SetCodes(CObd::s_abPendingCodes, {0x01, 0x71});
    RunSheet(2, [&] {
        EXPECT_EQ(Column(m_pPage3->GetCodeList(), 0), Strings{"P0171"});
        EXPECT_EQ(Column(m_pPage3->GetCodeList(), 1), Strings{CObd::LookupTroubleCode("P0171")});
        EXPECT_TRUE(m_pPage3->IsTimerRunning());
        EXPECT_FALSE(m_pPage1->IsInitialized());
        EXPECT_FALSE(m_pPage1->IsTimerRunning());
    });
}

TEST_F(ObdDisplayPagesTest, StoredCodesPageShowsCodesAndFreezeFrame)
{
    SetCodes(CObd::s_abStoredCodes, {0x03, 0x00, 0x01, 0x71});
    RunSheet(1, [&] {
        EXPECT_EQ(Column(m_pPage2->GetCodeList(), 0), (Strings{"P0300", "P0171"}));
        Strings names;
        Strings values;
        m_obd.GetParameters(false, false, false, true, names, values);
        EXPECT_EQ(Column(m_pPage2->GetFreezeFrameList(), 0), names);
    });
}

TEST_F(ObdDisplayPagesTest, BackToBasicShrinksTheListFromTheEndKeepingRowsInPlace)
{
    RunSheet(0, [&] {
        CListCtrlEx& list = m_pPage1->GetList();
        const Strings basic = Column(list, 0);
        list.SetItemSelected(1, true);
        m_pPage1->GetAdvancedButton().click();
        EXPECT_FALSE(m_pPage1->m_bBasic);
        EXPECT_TRUE(m_pPage1->m_bAdvanced);
        const int advancedRows = list.GetItemCount();
        ASSERT_GT(advancedRows, static_cast<int>(basic.size()));

        m_pPage1->GetBasicButton().click();
        EXPECT_EQ(Column(list, 0), basic);
        EXPECT_TRUE(list.IsItemSelected(1));
    });
}

TEST_F(ObdDisplayPagesTest, AChangedValueRewritesOnlyItsCell)
{
    RunSheet(0, [&] {
        CListCtrlEx& list = m_pPage1->GetList();
        const Strings before = Column(list, 1);
        QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
        Answer(1, 0x0C, {0x1A, 0x90, 0, 0});  // engine speed rises
        m_pPage1->Refresh();
        ASSERT_EQ(changed.count(), 1);
        const QModelIndex cell = changed.at(0).at(0).toModelIndex();
        EXPECT_EQ(cell.column(), 1);
        EXPECT_NE(list.GetItemText(cell.row(), 1).toStdString(), before[static_cast<std::size_t>(cell.row())]);

        changed.clear();
        m_pPage1->Refresh();
        EXPECT_EQ(changed.count(), 0);
    });
}

TEST_F(ObdDisplayPagesTest, OnlyTheShownPageRunsItsTimer)
{
    RunSheet(2, [&] {
        ASSERT_TRUE(m_pPage3->IsTimerRunning());
        m_pSheet->SetActivePage(0);
        EXPECT_FALSE(m_pPage3->IsTimerRunning());
        EXPECT_TRUE(m_pPage1->IsTimerRunning());
        m_pSheet->SetActivePage(2);
        EXPECT_TRUE(m_pPage3->IsTimerRunning());
        EXPECT_FALSE(m_pPage1->IsTimerRunning());
    });
}

TEST_F(ObdDisplayPagesTest, ClearAsksAndClearsOnlyOnYes)
{
    SetCodes(CObd::s_abPendingCodes, {0x01, 0x71});
    SetCodes(CObd::s_abStoredCodes, {0x03, 0x00});
    RunSheet(2, [&] {
        for (QMessageBox::StandardButton refusal : {QMessageBox::No, QMessageBox::Cancel}) {
            m_ui.m_answers.push_back(refusal);
            m_pPage3->GetClearButton().click();
        }
        EXPECT_EQ(CObd::s_abPendingCodes[1], 0x71);
        EXPECT_EQ(Column(m_pPage3->GetCodeList(), 0), Strings{"P0171"});

        m_ui.m_answers.push_back(QMessageBox::Yes);
        m_pPage3->GetClearButton().click();
        EXPECT_EQ(Column(m_pPage3->GetCodeList(), 0), Strings{"None"});
        EXPECT_EQ(Column(m_pPage3->GetCodeList(), 1), Strings{"No trouble codes found"});
        ASSERT_EQ(m_ui.m_messages.size(), 3);
        EXPECT_EQ(m_ui.m_messages[0], CObdDisplayPropPage::kConfirmClear);
    });
    EXPECT_EQ(CObd::s_abStoredCodes[0], 0);  // both buffers are forgotten
}

TEST_F(ObdDisplayPagesTest, StoredCodesClearRefreshesBothLists)
{
    SetCodes(CObd::s_abStoredCodes, {0x03, 0x00});
    RunSheet(1, [&] {
        m_ui.m_answers.push_back(QMessageBox::Yes);
        m_pPage2->GetClearButton().click();
        EXPECT_EQ(m_ui.m_messages.size(), 1);
        EXPECT_EQ(Column(m_pPage2->GetCodeList(), 0), Strings{"None"});
    });
}

// The long texts of the pages: the fuel system's state, an oxygen sensor by bank and position,
// the monitor tests, and trouble codes with their explanations, all whole in their columns as the
// sheet opens.
TEST_F(ObdDisplayPagesTest, EveryParameterValueAndCodeShowsWhole)
{
    Answer(1, 0x03, {0x02, 0, 0, 0});  // "Closed Loop (Normal)"
    Answer(1, 0x13, {0x01, 0, 0, 0});  // the oxygen sensor of bank 1 before the catalyst
    Answer(1, 0x14, {0x80, 0, 0, 0});
    SetCodes(CObd::s_abStoredCodes, {0x03, 0x00, 0x01, 0x71});
    SetCodes(CObd::s_abPendingCodes, {0x01, 0x71});
    RunSheet(0, [&] {
        m_pSheet->show();
        QCoreApplication::processEvents();
        for (QRadioButton* view : {&m_pPage1->GetBasicButton(), &m_pPage1->GetAdvancedButton(), &m_pPage1->GetTestsButton()}) {
            view->click();
            ASSERT_GT(m_pPage1->GetList().GetItemCount(), 0);
            EXPECT_EQ(korvane::testing::TextsCut(*m_pSheet).join("\n").toStdString(), "") << view->text().toStdString();
        }
        for (int page : {1, 2}) {
            m_pSheet->SetActivePage(page);
            QCoreApplication::processEvents();
            EXPECT_EQ(korvane::testing::TextsCut(*m_pSheet).join("\n").toStdString(), "") << "page " << page + 1;
        }
        m_pSheet->hide();
    });
}

}  // namespace
