// The settings command against the in-process simulated head unit: what the close-time writes
// leave in its memory.
#include "headunit/ui/GridCtrl.h"
#include "headunit/ui/HeadUnitSettingsCommand.h"
#include "headunit/ui/MainUnitCfgMapPage.h"
#include "headunit/ui/MainUnitCfgPropPage9.h"
#include "headunit/tests/SimLinkFixture.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <functional>

namespace {

using L = HeadUnitLayout;

// Runs the command with a user who does what `act` does on the sheet and then presses OK or
// Cancel.
void RunCommand(CSimLink& link, CScriptedUi& ui, const std::function<void(CPropertySheet&)>& act, bool bOk)
{
    link.m_model.SetWord(L::kCommit, 0);
    ui.m_onDialog = [&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
        act(sheet);
        if (bOk)
            sheet.accept();
        else
            sheet.reject();
        return sheet.result();
    };
    RunHeadUnitSettingsCommand(*link.m_pComms);
}

void EditFuelCell(CPropertySheet& sheet, bool bApplyImmediately, const QString& text)
{
    auto& fuel = dynamic_cast<CMainUnitCfgMapPage&>(*sheet.GetPage(0));
    if (!bApplyImmediately)
        fuel.m_pApplyImmediately->click();
    fuel.m_pGrid->SetItemText(2, 2, text);  // 1000 RPM Medium, word 2
    fuel.OnGridEndEdit(2, 2);
}

void EditKnockAddFuel(CPropertySheet& sheet, const QString& text)
{
    sheet.SetActivePage(7);
    dynamic_cast<CMainUnitCfgPropPage9&>(*sheet.GetPage(7)).m_pAddFuel->setText(text);
    sheet.SetActivePage(0);
}

} // namespace

TEST(HeadUnitSettingsCommand, OkSendsTheEditsAndTheCommitWord)
{
    CSimLink link;
    CScriptedUi ui;
    RunCommand(link, ui, [](CPropertySheet& sheet) {
        EditFuelCell(sheet, false, "-7");
        EditKnockAddFuel(sheet, "12");
    }, true);
    EXPECT_EQ(link.m_model.GetWord(L::kFuelMap + 2), 0xFFF9);
    EXPECT_EQ(link.m_model.GetWord(L::kKnock + 3), 12);
    EXPECT_EQ(link.m_model.GetWord(L::kCommit), 1);
}

TEST(HeadUnitSettingsCommand, CancelSendsNothingButWhatWasAppliedAndItsCommit)
{
    CSimLink held;
    const std::uint16_t wFuelBefore = held.m_model.GetWord(L::kFuelMap + 2);
    const std::uint16_t wKnockBefore = held.m_model.GetWord(L::kKnock + 3);
    CScriptedUi ui;
    RunCommand(held, ui, [](CPropertySheet& sheet) {
        EditFuelCell(sheet, false, "9");
        EditKnockAddFuel(sheet, "12");
    }, false);
    EXPECT_EQ(held.m_model.GetWord(L::kFuelMap + 2), wFuelBefore);
    EXPECT_EQ(held.m_model.GetWord(L::kKnock + 3), wKnockBefore);
    // The edited map asks for the commit even though nothing of it was sent.
    EXPECT_EQ(held.m_model.GetWord(L::kCommit), 1);
    EXPECT_EQ(held.Commands(CMD_WRITE_MEMORY).size(), 1u);

    CSimLink applied;
    RunCommand(applied, ui, [](CPropertySheet& sheet) { EditFuelCell(sheet, true, "9"); }, false);
    EXPECT_EQ(applied.m_model.GetWord(L::kFuelMap + 2), 9);
    EXPECT_EQ(applied.m_model.GetWord(L::kCommit), 1);
}

TEST(HeadUnitSettingsCommand, OkWithoutChangesWritesNothing)
{
    CSimLink link;
    CScriptedUi ui;
    RunCommand(link, ui, [](CPropertySheet&) {}, true);
    EXPECT_TRUE(link.Commands(CMD_WRITE_MEMORY).empty());
    EXPECT_EQ(ui.m_nDialogs, 1);
}

TEST(HeadUnitSettingsCommand, AFailedReadShowsTheErrorAndNoSheet)
{
    CSimLink link;
    link.m_model.SetAnswersPaused(true);
    CScriptedUi ui;
    RunCommand(link, ui, [](CPropertySheet&) { ADD_FAILURE() << "the sheet was shown"; }, true);
    EXPECT_EQ(ui.m_messages, QStringList{"Error reading Korvane configuration information."});
    EXPECT_EQ(ui.m_nDialogs, 0);
    EXPECT_TRUE(link.Commands(CMD_WRITE_MEMORY).empty());
}

// The simulator's analogue outputs (1000 to 4000) and knock threshold (512) do not come back
// from their texts; clicking through every tab and pressing OK must still write nothing.
TEST(HeadUnitSettingsCommand, VisitingEveryPageWithoutEditingWritesNothing)
{
    CSimLink link;
    CScriptedUi ui;
    RunCommand(link, ui, [](CPropertySheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            sheet.SetActivePage(i);
        sheet.SetActivePage(0);
    }, true);
    EXPECT_TRUE(link.Commands(CMD_WRITE_MEMORY).empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(link.m_model.GetWord(static_cast<std::uint16_t>(L::kAnalogOut + i)), 1000 * (i + 1)) << i;
    EXPECT_EQ(link.m_model.GetWord(L::kKnock + 2), 512);
}
