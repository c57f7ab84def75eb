// Both property sheets of the head unit, opened at their default size on a real X server: on every
// page each control lies inside the window, every tab shows, and no text is cut.
#include "headunit/Obd.h"
#include "headunit/ui/GridCtrl.h"
#include "headunit/ui/HeadUnitSettingsSheet.h"
#include "headunit/ui/ObdDisplayPropPage1.h"
#include "headunit/ui/ObdDisplayPropPage2.h"
#include "headunit/ui/ObdDisplayPropPage3.h"
#include "headunit/ui/tests/HeadUnitFixtures.h"
#include "platform/framework/ListCtrlEx.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/ScriptedUi.h"
#include "platform/framework/tests/CutTextCheck.h"
#include "testing/RealDisplay.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <mutex>

namespace {

// Shows the sheet as DoModal would, lets it settle, then checks every page in turn.
void CheckEveryPage(CPropertySheet& sheet, const QString& name)
{
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::qWait(100);
    const QRect screen = sheet.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(sheet.frameGeometry())) << name.toStdString() << " runs off the screen";

    for (QTabBar* bar : sheet.findChildren<QTabBar*>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabVisible(i)) {
                EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << "tab " << bar->tabText(i).toStdString();
            }
        }
    }

    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        sheet.SetActivePage(page);
        QTest::qWait(50);
        const std::string where = name.toStdString() + ", " + sheet.GetPage(page)->Title().toStdString();
        for (QWidget* control : sheet.findChildren<QWidget*>()) {
            if (!control->isVisible() || control->parentWidget() == nullptr)
                continue;
            const QRect inSheet(control->mapTo(&sheet, QPoint(0, 0)), control->size());
            EXPECT_TRUE(sheet.rect().contains(inSheet))
                << where << ": " << control->metaObject()->className() << " \"" << control->objectName().toStdString()
                << "\" at " << inSheet.x() << "," << inSheet.y() << " " << inSheet.width() << "x" << inSheet.height()
                << " outside " << sheet.width() << "x" << sheet.height();
        }
        for (CGridCtrl* grid : sheet.GetPage(page)->findChildren<CGridCtrl*>()) {
            QHeaderView* header = grid->horizontalHeader();
            for (int c = 1; c < grid->columnCount(); ++c) {
                const QString text = grid->GetItemText(0, c);
                EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(text)) << where << ": " << text.toStdString();
            }
            const int used = grid->verticalHeader()->width() + header->length();
            EXPECT_EQ(used, grid->viewport()->width() + grid->verticalHeader()->width())
                << where << ": the columns fill the grid";
        }
        for (CListCtrlEx* list : sheet.GetPage(page)->findChildren<CListCtrlEx*>()) {
            QHeaderView* header = list->header();
            EXPECT_LE(header->length(), list->viewport()->width()) << where << ": every column in view";
            for (int c = 0; c < list->columnCount(); ++c) {
                const QString text = list->headerItem()->text(c);
                EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(text)) << where << ": " << text.toStdString();
            }
        }
        EXPECT_EQ(korvane::testing::TextsCut(sheet).join("\n").toStdString(), "") << where;
        korvane::testing::KeepScreenshot(sheet, name + QStringLiteral("-page%1").arg(page + 1));
    }
}

} // namespace

TEST(HeadUnitSheetX11, EveryPageFitsItsWindow)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    for (std::uint16_t firmware : {std::uint16_t{20000}, std::uint16_t{10001}}) {
        CMainUnit unit = MakeUnit(firmware);
        CRecordingWriter writer;
        CScriptedUi ui;
        int pages = 0;
        ui.m_onDialog = [&](QDialog& dialog) {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            pages = sheet.GetPageCount();
            CheckEveryPage(sheet, QStringLiteral("headunit-sheet-%1").arg(firmware));
            return int(QDialog::Rejected);
        };
        RunHeadUnitSettingsSheet(unit, writer);
        EXPECT_GT(pages, 0);
    }
}

TEST(ObdSheetX11, EveryPageFitsItsWindow)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    CObd obd;
    {
        // A running engine, so the pictures show its values.
        std::lock_guard<std::mutex> lock(CObd::s_hLock);
        const struct {
            std::uint8_t pid;
            std::array<std::uint8_t, 4> data;
        } answers[] = {{0x01, {0x81, 0x07, 0xFF, 0x00}}, {0x03, {0x02, 0, 0, 0}}, {0x0C, {0x1A, 0xF8, 0, 0}},
                       {0x0D, {0x40, 0, 0, 0}}, {0x05, {0x7B, 0, 0, 0}}, {0x0A, {0xFF, 0, 0, 0}}};
        for (const auto& answer : answers)
            for (ObdPidRecord& record : ObdPidTable)
                if (record.mode == 1 && record.pid == answer.pid) {
                    record.data = answer.data;
                    record.valid = true;
                }
    }
    CScriptedUi ui;
    ui.m_onDialog = [&](QDialog& dialog) {
        CheckEveryPage(dynamic_cast<CPropertySheet&>(dialog), QStringLiteral("obd-sheet"));
        return int(QDialog::Rejected);
    };
    CPropertySheet sheet(QStringLiteral("On-Board Diagnostics"));
    CObdDisplayPropPage* pages[] = {new CObdDisplayPropPage1, new CObdDisplayPropPage2, new CObdDisplayPropPage3};
    for (CObdDisplayPropPage* page : pages) {
        page->SetObd(&obd);
        sheet.AddPage(page);
    }
    sheet.DoModal();
}
