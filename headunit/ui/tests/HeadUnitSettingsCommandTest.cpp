// The settings command against the in-process simulated head unit: what the close-time writes
// leave in its memory.
#include "headunit/ui/GridCtrl.h"
#include "headunit/ui/HeadUnitSettingsCommand.h"
#include "headunit/ui/MainUnitCfgMapPage.h"
#include "headunit/ui/MainUnitCfgPropPage3.h"
#include "headunit/ui/MainUnitCfgPropPage4.h"
#include "headunit/ui/MainUnitCfgPropPage5.h"
#include "headunit/ui/MainUnitCfgPropPage6.h"
#include "headunit/ui/MainUnitCfgPropPage7.h"
#include "headunit/ui/MainUnitCfgPropPage9.h"
#include "headunit/tests/SimLinkFixture.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// What a user does to one control of a parameter page.
using PageEdit = std::function<void(CPropertyPage&)>;

template <class Page>
PageEdit Type(QLineEdit* Page::*control, const char* text)
{
    return [=](CPropertyPage& page) { (dynamic_cast<Page&>(page).*control)->setText(text); };
}

template <class Page, std::size_t N>
PageEdit Type(std::array<QLineEdit*, N> Page::*controls, std::size_t index, const char* text)
{
    return [=](CPropertyPage& page) { (dynamic_cast<Page&>(page).*controls).at(index)->setText(text); };
}

template <class Page>
PageEdit TypeInCombo(QComboBox* Page::*control, const char* text)
{
    return [=](CPropertyPage& page) { (dynamic_cast<Page&>(page).*control)->setEditText(text); };
}

template <class Page>
PageEdit Choose(QComboBox* Page::*control, int position)
{
    return [=](CPropertyPage& page) { (dynamic_cast<Page&>(page).*control)->setCurrentIndex(position); };
}

template <class Page>
PageEdit Click(QCheckBox* Page::*control)
{
    return [=](CPropertyPage& page) { (dynamic_cast<Page&>(page).*control)->click(); };
}

// Brings the page with that tab to the front, does what `edit` does on it and presses OK.
void EditOnePageAndPressOk(CSimLink& link, const QString& tab, const PageEdit& edit)
{
    CScriptedUi ui;
    RunCommand(link, ui, [&](CPropertySheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->Title() == tab) {
                sheet.SetActivePage(i);
                edit(*sheet.GetPage(i));
                return;
            }
        ADD_FAILURE() << "no tab " << tab.toStdString();
    }, true);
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

// A new head unit reports a stock injector size of 0. Typing only the current size stores the
// stock size the page shows, clamped, and the scale follows from it: never 600 over 0.
TEST(HeadUnitSettingsCommand, AZeroStockInjectorSizeIsStoredClampedWhenTheCurrentSizeIsTyped)
{
    CSimLink link;
    link.m_model.SetWord(L::kInjector + 1, 0);
    EditOnePageAndPressOk(link, "Injector Scaling", TypeInCombo(&CMainUnitCfgPropPage3::m_pCurrentInjector, "600 cc"));
    EXPECT_EQ(link.m_model.GetWord(L::kInjector + 1), 420);
    EXPECT_EQ(link.m_model.GetWord(L::kInjector + 2), 600);
    EXPECT_EQ(link.m_model.GetWord(L::kInjector), 46811);  // 600 / 420 x 32768
    EXPECT_EQ(link.m_model.GetWord(L::kCommit), 1);
}

// A word that no entry of its page stores (0 or 65535 from a new unit, or copied from an older
// file) is not sent back as it came once the user edits another control of the page: it goes
// through the page's conversion and clamp like a typed entry. Words the page could have stored
// stay as the unit reported them (the simulator's analogue outputs and knock threshold do not
// come back from their texts). The blocks whose 65535 the read already turns into defaults
// (injector sizes, load switching, smoothing, lower clamp) are seeded with 0.
TEST(HeadUnitSettingsCommand, AWordOutsideItsPageRangeIsStoredClampedWhenAnotherControlIsEdited)
{
    using P3 = CMainUnitCfgPropPage3;
    using P4 = CMainUnitCfgPropPage4;
    using P5 = CMainUnitCfgPropPage5;
    using P6 = CMainUnitCfgPropPage6;
    using P7 = CMainUnitCfgPropPage7;
    using P9 = CMainUnitCfgPropPage9;
    const struct {
        const char* name;
        std::uint16_t wAddress, wSeeded;
        const char* tab;
        PageEdit edit;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> expected;  // address, word
    } cases[] = {
        {"current size 0", L::kInjector + 2, 0, "Injector Scaling", TypeInCombo(&P3::m_pStockInjector, "510 cc"),
         {{L::kInjector + 1, 510}, {L::kInjector + 2, 420}, {L::kInjector, 26985}}},
        {"input cam type 65535", L::kInputCamType, 0xFFFF, "Miscellaneous", Click(&P4::m_pForceMasBypass),
         {{L::kInputCamType, 0}, {L::kOutputCamType, 1}, {L::kForceMasBypass, 1}}},
        {"output cam type 65535", L::kOutputCamType, 0xFFFF, "Miscellaneous", Click(&P4::m_pForceCamBypass),
         {{L::kOutputCamType, 0}, {L::kInputCamType, 1}, {L::kForceCamBypass, 1}}},
        {"MAS bypass 65535", L::kForceMasBypass, 0xFFFF, "Miscellaneous", Choose(&P4::m_pInputCamType, 3),
         {{L::kForceMasBypass, 1}, {L::kInputCamType, 3}}},
        {"cam bypass 65535", L::kForceCamBypass, 0xFFFF, "Miscellaneous", Choose(&P4::m_pOutputCamType, 2),
         {{L::kForceCamBypass, 1}, {L::kOutputCamType, 2}}},
        {"upper clamp 0", L::kMasClampHigh, 0, "MAS Tweaks", Type(&P5::m_pIdleSmoothing, "4"),
         {{L::kMasClampHigh, 625}, {L::kIdleSmoothing, 4}, {L::kMasClampLow, 6250}}},
        {"upper clamp 65535", L::kMasClampHigh, 0xFFFF, "MAS Tweaks", Type(&P5::m_pDecelSmoothing, "1"),
         {{L::kMasClampHigh, 625}, {L::kDecelSmoothing, 1}}},
        {"low/medium switch 0", L::kLoadSwitch, 0, "Load Switching", Type(&P6::m_pMedHighSwitch, "800"),
         {{L::kLoadSwitch, 6250}, {L::kLoadSwitch + 1, 781}}},
        {"medium/high switch 0", L::kLoadSwitch + 1, 0, "Load Switching", Type(&P6::m_pLowMedSwitch, "600"),
         {{L::kLoadSwitch, 1041}, {L::kLoadSwitch + 1, 6250}}},
        {"analog output 0 65535", L::kAnalogOut, 0xFFFF, "Analog Outputs", Type(&P7::m_pAnalogOut, 1, "2.5"),
         {{L::kAnalogOut, 4095}, {L::kAnalogOut + 1, 2055}, {L::kAnalogOut + 2, 3000}, {L::kAnalogOut + 3, 4000}}},
        {"knock sensor 65535", L::kKnock, 0xFFFF, "Knock", Type(&P9::m_pAddFuel, "12"),
         {{L::kKnock, 0}, {L::kKnock + 3, 12}, {L::kKnock + 2, 512}}},
        {"knock threshold 65535", L::kKnock + 2, 0xFFFF, "Knock", Type(&P9::m_pRetard, "3"),
         {{L::kKnock + 2, 1023}, {L::kKnock + 4, 3}}},
        {"knock fuel 65535", L::kKnock + 3, 0xFFFF, "Knock", Type(&P9::m_pRetard, "3"),
         {{L::kKnock + 3, 25}, {L::kKnock + 4, 3}, {L::kKnock + 2, 512}}},
        {"knock retard 65535", L::kKnock + 4, 0xFFFF, "Knock", Type(&P9::m_pAddFuel, "12"),
         {{L::kKnock + 4, 15}, {L::kKnock + 3, 12}}},
    };
    for (const auto& c : cases) {
        CSimLink link;
        link.m_model.SetWord(c.wAddress, c.wSeeded);
        EditOnePageAndPressOk(link, c.tab, c.edit);
        for (const auto& [wAddress, wExpected] : c.expected)
            EXPECT_EQ(link.m_model.GetWord(wAddress), wExpected) << c.name << ", word 0x" << std::hex << wAddress;
        EXPECT_EQ(link.m_model.GetWord(L::kCommit), 1) << c.name;
    }
}

// A drop-down list that shows no entry (a knock display word that is neither "Peak-Hold w/Decay"
// nor "Instantaneous", a cam type on a unit whose capability word lists no family) has no value
// to store: its word goes back to the unit as it came, whatever else of the page is edited.
TEST(HeadUnitSettingsCommand, AListThatShowsNoEntryKeepsItsWordWhenAnotherControlIsEdited)
{
    using P4 = CMainUnitCfgPropPage4;
    using P9 = CMainUnitCfgPropPage9;
    const struct {
        const char* name;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> seeded;  // address, word
        const char* tab;
        PageEdit edit;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> expected;
    } cases[] = {
        {"knock display 2", {{L::kKnock + 1, 2}}, "Knock", Type(&P9::m_pAddFuel, "7"),
         {{L::kKnock + 1, 2}, {L::kKnock + 3, 7}}},
        {"knock display 65535", {{L::kKnock + 1, 0xFFFF}}, "Knock", Type(&P9::m_pAddFuel, "7"),
         {{L::kKnock + 1, 0xFFFF}, {L::kKnock + 3, 7}}},
        {"cam types without a family", {{L::kCapabilities, 0}, {L::kInputCamType, 2}, {L::kOutputCamType, 0xFFFF}},
         "Miscellaneous", Click(&P4::m_pForceMasBypass),
         {{L::kInputCamType, 2}, {L::kOutputCamType, 0xFFFF}, {L::kForceMasBypass, 1}}},
    };
    for (const auto& c : cases) {
        CSimLink link;
        for (const auto& [wAddress, wWord] : c.seeded)
            link.m_model.SetWord(wAddress, wWord);
        EditOnePageAndPressOk(link, c.tab, c.edit);
        for (const auto& [wAddress, wExpected] : c.expected)
            EXPECT_EQ(link.m_model.GetWord(wAddress), wExpected) << c.name << ", word 0x" << std::hex << wAddress;
        EXPECT_EQ(link.m_model.GetWord(L::kCommit), 1) << c.name;
    }
}
