// The title tip of the "On-Board Diagnostics" sheet's lists on a real X server, with the server's
// own pointer, the reader polling the in-process simulated head unit and its car: a tip shown
// over a cut value goes when its page does, however the page is changed, and the pointer then
// works on the page shown next.
#include "headunit/tests/ObdRig.h"
#include "headunit/ui/ObdDisplayPropPage1.h"
#include "headunit/ui/ObdDisplayPropPage2.h"
#include "headunit/ui/ObdDisplayPropPage3.h"
#include "platform/framework/ListCtrlEx.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/ScriptedUi.h"
#include "platform/framework/tests/TitleTipCheck.h"
#include "testing/EventCounter.h"
#include "testing/RealDisplay.h"
#include "testing/RealPointer.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using korvane::testing::AnyTitleTipShown;
using korvane::testing::KeepScreenScreenshot;

constexpr int kWaitMilliseconds = 5000;

class ObdSheetTitleTipX11 : public ::testing::Test {
protected:
    // Runs a new sheet as the OBD-II command does, opening on Information, with a reader on a
    // new simulated head unit; while the sheet is on the screen the test does its work.
    void RunSheet(const std::function<void(CPropertySheet&)>& work)
    {
        m_pRig = std::make_unique<ObdRig>();
        m_pRig->m_obd.StartThread();
        m_ui.m_onDialog = [&](QDialog& dialog) {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            sheet.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            sheet.activateWindow();
            QTest::qWait(100);
            work(sheet);
            sheet.hide();
            return int(QDialog::Rejected);
        };
        CPropertySheet sheet(QStringLiteral("On-Board Diagnostics"));
        // The sheet owns its pages.
        m_pInformation = new CObdDisplayPropPage1;
        m_pStored = new CObdDisplayPropPage2;
        m_pPending = new CObdDisplayPropPage3;
        for (CObdDisplayPropPage* page : {static_cast<CObdDisplayPropPage*>(m_pInformation),
                                          static_cast<CObdDisplayPropPage*>(m_pStored),
                                          static_cast<CObdDisplayPropPage*>(m_pPending)}) {
            page->SetObd(&m_pRig->m_obd);
            sheet.AddPage(page);
        }
        sheet.DoModal();
        CObd::StopThread();
    }

    void Click(QPoint global)
    {
        m_pointer.MoveTo(global);
        QTest::qWait(50);
        m_pointer.PressLeft();
        m_pointer.ReleaseLeft();
        QTest::qWait(100);
    }

    static QPoint CellOnScreen(CListCtrlEx& list, int item, int order)
    {
        return list.viewport()->mapToGlobal(list.GetCellRect(item, order).center());
    }

    // Advanced, chosen with the pointer (the radio button keeps the focus), then the pointer
    // resting on the value of "Mode 1 PIDs Supported", which the column cuts.
    void ShowTipOfSupportedPids()
    {
        Click(m_pInformation->GetAdvancedButton().mapToGlobal(QPoint(8, 8)));
        CListCtrlEx& list = m_pInformation->GetList();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetItemText(0, 1).count(',') > 10; }, kWaitMilliseconds));
        ASSERT_EQ(list.GetItemText(0, 0), "Mode 1 PIDs Supported");
        m_pointer.MoveTo(CellOnScreen(list, 0, 1) - QPoint(20, 0));
        QTest::qWait(50);
        m_pointer.MoveTo(CellOnScreen(list, 0, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetTitleTip().isVisible(); }, kWaitMilliseconds));
        EXPECT_EQ(list.GetTitleTip().GetTitle(), list.GetItemText(0, 1));
    }

    korvane::testing::CRealPointer m_pointer;
    CScriptedUi m_ui;
    std::unique_ptr<ObdRig> m_pRig;
    CObdDisplayPropPage1* m_pInformation = nullptr;
    CObdDisplayPropPage2* m_pStored = nullptr;
    CObdDisplayPropPage3* m_pPending = nullptr;
};

// From Information to a trouble-code page, by the keyboard with the pointer still on the tip or
// by a click on the tab; then a click where the tip was reaches the new page, a click on its
// list selects a code, and Clear clears.
TEST_F(ObdSheetTitleTipX11, TipGoesWithItsPageAndThePointerWorksOnTheNextPage)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(m_pointer.IsAvailable());
    struct Case {
        const char* how;
        int page;  // the page it leads to
        std::function<void(CPropertySheet&)> change;
    };
    const Case cases[] = {
        {"ctrl-tab", 1,
         [](CPropertySheet&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); }},
        {"tab-click", 2,
         [this](CPropertySheet& sheet) {
             QTabBar* tabs = sheet.findChild<QTabBar*>();
             Click(tabs->mapToGlobal(tabs->tabRect(2).center()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RunSheet([&](CPropertySheet& sheet) {
            ASSERT_NO_FATAL_FAILURE(ShowTipOfSupportedPids());
            const QPoint tipPlace = QCursor::pos();
            KeepScreenScreenshot(QStringLiteral("obd-tip-shown-%1").arg(c.how));

            c.change(sheet);
            ASSERT_EQ(sheet.GetActiveIndex(), c.page);
            QTest::qWait(100);
            EXPECT_FALSE(AnyTitleTipShown());
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            EXPECT_FALSE(m_pointer.IsGrabbed());
            KeepScreenScreenshot(QStringLiteral("obd-tip-after-%1").arg(c.how));

            QWidget* under = sheet.childAt(sheet.mapFromGlobal(tipPlace));
            ASSERT_NE(under, nullptr);
            korvane::testing::CEventCounter presses(under, QEvent::MouseButtonPress);
            Click(tipPlace);
            EXPECT_EQ(presses.Count(), 1) << "a click where the tip was reaches "
                                             << under->metaObject()->className();

            CListCtrlEx& codes = c.page == 1 ? m_pStored->GetCodeList() : m_pPending->GetCodeList();
            QPushButton& clear = c.page == 1 ? m_pStored->GetClearButton() : m_pPending->GetClearButton();
            ASSERT_TRUE(QTest::qWaitFor([&] { return codes.GetItemText(0, 0).startsWith('P'); }, kWaitMilliseconds));
            Click(CellOnScreen(codes, 0, 0));
            EXPECT_TRUE(codes.IsItemSelected(0));
            m_ui.m_answers.push_back(QMessageBox::Yes);
            Click(clear.mapToGlobal(clear.rect().center()));
            EXPECT_EQ(m_ui.m_messages.size(), 1);
            EXPECT_EQ(codes.GetItemText(0, 0), "None");
            EXPECT_FALSE(AnyTitleTipShown());
            KeepScreenScreenshot(QStringLiteral("obd-after-clear-%1").arg(c.how));
        });
        m_ui.m_messages.clear();
        m_ui.m_answers.clear();
    }
}

}  // namespace
