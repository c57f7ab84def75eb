#include "headunit/ui/MainUnitCfgPropPage3.h"
#include "headunit/ui/MainUnitCfgPropPage4.h"
#include "headunit/ui/MainUnitCfgPropPage5.h"
#include "headunit/ui/MainUnitCfgPropPage6.h"
#include "headunit/ui/MainUnitCfgPropPage7.h"
#include "headunit/ui/MainUnitCfgPropPage8.h"
#include "headunit/ui/MainUnitCfgPropPage9.h"
#include "headunit/ui/tests/HeadUnitFixtures.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <clocale>

namespace {

// Shows a page over the record: the framework's first display, then its activation.
template <class Page>
void Show(Page& page, CMainUnit& unit)
{
    page.SetMainUnit(&unit);
    page.OnInitDialog();
    page.OnSetActive();
}

// One typed entry and the word it stores.
struct Entry {
    const char* text;
    std::uint16_t word;
};

} // namespace

TEST(ParameterPages, MasTweaksConvertsFrequenciesToClampedPeriods)
{
    const Entry upper[] = {{"0", 625}, {"", 625}, {"-40", 625}, {"5000", 156}, {"2000", 312}, {"99999999999", 156}};
    for (const Entry& e : upper) {
        CMainUnit unit = MakeUnit(20000);
        CMainUnitCfgPropPage5 page;
        Show(page, unit);
        page.m_pClampHigh->setText(e.text);
        page.OnKillActive();
        EXPECT_EQ(unit.m_wMasClampHigh, e.word) << e.text;
    }
    const Entry lower[] = {{"10", 31250}, {"0", 0}, {"-5", 0}, {"100", 6250}, {"500", 3125}};
    for (const Entry& e : lower) {
        CMainUnit unit = MakeUnit(20000);
        CMainUnitCfgPropPage5 page;
        Show(page, unit);
        page.m_pClampLow->setText(e.text);
        page.OnKillActive();
        EXPECT_EQ(unit.m_wMasClampLow, e.word) << e.text;
    }
    const Entry smoothing[] = {{"12", 10}, {"-3", 0}, {"7 steps", 7}, {"abc", 0}};
    for (const Entry& e : smoothing) {
        CMainUnit unit = MakeUnit(20000);
        CMainUnitCfgPropPage5 page;
        Show(page, unit);
        page.m_pIdleSmoothing->setText(e.text);
        page.m_pDecelSmoothing->setText(e.text);
        page.OnKillActive();
        EXPECT_EQ(unit.m_wIdleSmoothing, e.word) << e.text;
        EXPECT_EQ(unit.m_wDecelSmoothing, e.word) << e.text;
    }
}

// Words whose text on the page does not give them back: a period between two whole hertz, volts
// between two hundredths, values outside a clamp or a list. Visiting every page, twice, without
// touching a control must leave every one of them as the head unit reported it.
TEST(ParameterPages, UntouchedControlsGiveBackTheWordsTheyShowed)
{
    CMainUnit unit = MakeUnit(20000, 0x0002);
    unit.m_wStockInjectorCc = 400;         // shows "400 cc", below the 420 clamp
    unit.m_wCurrentInjectorCc = 800;       // above the 780 clamp
    unit.m_wInjectorScale = 12345;
    unit.m_wInputCamType = 1;              // a DSM type, shown as the one EVO entry
    unit.m_wForceMasBypass = 2;            // shown checked, stored as 1 once touched
    unit.m_wMasClampHigh = 100;            // outside 156..625
    unit.m_wMasClampLow = 3200;            // 195 Hz, back as 3205
    unit.m_wIdleSmoothing = 12;
    unit.m_wLowMedSwitch = 3200;
    unit.m_wMedHighSwitch = 100;
    unit.m_wAnalogOut = {1000, 2000, 3000, 4000};  // 1.22 V back as 1003, ...
    unit.m_wMasTranslation = 6;            // no entry
    unit.m_wKnockDisplay = 5;              // no entry
    unit.m_wKnockThreshold = 512;          // 2.50 V, back as 511
    unit.m_wKnockAddFuel = 30;
    unit.m_wKnockRetard = 20;
    const CMainUnit before = unit;

    CMainUnitCfgPropPage3 p3;
    CMainUnitCfgPropPage4 p4;
    CMainUnitCfgPropPage5 p5;
    CMainUnitCfgPropPage6 p6;
    CMainUnitCfgPropPage7 p7;
    CMainUnitCfgPropPage8 p8;
    CMainUnitCfgPropPage9 p9;
    CMainUnitCfgParamPage* pages[] = {&p3, &p4, &p5, &p6, &p7, &p8, &p9};
    for (CMainUnitCfgParamPage* page : pages)
        Show(*page, unit);
    for (int visit = 0; visit < 2; ++visit)
        for (CMainUnitCfgParamPage* page : pages) {
            page->OnSetActive();
            page->OnKillActive();
            EXPECT_FALSE(page->IsModified()) << page->Title().toStdString();
        }

    const struct {
        const char* name;
        std::uint16_t now, was;
    } words[] = {
        {"stock injector", unit.m_wStockInjectorCc, before.m_wStockInjectorCc},
        {"current injector", unit.m_wCurrentInjectorCc, before.m_wCurrentInjectorCc},
        {"injector scale", unit.m_wInjectorScale, before.m_wInjectorScale},
        {"input cam", unit.m_wInputCamType, before.m_wInputCamType},
        {"MAS bypass", unit.m_wForceMasBypass, before.m_wForceMasBypass},
        {"upper clamp", unit.m_wMasClampHigh, before.m_wMasClampHigh},
        {"lower clamp", unit.m_wMasClampLow, before.m_wMasClampLow},
        {"idle smoothing", unit.m_wIdleSmoothing, before.m_wIdleSmoothing},
        {"low/medium switch", unit.m_wLowMedSwitch, before.m_wLowMedSwitch},
        {"medium/high switch", unit.m_wMedHighSwitch, before.m_wMedHighSwitch},
        {"analog 0", unit.m_wAnalogOut[0], before.m_wAnalogOut[0]},
        {"analog 1", unit.m_wAnalogOut[1], before.m_wAnalogOut[1]},
        {"analog 2", unit.m_wAnalogOut[2], before.m_wAnalogOut[2]},
        {"analog 3", unit.m_wAnalogOut[3], before.m_wAnalogOut[3]},
        {"MAS translation", unit.m_wMasTranslation, before.m_wMasTranslation},
        {"knock display", unit.m_wKnockDisplay, before.m_wKnockDisplay},
        {"knock threshold", unit.m_wKnockThreshold, before.m_wKnockThreshold},
        {"knock fuel", unit.m_wKnockAddFuel, before.m_wKnockAddFuel},
        {"knock retard", unit.m_wKnockRetard, before.m_wKnockRetard},
    };
    for (const auto& word : words)
        EXPECT_EQ(word.now, word.was) << word.name;
}

// Editing one control stores that control alone; its neighbours keep their words.
TEST(ParameterPages, AnEditStoresOnlyTheEditedControl)
{
    CMainUnit unit = MakeUnit(20000);
    unit.m_wAnalogOut = {1000, 2000, 3000, 4000};
    unit.m_wMasClampLow = 3200;
    CMainUnitCfgPropPage7 outputs;
    Show(outputs, unit);
    outputs.m_pAnalogOut[1]->setText("2.5");
    outputs.OnKillActive();
    EXPECT_EQ(unit.m_wAnalogOut, (std::array<std::uint16_t, 4>{1000, 2055, 3000, 4000}));
    EXPECT_TRUE(outputs.IsModified());

    CMainUnitCfgPropPage5 tweaks;
    Show(tweaks, unit);
    EXPECT_EQ(tweaks.m_pClampLow->text(), "195");
    tweaks.m_pClampLow->setText("196");  // typed, then typed back: the text is as loaded
    tweaks.m_pClampLow->setText("195");
    tweaks.OnKillActive();
    EXPECT_EQ(unit.m_wMasClampLow, 3200);
    EXPECT_FALSE(tweaks.IsModified());
    tweaks.OnSetActive();
    tweaks.m_pClampLow->setText("200");
    tweaks.OnKillActive();
    EXPECT_EQ(unit.m_wMasClampLow, 3125);
    EXPECT_TRUE(tweaks.IsModified());
}

TEST(ParameterPages, LeavingPagesUnchangedSetsNoFlag)
{
    CMainUnit unit = MakeUnit(20000);
    unit.m_wMasClampHigh = 625;
    unit.m_wAnalogOut = {0, 2055, 0, 0};
    unit.m_wKnockThreshold = 0;
    const CMainUnit before = unit;
    CMainUnitCfgPropPage3 p3;
    CMainUnitCfgPropPage4 p4;
    CMainUnitCfgPropPage5 p5;
    CMainUnitCfgPropPage6 p6;
    CMainUnitCfgPropPage7 p7;
    CMainUnitCfgPropPage8 p8;
    CMainUnitCfgPropPage9 p9;
    CMainUnitCfgParamPage* pages[] = {&p3, &p4, &p5, &p6, &p7, &p8, &p9};
    for (CMainUnitCfgParamPage* page : pages) {
        Show(*page, unit);
        page->OnKillActive();
        EXPECT_FALSE(page->IsModified()) << page->Title().toStdString();
    }
    EXPECT_EQ(unit.m_wInjectorScale, before.m_wInjectorScale);
    EXPECT_EQ(unit.m_wAnalogOut, before.m_wAnalogOut);
}

TEST(ParameterPages, InjectorSizesAreClampedAndSetTheScale)
{
    CMainUnit unit = MakeUnit(20000);
    CMainUnitCfgPropPage3 page;
    Show(page, unit);
    EXPECT_EQ(page.m_pStockInjector->currentText(), "450 cc");
    page.m_pCurrentInjector->setEditText("600 cc");
    page.OnKillActive();
    EXPECT_EQ(unit.m_wCurrentInjectorCc, 600);
    EXPECT_EQ(unit.m_wInjectorScale, 43690);

    page.OnSetActive();
    page.m_pStockInjector->setEditText("300");
    page.m_pCurrentInjector->setEditText("1000 cc");
    page.OnKillActive();
    EXPECT_EQ(unit.m_wStockInjectorCc, 420);
    EXPECT_EQ(unit.m_wCurrentInjectorCc, 780);
    EXPECT_EQ(unit.m_wInjectorScale, 60854);
}

// Import Other Parameters on a map page can bring a stock size of 0 into the record after this
// page stored its sizes; the page, modified already, must neither keep that 0 nor divide by it.
TEST(ParameterPages, TheInjectorScaleIsNeverComputedFromAStockSizeOf0)
{
    CMainUnit unit = MakeUnit(20000);
    CMainUnitCfgPropPage3 page;
    Show(page, unit);
    page.m_pCurrentInjector->setEditText("600 cc");
    page.OnKillActive();
    ASSERT_EQ(unit.m_wInjectorScale, 43690);

    unit.m_wStockInjectorCc = 0;
    page.OnSetActive();
    EXPECT_EQ(page.m_pStockInjector->currentText(), "0 cc");
    page.OnKillActive();
    EXPECT_EQ(unit.m_wStockInjectorCc, 420);
    EXPECT_EQ(unit.m_wCurrentInjectorCc, 600);
    EXPECT_EQ(unit.m_wInjectorScale, 46811);
}

TEST(ParameterPages, LoadSwitchingNeverDividesByZero)
{
    CMainUnit unit = MakeUnit(20000);
    unit.m_wLowMedSwitch = 0;
    CMainUnitCfgPropPage6 page;
    Show(page, unit);
    EXPECT_EQ(page.m_pLowMedSwitch->text(), "0");
    EXPECT_EQ(page.m_pMedHighSwitch->text(), "1000");
    // The stored 0 shows as "0": an empty entry first, so "0" is typed over another text.
    const Entry entries[] = {{"", 6250}, {"0", 6250}, {"50", 6250}, {"4000", 208}, {"800", 781}};
    for (const Entry& e : entries) {
        page.OnSetActive();
        page.m_pLowMedSwitch->setText(e.text);
        page.OnKillActive();
        EXPECT_EQ(unit.m_wLowMedSwitch, e.word) << e.text;
    }
}

TEST(ParameterPages, AnalogOutputsAreVoltsOfATwelveBitConverter)
{
    const Entry entries[] = {{"5", 4095}, {"-1", 0}, {"2.5", 2055}, {"1e300", 4095}, {"nan", 0}, {"2,5", 1644}};
    for (const Entry& e : entries) {
        CMainUnit unit = MakeUnit(20000);
        CMainUnitCfgPropPage7 page;
        Show(page, unit);
        page.m_pAnalogOut[2]->setText(e.text);
        page.OnKillActive();
        EXPECT_EQ(unit.m_wAnalogOut[2], e.word) << e.text;
    }
    CMainUnit unit = MakeUnit(20000);
    unit.m_wAnalogOut[3] = 4095;
    CMainUnitCfgPropPage7 page;
    Show(page, unit);
    EXPECT_EQ(page.m_pAnalogOut[3]->text(), "4.98");
}

TEST(ParameterPages, DecimalNumbersReadTheSameInAnyLocale)
{
    // The desktop's locale may use a decimal comma; typed values still read with the point.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    CMainUnit unit = MakeUnit(20000);
    CMainUnitCfgPropPage7 page;
    Show(page, unit);
    page.m_pAnalogOut[0]->setText("2.5");
    page.OnKillActive();
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(unit.m_wAnalogOut[0], 2055);
}

TEST(ParameterPages, KnockThresholdShowsOver1024AndStoresOver1023)
{
    CMainUnit unit = MakeUnit(20000);
    unit.m_wKnockThreshold = 512;
    CMainUnitCfgPropPage9 page;
    Show(page, unit);
    EXPECT_EQ(page.m_pThreshold->text(), "2.50");
    page.m_pThreshold->setText("2.50 V");  // the same number, typed: stored over 1023
    page.OnKillActive();
    EXPECT_EQ(unit.m_wKnockThreshold, 511);
    EXPECT_TRUE(page.IsModified());

    const struct {
        const char* threshold;
        const char* fuel;
        const char* retard;
        std::uint16_t wThreshold, wFuel, wRetard;
    } cases[] = {
        {"6", "30", "20", 1023, 25, 15},
        {"-2", "-1", "-4", 0, 0, 0},
        {"1.0", "10", "3", 204, 10, 3},
    };
    for (const auto& c : cases) {
        page.OnSetActive();
        page.m_pThreshold->setText(c.threshold);
        page.m_pAddFuel->setText(c.fuel);
        page.m_pRetard->setText(c.retard);
        page.OnKillActive();
        EXPECT_EQ(unit.m_wKnockThreshold, c.wThreshold) << c.threshold;
        EXPECT_EQ(unit.m_wKnockAddFuel, c.wFuel) << c.fuel;
        EXPECT_EQ(unit.m_wKnockRetard, c.wRetard) << c.retard;
    }
}

TEST(ParameterPages, CamListsFollowTheCapabilityWord)
{
    // Only the EVO family: the list holds the EVO8 entry alone; a stored 1 (a DSM type) shows
    // it and is kept while nothing of the page is stored; then it becomes the EVO8 value.
    CMainUnit evo = MakeUnit(20000, 0x0002);
    evo.m_wInputCamType = 1;
    evo.m_wOutputCamType = 3;
    CMainUnitCfgPropPage4 page;
    Show(page, evo);
    ASSERT_EQ(page.m_pInputCamType->count(), 1);
    EXPECT_EQ(page.m_pInputCamType->currentText(), "2003+ EVO8");
    page.OnKillActive();
    EXPECT_EQ(evo.m_wInputCamType, 1);
    EXPECT_FALSE(page.IsModified());
    page.OnSetActive();
    page.m_pInputCamType->setCurrentIndex(-1);
    page.m_pInputCamType->setCurrentIndex(0);
    page.OnKillActive();
    EXPECT_EQ(evo.m_wInputCamType, 1) << "the entry chosen again is the entry as loaded";
    page.OnSetActive();
    page.m_pOutputCamType->setCurrentIndex(-1);
    page.m_pForceMasBypass->click();
    page.OnKillActive();
    EXPECT_EQ(evo.m_wOutputCamType, 3) << "a list that shows no entry stores nothing";
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(evo.m_wInputCamType, 3) << "a type the list cannot store goes with the page's store";

    // No family: empty lists, nothing selected, the stored type kept.
    CMainUnit none = MakeUnit(20000, 0);
    none.m_wInputCamType = 2;
    CMainUnitCfgPropPage4 empty;
    Show(empty, none);
    EXPECT_EQ(empty.m_pInputCamType->count(), 0);
    EXPECT_EQ(empty.m_pInputCamType->currentIndex(), -1);
    empty.OnKillActive();
    EXPECT_EQ(none.m_wInputCamType, 2);
}

TEST(ParameterPages, MiscellaneousShowsFirmwareAndSerialAndStoresTheBypassChecks)
{
    CMainUnit unit = MakeUnit(10002);
    unit.m_wSerialNumber = 42;
    unit.m_wForceCamBypass = 1;
    CMainUnitCfgPropPage4 page;
    Show(page, unit);
    EXPECT_EQ(page.m_pFirmwareVersion->text(), "100.02");
    EXPECT_EQ(page.m_pSerialNumber->text(), "00042");
    EXPECT_TRUE(page.m_pForceCamBypass->isChecked());
    page.m_pForceMasBypass->setChecked(true);
    page.m_pForceCamBypass->setChecked(false);
    page.OnKillActive();
    EXPECT_EQ(unit.m_wForceMasBypass, 1);
    EXPECT_EQ(unit.m_wForceCamBypass, 0);
    EXPECT_FALSE(page.IsSerialNumberModified());
}

TEST(ParameterPages, ATranslationWithoutAnEntrySelectsNothingAndIsKept)
{
    CMainUnit unit = MakeUnit(20000);
    unit.m_wMasTranslation = 6;
    CMainUnitCfgPropPage8 page;
    Show(page, unit);
    EXPECT_EQ(page.m_pTranslationType->currentIndex(), -1);
    page.OnKillActive();
    EXPECT_EQ(unit.m_wMasTranslation, 6);
    page.OnSetActive();
    page.m_pTranslationType->setCurrentIndex(2);
    page.OnKillActive();
    EXPECT_EQ(unit.m_wMasTranslation, 2);
}

TEST(ParameterPages, FirmwareDecidesWhichEntriesCanBeEdited)
{
    struct Case {
        std::uint16_t firmware;
        bool smoothing, clampLow, loadSwitching;
    };
    const Case cases[] = {
        {98, false, false, false},
        {10001, false, false, false},
        {10003, true, false, true},
        {10005, true, true, true},
        {20000, true, true, true},
    };
    for (const Case& c : cases) {
        CMainUnit unit = MakeUnit(c.firmware);
        CMainUnitCfgPropPage5 tweaks;
        CMainUnitCfgPropPage6 switching;
        Show(tweaks, unit);
        Show(switching, unit);
        EXPECT_EQ(tweaks.m_pIdleSmoothing->isReadOnly(), !c.smoothing) << c.firmware;
        EXPECT_EQ(tweaks.m_pDecelSmoothing->isReadOnly(), !c.smoothing) << c.firmware;
        EXPECT_EQ(tweaks.m_pClampLow->isReadOnly(), !c.clampLow) << c.firmware;
        EXPECT_FALSE(tweaks.m_pClampHigh->isReadOnly()) << c.firmware;
        EXPECT_EQ(switching.m_pLowMedSwitch->isReadOnly(), !c.loadSwitching) << c.firmware;
    }
}

TEST(ParameterPages, CancelForgetsTheChange)
{
    CMainUnit unit = MakeUnit(20000);
    CMainUnitCfgPropPage9 page;
    Show(page, unit);
    page.m_pAddFuel->setText("5");
    page.OnKillActive();
    ASSERT_TRUE(page.IsModified());
    page.OnCancel();
    EXPECT_FALSE(page.IsModified());
}
