// The application settings sheet: every page loads its controls from the settings when first
// shown and stores them at OK; Cancel and pages never shown store nothing.
#include "DesktopFixture.h"

#include "desktop/capturewindows/ListEditCtrl.h"
#include "desktop/settings/LoggerCfgPropPage1.h"
#include "desktop/settings/LoggerCfgPropPage2.h"
#include "desktop/settings/LoggerCfgPropPage3.h"
#include "desktop/settings/LoggerCfgPropPage4.h"
#include "desktop/settings/LoggerCfgSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

namespace {

enum EPage { kViews, kNotes, kComms, kMisc };

class LoggerCfgSheetTest : public ::testing::Test {
protected:
    // Runs the sheet: shows the listed pages in turn, lets edit change them, then OK or Cancel.
    int Run(std::vector<EPage> shown, std::function<void(CPropertySheet&)> edit, bool ok)
    {
        ui.m_onDialog = [&](QDialog& dialog) {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            EXPECT_EQ(sheet.windowTitle(), "Korvane Win Settings");
            for (EPage page : shown)
                sheet.SetActivePage(page);
            if (edit)
                edit(sheet);
            if (ok)
                sheet.accept();
            else
                sheet.reject();
            return sheet.result();
        };
        return RunLoggerCfgSheet(cfg, nullptr);
    }

    template <typename Page>
    static Page& Get(CPropertySheet& sheet, EPage index)
    {
        return dynamic_cast<Page&>(*sheet.GetPage(index));
    }

    CScriptedUi ui;
    CLoggerCfg cfg;
};

TEST_F(LoggerCfgSheetTest, PagesInTheirOrder)
{
    Run({}, [](CPropertySheet& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 4);
        const char* titles[] = {"Views", "Notes", "Communications", "Miscellaneous"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sheet.GetPage(i)->Title(), titles[i]);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
    }, false);
}

TEST_F(LoggerCfgSheetTest, ViewsPageLoadsAndStores)
{
    cfg.m_bRememberActiveViews = false;
    cfg.m_bRememberWindowSettings = true;
    cfg.m_nDefaultPlotTime = 30;
    for (int id = 2; id <= 23; ++id)
        cfg.m_windows[id].SetShow(id % 3 == 0);
    cfg.m_nSpare1Function = 1;
    cfg.m_nSpare2Function = 4;

    const int result = Run({kViews}, [](CPropertySheet& sheet) {
        auto& page = Get<CLoggerCfgPropPage1>(sheet, kViews);
        EXPECT_FALSE(page.m_pRememberActiveViews->isChecked());
        EXPECT_TRUE(page.m_pRememberWindowSettings->isChecked());
        EXPECT_EQ(page.m_pPlotTime->text(), "30");
        for (int id = 2; id <= 23; ++id) {
            EXPECT_EQ(page.ViewBox(id)->isChecked(), id % 3 == 0) << id;
            EXPECT_TRUE(page.ViewBox(id)->isEnabled()) << id;
        }
        EXPECT_EQ(page.ViewBox(2)->text(), "RPM");
        EXPECT_EQ(page.ViewBox(19)->text(), "Exhaust Gas Temperature");
        EXPECT_EQ(page.ViewBox(20)->text(), "Air/Fuel Ratio");
        EXPECT_EQ(page.ViewBox(23)->text(), "Notes");

        page.m_pRememberWindowSettings->setChecked(false);
        page.m_pPlotTime->setText("45");
        for (int id = 2; id <= 23; ++id)
            page.ViewBox(id)->setChecked(id % 2 == 0);
        // Remembering the active views disables the boxes; their ticks are stored all the same.
        page.m_pRememberActiveViews->click();
        for (int id = 2; id <= 23; ++id)
            EXPECT_FALSE(page.ViewBox(id)->isEnabled()) << id;
    }, true);

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(cfg.m_bRememberActiveViews);
    EXPECT_FALSE(cfg.m_bRememberWindowSettings);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 45);
    for (int id = 2; id <= 23; ++id)
        EXPECT_EQ(cfg.m_windows[id].GetShow(), id % 2 == 0) << id;
}

TEST_F(LoggerCfgSheetTest, UntickingRememberActiveViewsEnablesTheBoxesAgain)
{
    cfg.m_bRememberActiveViews = true;
    Run({}, [](CPropertySheet& sheet) {
        auto& page = Get<CLoggerCfgPropPage1>(sheet, kViews);
        EXPECT_FALSE(page.ViewBox(5)->isEnabled());
        page.m_pRememberActiveViews->click();
        EXPECT_TRUE(page.ViewBox(5)->isEnabled());
    }, false);
}

TEST_F(LoggerCfgSheetTest, PlotTimeIsReadAsLeadingDigitsAndBelowOneIsIgnored)
{
    const struct {
        const char* text;
        int stored;
    } cases[] = {{"45", 45}, {"12abc", 12}, {"  7", 7}, {"0", 20}, {"-5", 20}, {"abc", 20}, {"", 20},
                 {"3601", 3601}, {"7200", 7200},  // longer than an hour: taken as typed
                 {"99999999999999", 2147483647}};  // beyond an int: the longest it holds
    for (const auto& c : cases) {
        cfg.m_nDefaultPlotTime = 20;
        Run({}, [&](CPropertySheet& sheet) { Get<CLoggerCfgPropPage1>(sheet, kViews).m_pPlotTime->setText(c.text); }, true);
        EXPECT_EQ(cfg.m_nDefaultPlotTime, c.stored) << '"' << c.text << '"';
    }
}

TEST_F(LoggerCfgSheetTest, NotesPageEditsTheDefaultNotes)
{
    cfg.m_defaultNotes.RemoveAll();
    cfg.m_defaultNotes.Add("Date", "");
    cfg.m_defaultNotes.Add("Driver", "Sam");
    Run({kNotes}, [](CPropertySheet& sheet) {
        CListEditCtrl& list = *Get<CLoggerCfgPropPage2>(sheet, kNotes).m_pList;
        EXPECT_EQ(list.headerItem()->text(0), "Field Name");
        EXPECT_EQ(list.headerItem()->text(1), "Default Value");
        EXPECT_EQ(list.topLevelItemCount(), 50);
        EXPECT_EQ(list.GetItemText(1, 1, 255), "Sam");
        list.SetItemText(1, 1, "Rick");
        list.SetItemText(2, 0, "Track");
    }, true);
    EXPECT_EQ(cfg.m_defaultNotes.GetValue(1), "Rick");
    EXPECT_EQ(cfg.m_defaultNotes.GetName(2), "Track");
    EXPECT_EQ(cfg.m_defaultNotes.GetName(0), "Date");
}

TEST_F(LoggerCfgSheetTest, SerialPortPage)
{
    const struct {
        int stored;
        int count;
        int shownIndex;
        int chosen;  // index chosen before OK; -1 leaves it
        int after;
    } cases[] = {{3, 10, 2, -1, 3}, {1, 10, 0, 9, 10}, {10, 10, 9, 0, 1},
                 // Outside the list: shown after it and kept, unless another port is chosen.
                 {0, 11, 10, -1, 0}, {11, 11, 10, -1, 11}, {12, 11, 10, -1, 12}, {12, 11, 10, 3, 4}};
    for (const auto& c : cases) {
        cfg.m_nSerialPortNum = c.stored;
        Run({kComms}, [&](CPropertySheet& sheet) {
            QComboBox& port = *Get<CLoggerCfgPropPage3>(sheet, kComms).m_pPort;
            ASSERT_EQ(port.count(), c.count) << c.stored;
            EXPECT_TRUE(port.itemText(9).startsWith("COM10  (")) << port.itemText(9).toStdString();
            EXPECT_EQ(port.currentIndex(), c.shownIndex) << c.stored;
            if (c.count > 10) {
                EXPECT_TRUE(port.itemText(10).startsWith(QString("COM%1  (").arg(c.stored))) << port.itemText(10).toStdString();
            }
            if (c.chosen >= 0)
                port.setCurrentIndex(c.chosen);
        }, true);
        EXPECT_EQ(cfg.m_nSerialPortNum, c.after) << c.stored;
    }
}

TEST_F(LoggerCfgSheetTest, MiscellaneousPage)
{
    cfg.m_nSpare1Function = 1;
    cfg.m_nSpare2Function = 8;
    cfg.m_nMapSensorType = 2;
    Run({kMisc}, [](CPropertySheet& sheet) {
        auto& page = Get<CLoggerCfgPropPage4>(sheet, kMisc);
        EXPECT_EQ(page.m_pSpare1->currentText(), "5V EGT Adapter");
        EXPECT_EQ(page.m_pSpare2->currentText(), "AEM Gauge Wideband O2");
        EXPECT_EQ(page.m_pMapSensor->currentText(), "AEM 3.5 Bar");
        page.m_pSpare1->setCurrentIndex(0);
        page.m_pSpare2->setCurrentIndex(3);
        page.m_pMapSensor->setCurrentIndex(1);
    }, true);
    EXPECT_EQ(cfg.m_nSpare1Function, 0);
    EXPECT_EQ(cfg.m_nSpare2Function, 3);
    EXPECT_EQ(cfg.m_nMapSensorType, 1);

    // Values outside the lists select nothing and stay as they are.
    cfg.m_nSpare1Function = 2;
    cfg.m_nSpare2Function = -1;
    cfg.m_nMapSensorType = 7;
    Run({kMisc}, [](CPropertySheet& sheet) {
        auto& page = Get<CLoggerCfgPropPage4>(sheet, kMisc);
        for (QComboBox* list : {page.m_pSpare1, page.m_pSpare2, page.m_pMapSensor})
            EXPECT_EQ(list->currentIndex(), -1);
    }, true);
    EXPECT_EQ(cfg.m_nSpare1Function, 2);
    EXPECT_EQ(cfg.m_nSpare2Function, -1);
    EXPECT_EQ(cfg.m_nMapSensorType, 7);
}

TEST_F(LoggerCfgSheetTest, CancelStoresNothing)
{
    cfg.m_nSerialPortNum = 4;
    cfg.m_nDefaultPlotTime = 20;
    cfg.m_defaultNotes.Add("Driver", "Sam");
    const int result = Run({kViews, kNotes, kComms, kMisc}, [](CPropertySheet& sheet) {
        Get<CLoggerCfgPropPage1>(sheet, kViews).m_pPlotTime->setText("90");
        Get<CLoggerCfgPropPage1>(sheet, kViews).m_pRememberWindowSettings->setChecked(false);
        Get<CLoggerCfgPropPage2>(sheet, kNotes).m_pList->SetItemText(0, 1, "Rick");
        Get<CLoggerCfgPropPage3>(sheet, kComms).m_pPort->setCurrentIndex(0);
        Get<CLoggerCfgPropPage4>(sheet, kMisc).m_pMapSensor->setCurrentIndex(2);
    }, false);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 20);
    EXPECT_TRUE(cfg.m_bRememberWindowSettings);
    EXPECT_EQ(cfg.m_defaultNotes.GetValue(0), "Sam");
    EXPECT_EQ(cfg.m_nSerialPortNum, 4);
    EXPECT_EQ(cfg.m_nMapSensorType, 0);
}

TEST_F(LoggerCfgSheetTest, PagesNeverShownStoreNothing)
{
    // Left alone, the lists of the unseen pages would store COM1, entry 0 and an empty list.
    cfg.m_nSerialPortNum = 6;
    cfg.m_nSpare2Function = 5;
    cfg.m_defaultNotes.Add("Driver", "Sam");
    Run({}, [](CPropertySheet& sheet) {
        for (EPage page : {kNotes, kComms, kMisc})
            EXPECT_FALSE(sheet.GetPage(page)->IsInitialized());
        Get<CLoggerCfgPropPage1>(sheet, kViews).m_pPlotTime->setText("33");
    }, true);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 33);
    EXPECT_EQ(cfg.m_nSerialPortNum, 6);
    EXPECT_EQ(cfg.m_nSpare2Function, 5);
    EXPECT_EQ(cfg.m_defaultNotes.GetValue(0), "Sam");
}

// The application's settings command shows the sheet over the program's settings.
class SettingsCommandTest : public DesktopTest {};

TEST_F(SettingsCommandTest, CommandShowsTheSheetAndOkStoresIntoTheProgramsSettings)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->IsCommandEnabled(ID_SETTINGS_WIN));
    ui.m_onDialog = [](QDialog& dialog) {
        auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
        sheet.SetActivePage(kComms);
        dynamic_cast<CLoggerCfgPropPage3&>(*sheet.GetPage(kComms)).m_pPort->setCurrentIndex(7);
        sheet.accept();
        return sheet.result();
    };
    EXPECT_TRUE(app->ExecuteCommand(ID_SETTINGS_WIN));
    EXPECT_EQ(ui.m_nDialogs, 1);
    EXPECT_EQ(app->GetSerialPortNum(), 8);
}

} // namespace
