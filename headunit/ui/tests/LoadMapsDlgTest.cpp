#include "capture/CaptureStream.h"
#include "headunit/ui/LoadMapsDlg.h"
#include "headunit/ui/MainUnitCfgMapPage.h"
#include "headunit/ui/tests/HeadUnitFixtures.h"
#include "platform/framework/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

TEST(LoadMapsDlg, BrowsePutsThePathInAndKeepsTheTickedBoxes)
{
    CScriptedUi ui;
    ui.m_files.push_back("/maps/track.kmp");
    CLoadMapsDlg dlg;
    dlg.SetImportTimingMaps(true);
    dlg.m_pImportOther->setChecked(true);
    dlg.OnBrowse();
    EXPECT_EQ(dlg.m_pFileName->text(), "/maps/track.kmp");
    EXPECT_TRUE(dlg.m_pImportTiming->isChecked());
    EXPECT_TRUE(dlg.m_pImportOther->isChecked());
    EXPECT_FALSE(dlg.m_pImportFuel->isChecked());
    ASSERT_EQ(ui.m_fileDialogs.size(), 1);
    EXPECT_TRUE(ui.m_fileDialogs[0].startsWith("Korvane Map Files (*.kmp);;Korvane Captured Data Files (*.kcd)"));
}

TEST(LoadMapsDlg, OkWithoutANameOrABoxStaysOpenAndChangesNothing)
{
    CScriptedUi ui;
    CMainUnit unit = MakeUnit(20000);
    const CMainUnit before = unit;
    CLoadMapsDlg noBox;
    noBox.SetMainUnit(&unit);
    noBox.m_pFileName->setText("/maps/track.kmp");
    noBox.OnOK();
    EXPECT_EQ(noBox.result(), QDialog::Rejected);
    CLoadMapsDlg noName;
    noName.SetMainUnit(&unit);
    noName.SetImportFuelMaps(true);
    noName.m_pFileName->clear();
    noName.OnOK();
    EXPECT_EQ(noName.result(), QDialog::Rejected);
    EXPECT_EQ(unit.m_wFuelMap, before.m_wFuelMap);
    EXPECT_TRUE(ui.m_messages.isEmpty());
}

// A map file is outside input: with "Apply changes immediately" on, its cells go straight to the
// head unit, so they are clamped to the grid's limits first and the dialog says how many were.
TEST(LoadMapsDlg, CellsOutsideTheLimitsReachTheHeadUnitClampedAndAreCounted)
{
    QTemporaryDir dir;
    CMainUnit file = MakeUnit(20000);
    for (std::size_t i = 0; i < file.m_wFuelMap.size(); ++i) {
        file.m_wFuelMap[i] = static_cast<std::int16_t>(i % 2 ? 32767 : -32768);
        file.m_wTimingMap[i] = static_cast<std::int16_t>(i < 10 ? 40 : 3);
    }
    const std::string path = dir.filePath("wild.kmp").toStdString();
    std::string error;
    ASSERT_TRUE(SaveCaptureFile(path, 1, {}, CNotesArray(), file, error)) << error;

    CScriptedUi ui;
    ui.m_onDialog = [&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CLoadMapsDlg&>(dialog);
        dlg.m_pFileName->setText(QString::fromStdString(path));
        dlg.m_pImportTiming->setChecked(true);
        dlg.OnOK();
        return dlg.result();
    };
    CMainUnit unit = MakeUnit(20000);
    CRecordingWriter writer;
    CMainUnitCfgPropPage1 page;
    page.SetMainUnit(&unit);
    page.SetComms(&writer);
    page.OnInitDialog();
    page.OnSetActive();
    ASSERT_TRUE(page.m_bApplyImmediately);
    page.OnLoad();

    ASSERT_EQ(writer.m_log, std::vector<std::string>{"maps fuel"});
    ASSERT_EQ(writer.m_fuelSent.size(), file.m_wFuelMap.size());
    for (std::size_t i = 0; i < writer.m_fuelSent.size(); ++i)
        ASSERT_EQ(writer.m_fuelSent[i], i % 2 ? 50 : -50) << i;
    EXPECT_EQ(unit.m_wTimingMap[0], 15);
    EXPECT_EQ(unit.m_wTimingMap[10], 3);
    ASSERT_EQ(ui.m_messages.size(), 1);
    EXPECT_EQ(ui.m_messages[0], "127 map cell(s) in the file were outside the limits (fuel -50 to 50, timing -15 to "
                                "15) and were clamped to them.");
}
