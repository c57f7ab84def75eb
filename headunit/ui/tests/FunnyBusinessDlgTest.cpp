// The fault-counter dialog against the in-process head-unit model: reading when it opens, the
// rows it lists, clearing one or all counters, the reread timer, and the failures it reports.
#include "headunit/ui/FunnyBusinessDlg.h"

#include "headunit/Comms.h"
#include "headunit/tests/FakeClock.h"
#include "headunit/tests/RecordingCommsUi.h"
#include "headunit/ui/CommsQtUi.h"
#include "platform/framework/ScriptedUi.h"
#include "platform/framework/tests/CutTextCheck.h"
#include "platform/framework/tests/TitleTipCheck.h"
#include "platform/serial/FakeSerialPort.h"
#include "tools/headunit-sim/HeadUnitModel.h"
#include "tools/headunit-sim/SimulatedSerialPort.h"
#include "testing/EventCounter.h"
#include "testing/RealDisplay.h"
#include "testing/RealPointer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

constexpr std::uint16_t kCountAddress = 0x0F80;

class FunnyBusinessDlgTest : public ::testing::Test {
protected:
    // Links on the model, one per read or clear.
    CFunnyBusinessDlg::CommsFactory SimulatedLinks()
    {
        return [this] {
            ++m_nLinks;
            auto pPort = std::make_unique<CSimulatedSerialPort>(m_model, [this] { return m_clock.Now(); });
            return std::make_unique<CComms>(std::move(pPort), &m_linkUi, &m_clock);
        };
    }

    void SetCounters(std::uint16_t wCount, const std::vector<std::uint16_t>& values)
    {
        m_model.SetWord(kCountAddress, wCount);
        for (std::size_t i = 0; i < values.size(); ++i)
            m_model.SetWord(static_cast<std::uint16_t>(kCountAddress + 1 + i), values[i]);
    }

    // The dialog as it stands once its first read has run.
    std::unique_ptr<CFunnyBusinessDlg> OpenDialog()
    {
        auto pDlg = std::make_unique<CFunnyBusinessDlg>(nullptr, SimulatedLinks());
        QCoreApplication::processEvents();
        return pDlg;
    }

    std::vector<CHeadUnitModel::CommandWords> Writes() const
    {
        std::vector<CHeadUnitModel::CommandWords> found;
        for (const auto& words : m_model.GetCommandLog())
            if (words[1] == CMD_WRITE_MEMORY)
                found.push_back(words);
        return found;
    }

    CScriptedUi m_ui;
    CFakeClock m_clock;
    CRecordingCommsUi m_linkUi;
    CHeadUnitModel m_model;
    int m_nLinks = 0;
};

// A unit as the simulator starts it has picked up some faults, so the dialog can be tried by hand.
TEST_F(FunnyBusinessDlgTest, TheSimulatorStartsWithSomeCountersSet)
{
    auto pDlg = OpenDialog();
    CListCtrlEx& list = pDlg->GetList();
    ASSERT_EQ(list.GetItemCount(), 13);
    EXPECT_EQ(list.GetItemText(0, 1), "2");
    EXPECT_EQ(list.GetItemText(1, 1), "0x12ab");
    EXPECT_EQ(list.GetItemText(6, 0), "Ignition Junk Captures");
    EXPECT_EQ(list.GetItemText(6, 1), "41");
    EXPECT_EQ(list.GetItemText(12, 1), "2");
}

TEST_F(FunnyBusinessDlgTest, OpeningReadsAtOnceAndSelectsTheFirstRow)
{
    SetCounters(3, {5, 4779, 0});
    auto pDlg = OpenDialog();
    CListCtrlEx& list = pDlg->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "Non-Maskable Interrupts");
    EXPECT_EQ(list.GetItemText(0, 1), "5");
    EXPECT_EQ(list.GetItemText(1, 0), "NMI Code Address + 3");
    EXPECT_EQ(list.GetItemText(1, 1), "0x12ab");
    EXPECT_EQ(list.GetItemText(2, 1), "0");
    EXPECT_TRUE(list.IsItemSelected(0));
    EXPECT_FALSE(list.IsItemSelected(1));
    EXPECT_TRUE(pDlg->GetClearButton().isEnabled());
    EXPECT_EQ(m_nLinks, 1);
    EXPECT_TRUE(m_ui.m_messages.isEmpty());
}

TEST_F(FunnyBusinessDlgTest, ListsAsManyRowsAsTheCountUpToTheLimit)
{
    struct Case {
        std::uint16_t wCount;
        int nRows;
    };
    for (const Case& c : {Case{0, 0}, Case{20, 20}, Case{300, 127}}) {
        SetCounters(c.wCount, std::vector<std::uint16_t>(200, 9));
        auto pDlg = OpenDialog();
        CListCtrlEx& list = pDlg->GetList();
        ASSERT_EQ(list.GetItemCount(), c.nRows) << c.wCount;
        EXPECT_EQ(pDlg->GetCount(), c.nRows);
        if (c.nRows > 13) {
            EXPECT_EQ(list.GetItemText(12, 0), "Injector Short Pulse Width");
            EXPECT_EQ(list.GetItemText(13, 0), "Unknown");
            EXPECT_EQ(list.GetItemText(c.nRows - 1, 0), "Unknown");
            EXPECT_EQ(list.GetItemText(c.nRows - 1, 1), "9");
        }
    }
}

// The two crank-sensor rows differ only in their last letters: the column must show every
// counter's name whole, or they cannot be told apart.
TEST_F(FunnyBusinessDlgTest, EveryCounterNameAndValueShowsWhole)
{
    SetCounters(13, {2, 4779, 65535, 65535, 7, 1, 41, 0, 0, 65535, 3, 0, 2});
    auto pDlg = OpenDialog();
    pDlg->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(pDlg->GetList().GetItemCount(), 13);
    EXPECT_EQ(korvane::testing::TextsCut(*pDlg).join("\n").toStdString(), "");
}

TEST_F(FunnyBusinessDlgTest, ClearZeroesTheClickedCounterAndReadsAgain)
{
    SetCounters(4, {11, 22, 33, 44});
    auto pDlg = OpenDialog();

    // Without a click, Clear zeroes counter 0.
    pDlg->GetClearButton().click();
    EXPECT_EQ(m_model.GetWord(kCountAddress + 1), 0);
    EXPECT_EQ(pDlg->GetList().GetItemText(0, 1), "0");

    pDlg->OnClickList(2);
    pDlg->GetClearButton().click();
    EXPECT_EQ(m_model.GetWord(kCountAddress + 3), 0);
    EXPECT_EQ(m_model.GetWord(kCountAddress + 2), 22);
    EXPECT_EQ(m_model.GetWord(kCountAddress + 4), 44);
    EXPECT_EQ(m_model.GetWord(kCountAddress), 4);
    EXPECT_EQ(pDlg->GetList().GetItemText(2, 1), "0");
    EXPECT_TRUE(pDlg->GetList().IsItemSelected(2));
    EXPECT_EQ(Writes().size(), 2u);
}

TEST_F(FunnyBusinessDlgTest, ClickBelowTheRowsDisablesClearAndKeepsTheSelection)
{
    SetCounters(3, {1, 2, 3});
    auto pDlg = OpenDialog();
    pDlg->OnClickList(1);
    pDlg->OnClickList(-1);
    EXPECT_FALSE(pDlg->GetClearButton().isEnabled());
    EXPECT_EQ(pDlg->GetSelected(), 1);
}

TEST_F(FunnyBusinessDlgTest, ClearAllZeroesEveryCounterButNotTheCount)
{
    SetCounters(15, std::vector<std::uint16_t>(16, 7));
    auto pDlg = OpenDialog();
    pDlg->GetClearAllButton().click();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(m_model.GetWord(static_cast<std::uint16_t>(kCountAddress + 1 + i)), 0) << i;
    EXPECT_EQ(m_model.GetWord(kCountAddress + 16), 7);  // past the count
    EXPECT_EQ(m_model.GetWord(kCountAddress), 15);
    EXPECT_EQ(pDlg->GetList().GetItemText(14, 1), "0");
}

TEST_F(FunnyBusinessDlgTest, WithNoCountersClearingWritesNothingAndReadsAgain)
{
    SetCounters(0, {5});
    auto pDlg = OpenDialog();
    pDlg->GetClearAllButton().click();
    pDlg->GetClearButton().click();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(m_model.GetWord(kCountAddress + 1), 5);
    EXPECT_EQ(m_nLinks, 5);  // the first read, then a connect and a read for each clear
}

TEST_F(FunnyBusinessDlgTest, RereadTimerRunsWhileTickedAndStopsWhenTheDialogCloses)
{
    SetCounters(1, {1});
    auto pDlg = OpenDialog();
    pDlg->GetRereadCheck().click();
    ASSERT_TRUE(pDlg->IsTimerOn());

    m_model.SetWord(kCountAddress + 1, 2);
    QTimerEvent tick(pDlg->GetTimerId());
    QCoreApplication::sendEvent(pDlg.get(), &tick);
    EXPECT_EQ(pDlg->GetList().GetItemText(0, 1), "2");

    pDlg->GetRereadCheck().click();
    EXPECT_FALSE(pDlg->IsTimerOn());

    pDlg->GetRereadCheck().click();
    pDlg->reject();
    EXPECT_FALSE(pDlg->IsTimerOn());
}

TEST_F(FunnyBusinessDlgTest, ABusyPortShowsTheSerialErrorThenConnectFailed)
{
    CCommsQtUi qtUi;
    auto makeBusyLink = [&qtUi, this] {
        auto pPort = std::make_unique<CFakeSerialPort>();
        pPort->m_nOpenError = EBUSY;
        return std::make_unique<CComms>(std::move(pPort), &qtUi, &m_clock);
    };
    CFunnyBusinessDlg dlg(nullptr, makeBusyLink);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_ui.m_messages.size(), 2);
    EXPECT_TRUE(m_ui.m_messages[0].contains("COM")) << m_ui.m_messages[0].toStdString();
    EXPECT_EQ(m_ui.m_messages[1], "Connect failed.");
    EXPECT_EQ(dlg.GetList().GetItemCount(), 0);
}

TEST_F(FunnyBusinessDlgTest, AHeadUnitThatDoesNotAnswerGivesAReadError)
{
    SetCounters(2, {3, 4});
    m_model.SetAnswersPaused(true);
    auto pDlg = OpenDialog();
    ASSERT_EQ(m_ui.m_messages.size(), 1);
    EXPECT_EQ(m_ui.m_messages[0], "Read error fetching count.");
    EXPECT_EQ(pDlg->GetList().GetItemCount(), 0);
}

// The dialog as it opens on a real screen: every text whole, every control inside the window.
class FunnyBusinessDlgX11 : public FunnyBusinessDlgTest {};

TEST_F(FunnyBusinessDlgX11, OpensWithEveryTextWhole)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    SetCounters(13, {2, 4779, 65535, 65535, 7, 1, 41, 0, 0, 65535, 3, 0, 2});
    auto pDlg = OpenDialog();
    pDlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get()));
    QTest::qWait(100);
    EXPECT_TRUE(pDlg->screen()->availableGeometry().contains(pDlg->frameGeometry()));
    EXPECT_EQ(korvane::testing::TextsCut(*pDlg).join("\n").toStdString(), "");
    korvane::testing::KeepScreenshot(*pDlg, QStringLiteral("funny-business"));
}

// Escape closes the dialog while the pointer rests on a cut counter name and its tip shows: the
// tip goes with the dialog, and the next click where it was reaches the window behind.
TEST_F(FunnyBusinessDlgX11, ClosingTheDialogTakesTheTipAlongAndFreesThePointer)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    korvane::testing::CRealPointer pointer;
    ASSERT_TRUE(pointer.IsAvailable());
    QWidget behind;  // the main frame the dialog is opened over
    behind.setGeometry(behind.screen()->availableGeometry());
    behind.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));
    auto pDlg = OpenDialog();
    pDlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get()));
    pDlg->activateWindow();
    CListCtrlEx& list = pDlg->GetList();
    list.setColumnWidth(0, list.columnWidth(0) / 3);  // narrowed at its divider: the names are cut
    pDlg->GetRereadCheck().setFocus();
    QTest::qWait(100);

    const QPoint cell = list.viewport()->mapToGlobal(list.GetCellRect(6, 0).center());
    ASSERT_EQ(list.GetItemText(6, 0), "Ignition Junk Captures");
    pointer.MoveTo(cell + QPoint(-10, 0));
    QTest::qWait(50);
    pointer.MoveTo(cell);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetTitleTip().isVisible(); }, 5000));
    korvane::testing::KeepScreenScreenshot(QStringLiteral("funny-business-tip-shown"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(pDlg->isVisible());
    QTest::qWait(100);
    EXPECT_FALSE(korvane::testing::AnyTitleTipShown());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(pointer.IsGrabbed());
    korvane::testing::KeepScreenScreenshot(QStringLiteral("funny-business-after-close"));

    korvane::testing::CEventCounter presses(&behind, QEvent::MouseButtonPress);
    pointer.PressLeft();
    pointer.ReleaseLeft();
    QTest::qWait(100);
    EXPECT_EQ(presses.Count(), 1);
}

}  // namespace
