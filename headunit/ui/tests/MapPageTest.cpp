#include "capture/CaptureStream.h"
#include "headunit/ui/GridCtrl.h"
#include "headunit/ui/LoadMapsDlg.h"
#include "headunit/ui/MainUnitCfgMapPage.h"
#include "headunit/ui/tests/HeadUnitFixtures.h"
#include "platform/framework/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

template <class Page>
struct ShownPage {
    explicit ShownPage(std::uint16_t wFirmware = 20000) : unit(MakeUnit(wFirmware))
    {
        page.SetMainUnit(&unit);
        page.SetComms(&writer);
        page.OnInitDialog();
        page.OnSetActive();
    }
    // What a user's edit of a cell does: new text in the cell, then the grid's notice.
    void Edit(int row, int column, const QString& text)
    {
        page.m_pGrid->SetItemText(row, column, text);
        page.OnGridEndEdit(row, column);
    }
    void Select(int row, int column) { page.m_pGrid->SetItemState(row, column, CGridCtrl::kSelected); }

    CMainUnit unit;
    CRecordingWriter writer;
    Page page;
};

using FuelPage = ShownPage<CMainUnitCfgPropPage1>;
using TimingPage = ShownPage<CMainUnitCfgPropPage2>;

} // namespace

TEST(MapPage, GridFollowsTheHeadUnitsRpmRows)
{
    FuelPage fine(20000);
    EXPECT_EQ(fine.page.m_pGrid->rowCount(), 31);
    EXPECT_EQ(fine.page.m_pGrid->GetItemText(2, 0), "1000");
    EXPECT_EQ(fine.page.m_pGrid->GetItemText(30, 0), "8000");
    FuelPage coarse(10001);
    ASSERT_EQ(coarse.page.m_pGrid->rowCount(), 10);
    EXPECT_EQ(coarse.page.m_pGrid->GetItemText(9, 0), "8000");
    EXPECT_EQ(coarse.page.m_pGrid->GetItemText(0, 4), "WOT");
    EXPECT_EQ(coarse.page.m_pGrid->GetItemText(1, 0), "Idle");
    EXPECT_TRUE(coarse.page.m_pGrid->GetItemState(1, 2) & CGridCtrl::kReadOnly);
    EXPECT_FALSE(coarse.page.m_pGrid->GetItemState(1, 1) & CGridCtrl::kReadOnly);
}

TEST(MapPage, WordsAndCellsMapBothWays)
{
    const struct { int index, row, column; } cases[] = {{0, 1, 1}, {1, 2, 1}, {4, 2, 4}, {5, 3, 1}, {32, 9, 4}, {116, 30, 4}};
    for (const auto& c : cases) {
        int row = 0, column = 0;
        CMainUnitCfgMapPage::IndexToCell(c.index, row, column);
        EXPECT_EQ(row, c.row) << c.index;
        EXPECT_EQ(column, c.column) << c.index;
        EXPECT_EQ(CMainUnitCfgMapPage::CellToIndex(c.row, c.column), c.index);
    }
    EXPECT_EQ(CMainUnitCfgMapPage::CellToIndex(1, 3), 0);
}

TEST(MapPage, EntriesAreClampedAndShownSigned)
{
    struct Case {
        const char* text;
        std::int16_t fuel, timing;
    };
    const Case cases[] = {{"75", 50, 15}, {"-20", -20, -15}, {"abc", 0, 0}, {"+7x", 7, 7},
                          {"65546", 50, 15}, {"-99999999999", -50, -15}};
    for (const Case& c : cases) {
        FuelPage fuel;
        fuel.Edit(3, 2, c.text);
        EXPECT_EQ(fuel.unit.m_wFuelMap[6], c.fuel) << c.text;
        EXPECT_EQ(fuel.page.m_pGrid->GetItemText(3, 2), QString::asprintf("%+i", c.fuel)) << c.text;
        TimingPage timing;
        timing.Edit(3, 2, c.text);
        EXPECT_EQ(timing.unit.m_wTimingMap[6], c.timing) << c.text;
    }
}

TEST(MapPage, AnEditSetsEverySelectedCellIncludingIdle)
{
    FuelPage fuel;
    fuel.Select(1, 1);
    fuel.Select(5, 3);
    fuel.Select(30, 4);
    fuel.Edit(2, 1, "12");
    for (int index : {0, 1, 15, 116})
        EXPECT_EQ(fuel.unit.m_wFuelMap[index], 12) << index;
    EXPECT_EQ(fuel.unit.m_wFuelMap[2], 0);
    EXPECT_EQ(fuel.page.m_pGrid->GetItemText(1, 1), "+12");
    EXPECT_EQ(fuel.unit.m_wTimingMap[0], 0);
}

TEST(MapPage, AltUpAndDownStepTheSelectedCellsWithinTheRange)
{
    TimingPage timing;
    timing.unit.m_wTimingMap[1] = -15;
    timing.unit.m_wTimingMap[2] = 3;
    timing.page.OnSetActive();
    timing.Select(2, 1);
    timing.Select(2, 2);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(timing.page.m_pGrid, &down);
    EXPECT_EQ(timing.unit.m_wTimingMap[1], -15);
    EXPECT_EQ(timing.unit.m_wTimingMap[2], 2);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::AltModifier);
    QCoreApplication::sendEvent(timing.page.m_pGrid, &up);
    QCoreApplication::sendEvent(timing.page.m_pGrid, &up);
    EXPECT_EQ(timing.unit.m_wTimingMap[1], -13);
    EXPECT_EQ(timing.unit.m_wTimingMap[2], 4);
    EXPECT_EQ(timing.page.m_pGrid->GetItemText(2, 2), "+4");
    EXPECT_TRUE(timing.page.m_bTimingMapChanged);
    EXPECT_FALSE(timing.page.m_bFuelMapChanged);
}

TEST(MapPage, WithNothingSelectedAStepChangesNothingButStillSendsTheMap)
{
    FuelPage fuel;
    fuel.unit.m_wFuelMap[1] = 50;
    fuel.page.OnSetActive();
    fuel.page.StepSelectedCells(+1);
    EXPECT_EQ(fuel.unit.m_wFuelMap[1], 50);
    EXPECT_FALSE(fuel.page.m_bFuelMapChanged);
    EXPECT_EQ(fuel.writer.m_log, std::vector<std::string>{"maps fuel"});
}

TEST(MapPage, ApplyImmediatelySendsEachEditElseTheMapWaits)
{
    FuelPage fuel;
    fuel.Edit(2, 1, "5");
    EXPECT_EQ(fuel.writer.m_log, std::vector<std::string>{"maps fuel"});
    EXPECT_EQ(fuel.writer.m_fuelSent[1], 5);
    EXPECT_TRUE(fuel.page.m_bFuelMapChanged);
    EXPECT_FALSE(fuel.page.m_bFuelMapPending);

    fuel.page.m_pApplyImmediately->click();
    EXPECT_FALSE(fuel.page.m_bApplyImmediately);
    fuel.Edit(2, 2, "6");
    EXPECT_EQ(fuel.writer.m_log.size(), 1u);
    EXPECT_TRUE(fuel.page.m_bFuelMapPending);
    fuel.page.OnCancel();
    EXPECT_FALSE(fuel.page.m_bFuelMapPending);
    EXPECT_TRUE(fuel.page.m_bFuelMapChanged);  // the first edit reached the head unit
}

TEST(MapPage, TheTimingPageSendsOnlyTheTimingMap)
{
    TimingPage timing;
    timing.Edit(2, 1, "4");
    EXPECT_EQ(timing.writer.m_log, std::vector<std::string>{"maps timing"});
}

namespace {

// A map file of a 1000-RPM head unit with a known fuel and timing map and parameters.
std::string WriteMapFile(const QTemporaryDir& dir, const char* name)
{
    CMainUnit unit = MakeUnit(10001);
    unit.m_wFuelMap[1] = 10;  // 1000 RPM Low
    unit.m_wFuelMap[5] = 20;  // 2000 RPM Low
    unit.m_wTimingMap[0] = -4;
    unit.m_wSerialNumber = 1234;
    unit.m_wKnockAddFuel = 7;
    const std::string path = dir.filePath(name).toStdString();
    std::string error;
    EXPECT_TRUE(SaveCaptureFile(path, 1, {}, CNotesArray(), unit, error)) << error;
    return path;
}

// Fills the load dialog when the page opens it and presses OK.
void ScriptLoad(CScriptedUi& ui, const std::string& path, bool bFuel, bool bTiming, bool bOther)
{
    ui.m_onDialog = [=](QDialog& dialog) {
        auto& dlg = dynamic_cast<CLoadMapsDlg&>(dialog);
        dlg.m_pFileName->setText(QString::fromStdString(path));
        dlg.m_pImportFuel->setChecked(bFuel);
        dlg.m_pImportTiming->setChecked(bTiming);
        dlg.m_pImportOther->setChecked(bOther);
        dlg.OnOK();
        return dlg.result();
    };
}

} // namespace

TEST(MapPage, LoadPresetsTheDialogForThePagesOwnMap)
{
    CScriptedUi ui;
    bool fuel = false, timing = true;
    ui.m_onDialog = [&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CLoadMapsDlg&>(dialog);
        fuel = dlg.m_pImportFuel->isChecked();
        timing = dlg.m_pImportTiming->isChecked();
        return int(QDialog::Rejected);
    };
    FuelPage page;
    page.page.OnLoad();
    EXPECT_TRUE(fuel);
    EXPECT_FALSE(timing);
    EXPECT_FALSE(page.page.m_bFuelMapChanged);
}

TEST(MapPage, ImportResamplesAndRaisesThisPagesFlags)
{
    QTemporaryDir dir;
    const std::string path = WriteMapFile(dir, "coarse.kmp");
    CScriptedUi ui;
    ScriptLoad(ui, path, true, true, true);
    FuelPage fuel;  // a 250-RPM head unit
    fuel.page.OnLoad();
    EXPECT_EQ(fuel.unit.m_wFuelMap[1], 10);
    EXPECT_EQ(fuel.unit.m_wFuelMap[5], 13);   // a quarter of the way to 2000 RPM
    EXPECT_EQ(fuel.unit.m_wFuelMap[17], 20);  // 2000 RPM
    EXPECT_EQ(fuel.unit.m_wTimingMap[0], -4);
    EXPECT_EQ(fuel.unit.m_wSerialNumber, 1234);
    EXPECT_EQ(fuel.page.m_pGrid->GetItemText(3, 1), "+13");
    // Its own map went out at once; the timing map waits for the sheet to close.
    EXPECT_EQ(fuel.writer.m_log, std::vector<std::string>{"maps fuel"});
    EXPECT_FALSE(fuel.page.m_bFuelMapPending);
    EXPECT_TRUE(fuel.page.m_bTimingMapPending);
    EXPECT_TRUE(fuel.page.m_bTimingMapChanged);
    EXPECT_TRUE(fuel.page.m_bOtherImported);
}

TEST(MapPage, ACorruptFileChangesNothingAndKeepsTheDialogOpen)
{
    QTemporaryDir dir;
    const std::string good = WriteMapFile(dir, "good.kmp");
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string bad = dir.filePath("cut.kmp").toStdString();
    std::ofstream(bad, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 30));

    CScriptedUi ui;
    ScriptLoad(ui, bad, true, true, true);
    FuelPage fuel;
    const CMainUnit before = fuel.unit;
    fuel.page.OnLoad();
    EXPECT_EQ(fuel.unit.m_wFuelMap, before.m_wFuelMap);
    EXPECT_EQ(fuel.unit.m_wTimingMap, before.m_wTimingMap);
    EXPECT_EQ(fuel.unit.m_wSerialNumber, before.m_wSerialNumber);
    EXPECT_FALSE(fuel.page.m_bFuelMapChanged || fuel.page.m_bTimingMapPending || fuel.page.m_bOtherImported);
    EXPECT_TRUE(fuel.writer.m_log.empty());
    ASSERT_EQ(ui.m_messages.size(), 1);
    EXPECT_TRUE(ui.m_messages[0].startsWith("Maps could not be loaded"));
    // The name is offered again by the next dialog.
    EXPECT_EQ(CLoadMapsDlg::s_strLastMapFileName, QString::fromStdString(bad));
    EXPECT_EQ(CLoadMapsDlg().m_pFileName->text(), QString::fromStdString(bad));
}

TEST(MapPage, SaveWritesTheWholeRecordAndItLoadsBack)
{
    QTemporaryDir dir;
    CScriptedUi ui;
    const QString path = dir.filePath("tune");
    ui.m_files.push_back(path);
    TimingPage timing;
    timing.unit.m_wFuelMap[3] = -9;
    timing.unit.m_wSerialNumber = 777;
    timing.unit.m_wKnockRetard = 4;
    timing.page.m_pGrid->SetItemText(2, 1, "+6");  // typed, not yet taken in
    timing.page.OnSave();
    ASSERT_EQ(ui.m_messages, QStringList{"Parameters saved to " + path + ".kmp."});
    EXPECT_EQ(ui.m_fileDialogs, QStringList{"Korvane Map Files (*.kmp)"});

    std::uint32_t format = 0;
    std::vector<CDataPoint> points;
    CNotesArray notes;
    CMainUnit loaded;
    std::string error;
    ASSERT_TRUE(LoadCaptureFile((path + ".kmp").toStdString(), format, points, notes, loaded, error)) << error;
    EXPECT_TRUE(points.empty());
    EXPECT_GT(notes.GetSize(), 0);
    EXPECT_EQ(loaded.m_wTimingMap[1], 6);
    EXPECT_EQ(loaded.m_wFuelMap[3], -9);
    EXPECT_EQ(loaded.m_wSerialNumber, 777);
    EXPECT_EQ(loaded.m_wKnockRetard, 4);
}

TEST(MapPage, SaveOverAMapFileThatExistsAsksFirst)
{
    QTemporaryDir dir;
    CScriptedUi ui;
    const QString existing = dir.filePath("tune.kmp");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    ui.m_files.push_back(dir.filePath("tune"));  // typed without the extension
    ui.m_answers.push_back(QMessageBox::No);
    FuelPage fuel;
    fuel.page.OnSave();
    EXPECT_EQ(ui.m_messages, QStringList{CUiHook::ReplaceQuestion(existing)});
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

TEST(MapPage, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    CScriptedUi ui;
    ui.m_files.push_back(dir.filePath("missing-folder/tune.kmp"));
    FuelPage fuel;
    fuel.page.OnSave();
    ASSERT_EQ(ui.m_messages.size(), 1);
    EXPECT_TRUE(ui.m_messages[0].startsWith("Parameters could not be saved"));

    ui.m_messages.clear();
    fuel.page.OnSave();  // cancelled dialog
    EXPECT_TRUE(ui.m_messages.isEmpty());
}

// Alt+Up and Alt+Down work wherever the focus is on the page, step once per key although the key
// travels on to the page's parents, and leave the key to its normal handling.
TEST(MapPage, AltUpAndDownStepFromAnyControlOfThePageOncePerKey)
{
    FuelPage fuel;
    fuel.unit.m_wFuelMap[5] = 10;
    fuel.page.OnSetActive();
    fuel.Select(3, 1);  // word 5
    QWidget outside;
    QWidget* const receivers[] = {fuel.page.m_pGrid, fuel.page.m_pApplyImmediately, fuel.page.m_pSave, &fuel.page};
    int expected = 10;
    for (QWidget* receiver : receivers) {
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::AltModifier);
        QCoreApplication::sendEvent(receiver, &up);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::AltModifier);
        QCoreApplication::sendEvent(receiver, &release);
        ++expected;
        EXPECT_EQ(fuel.unit.m_wFuelMap[5], expected) << receiver->metaObject()->className();
    }
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(&outside, &down);
    EXPECT_EQ(fuel.unit.m_wFuelMap[5], expected) << "a key for another window is not the page's";

    // The page lets the key go on: a filter behind it still sees it.
    struct Seen : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            keys += event->type() == QEvent::KeyPress;
            return false;
        }
    } seen;
    fuel.page.m_pGrid->installEventFilter(&seen);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Up, Qt::AltModifier);
    QCoreApplication::sendEvent(fuel.page.m_pGrid, &again);
    EXPECT_EQ(seen.keys, 1);
    EXPECT_EQ(fuel.unit.m_wFuelMap[5], expected + 1);
}

// Each unit label stands level with a row of cells, also after the grid has scrolled.
TEST(MapPage, UnitLabelsLineUpWithTheGridRows)
{
    FuelPage fuel;
    fuel.page.resize(420, 460);
    fuel.page.show();
    QCoreApplication::processEvents();
    const auto labels = fuel.page.findChildren<QLabel*>();
    std::vector<QLabel*> units;
    for (QLabel* label : labels)
        if (label->text() == "%")
            units.push_back(label);
    ASSERT_EQ(units.size(), 10u);
    for (int scroll : {0, 4}) {
        fuel.page.m_pGrid->verticalScrollBar()->setValue(scroll);
        QCoreApplication::processEvents();
        const int firstRow = fuel.page.m_pGrid->rowAt(0);
        for (int i = 0; i < 10; ++i) {
            if (!units[i]->isVisible())
                continue;
            const QRect cell = fuel.page.m_pGrid->GetCellRect(firstRow + i, 1);
            const QPoint cellCentre = fuel.page.m_pGrid->mapTo(&fuel.page, cell.center());
            const QPoint labelCentre = units[i]->mapTo(&fuel.page, units[i]->rect().center());
            EXPECT_LE(std::abs(cellCentre.y() - labelCentre.y()), 1) << "label " << i << ", scrolled " << scroll;
        }
        EXPECT_TRUE(units[0]->isVisible());
    }
}
