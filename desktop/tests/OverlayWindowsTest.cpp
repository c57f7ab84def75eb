// Overlays, the plot-colour legend and the map views in KorvaneW, on a capture opened from a file.
#include "DesktopFixture.h"

#include "capture/CaptureStream.h"
#include "desktop/capturewindows/CapColorLegendView.h"
#include "desktop/capturewindows/CapFormView.h"
#include "desktop/capturewindows/CapGraphView.h"
#include "desktop/capturewindows/MapsFormView.h"
#include "headunit/LiveCapDoc.h"
#include "headunit/ui/GridCtrl.h"
#include "platform/framework/tests/CutTextCheck.h"
#include "testing/RealDisplay.h"
#include "testing/RealPointer.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

class OverlayWindowsTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        SetCaptureDocumentFactory(nullptr);
        CaptureHooks() = m_savedHooks;
        ASSERT_TRUE(Start());
        Main()->show();
        ASSERT_NE(app->OpenDocumentFile(CaptureFile("run1.kcd", 50)), nullptr);
        ASSERT_NE(Capture(), nullptr);
    }

    // A capture of `count` samples: RPM 1000 + 10 i, load class i % 5.
    std::string CaptureFile(const char* name, int count, const CMainUnit& unit = CMainUnit())
    {
        std::vector<CDataPoint> samples(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            samples[static_cast<std::size_t>(i)].m_wRpm = static_cast<std::uint16_t>(1000 + 10 * i);
            samples[static_cast<std::size_t>(i)].m_wLoad = static_cast<std::uint16_t>(i % 5);
        }
        const std::string path = (dir.path() + "/" + name).toStdString();
        std::string error;
        EXPECT_TRUE(SaveCaptureFile(path, 1, samples, CNotesArray(), unit, error)) << error;
        return path;
    }

    CLiveCapDoc* Capture() const { return dynamic_cast<CLiveCapDoc*>(app->m_pCaptureTemplate->GetFirstDocument()); }
    CCapFrameWnd* FrameOf(int id) const
    {
        CView* view = Capture()->FindView(id);
        return view ? dynamic_cast<CCapFrameWnd*>(view->GetParentFrame()) : nullptr;
    }
    CCapColorLegendView* Legend() const { return dynamic_cast<CCapColorLegendView*>(Capture()->FindView(24)); }
    static void RunPosted() { QCoreApplication::processEvents(); }

    std::vector<std::string> LegendNames() const
    {
        std::vector<std::string> names;
        for (const auto& line : Legend()->GetLines())
            names.push_back(line.name);
        return names;
    }

};

TEST_F(OverlayWindowsTest, FirstOverlayOpensTheLegendAndRemovingTheLastClosesIt)
{
    CCapFrameWnd* rpm = FrameOf(2);
    ASSERT_NE(rpm, nullptr);
    Main()->GetMdiClient()->setActiveSubWindow(rpm);
    ui.m_files.push_back(QString::fromStdString(CaptureFile("run2.kcd", 30)));
    ASSERT_TRUE(app->ExecuteCommand(ID_OVERLAY_ADD));
    EXPECT_EQ(Capture()->GetGraphCount(), 2);
    EXPECT_EQ(Legend(), nullptr) << "the legend opens after the command";
    RunPosted();
    ASSERT_NE(Legend(), nullptr);
    EXPECT_EQ(LegendNames(), (std::vector<std::string>{"run1", "run2"}));
    const auto lines = Legend()->GetLines();
    auto* graph = dynamic_cast<CCapGraphView*>(rpm->GetActiveView());
    EXPECT_EQ(lines[1].color, graph->GetGraphColor(1));
    EXPECT_TRUE(lines[0].current);
    EXPECT_FALSE(lines[1].current);

    // Tab moves the current graph, and the thick stroke with it.
    ASSERT_TRUE(app->ExecuteCommand(ID_CURSOR_NEXT_OVERLAY));
    EXPECT_TRUE(Legend()->GetLines()[1].current);

    rpm->OnCaptureMenuCommand(ID_OVERLAY_REMOVE_LAST);
    EXPECT_EQ(Capture()->GetGraphCount(), 1);
    EXPECT_EQ(Legend(), nullptr);
    Flush();
}

TEST_F(OverlayWindowsTest, TheLegendOpensJustLargeEnoughForItsLines)
{
    Main()->GetMdiClient()->setActiveSubWindow(FrameOf(2));
    ui.m_files.push_back(QString::fromStdString(CaptureFile("a-rather-long-overlay-name.kcd", 30)));
    ASSERT_TRUE(app->ExecuteCommand(ID_OVERLAY_ADD));
    RunPosted();
    ASSERT_NE(Legend(), nullptr);
    const QFontMetrics metrics(Legend()->font());
    const QSize shown = Legend()->size();
    EXPECT_GE(shown.height(), 2 * metrics.height());
    EXPECT_LE(shown.height(), 2 * metrics.height() + 2 * Legend()->frameWidth());
    EXPECT_GE(shown.width(), metrics.horizontalAdvance("a-rather-long-overlay-name"));
    EXPECT_LT(shown.width(), metrics.horizontalAdvance("a-rather-long-overlay-name") + 8 * metrics.maxWidth());
    Flush();
}

// Short names make a narrow legend; its frame is still wide enough to say what it is.
TEST_F(OverlayWindowsTest, TheLegendsFrameShowsItsWholeCaption)
{
    Main()->GetMdiClient()->setActiveSubWindow(FrameOf(2));
    ui.m_files.push_back(QString::fromStdString(CaptureFile("run2.kcd", 30)));
    ASSERT_TRUE(app->ExecuteCommand(ID_OVERLAY_ADD));
    RunPosted();
    ASSERT_NE(Legend(), nullptr);
    CCapFrameWnd* frame = FrameOf(24);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Plot Color Legend - run1");
    EXPECT_EQ(korvane::testing::TextsCut(*frame).join("\n").toStdString(), "");
    const QFontMetrics metrics(Legend()->font());
    EXPECT_LE(Legend()->height(), 2 * metrics.height() + 2 * Legend()->frameWidth()) << "no taller than its lines";
    Flush();
}

// How a user had the legend before the overlays came: as it opened, or resized by hand (pixels
// wider, lines taller), and perhaps closed and opened again at the size the window records kept.
struct SLegendUse {
    const char* name;
    bool resized;
    QSize resizedBy;
    bool reopened;
};
void PrintTo(const SLegendUse& use, std::ostream* out)
{
    *out << use.name;
}

// The legend opened before any overlay, then one and a second overlay added, the second removed
// and the capture saved under a longer name: after each step the frame fits the lines as it does
// when it opens, or keeps the size the user gave it where that is larger, and every line shows
// whole.
class LegendFrameFit : public OverlayWindowsTest, public ::testing::WithParamInterface<SLegendUse> {
protected:
    // The legend as a user opens it from the capture menu.
    void OpenLegendFromMenu()
    {
        FrameOf(2)->OnCaptureMenuCommand(ID_VIEW_WINDOW_BASE + kColorLegendWindowId);
        Settle();
    }
    void CloseLegendFromMenu()
    {
        FrameOf(2)->OnCaptureMenuCommand(ID_VIEW_WINDOW_BASE + kColorLegendWindowId);
        Flush();
        Settle();
    }
    void AddOverlay(const char* name)
    {
        Main()->GetMdiClient()->setActiveSubWindow(FrameOf(2));
        ui.m_files.push_back(QString::fromStdString(CaptureFile(name, 30)));
        ASSERT_TRUE(app->ExecuteCommand(ID_OVERLAY_ADD));
        Settle();
    }
    void RemoveLastOverlay()
    {
        FrameOf(2)->OnCaptureMenuCommand(ID_OVERLAY_REMOVE_LAST);
        Settle();
    }
    void SaveCaptureAs(const char* name)
    {
        Main()->GetMdiClient()->setActiveSubWindow(FrameOf(2));
        ui.m_files.push_back(dir.path() + "/" + name);
        ASSERT_TRUE(app->ExecuteCommand(ID_FILE_SAVE_AS));
        Settle();
    }
    virtual void Settle() { RunPosted(); }
    // The user drags the frame's lower right corner by the given pixels.
    virtual void ResizeByUser(QMdiSubWindow& frame, QSize by) { frame.resize(frame.size() + by); }
    virtual void KeepPicture(const QString&) {}

    // Every line in view, its stroke and its whole name, with no scroll bar; the frame shows its
    // whole caption and lies inside the MDI client.
    void ExpectEveryLineWhole()
    {
        CCapColorLegendView* legend = Legend();
        ASSERT_NE(legend, nullptr);
        legend->viewport()->repaint();  // the scroll range follows the lines as they are drawn
        const QFontMetrics metrics(legend->font());
        const auto lines = legend->GetLines();
        EXPECT_GE(legend->viewport()->height(), metrics.height() * static_cast<int>(lines.size()));
        // A name starts after the margin, the stroke and the gap: three character widths, less a
        // pixel when they are halved.
        for (const auto& line : lines)
            EXPECT_GE(legend->viewport()->width(),
                      metrics.horizontalAdvance(QString::fromLatin1(line.name)) + 3 * metrics.maxWidth() - 1)
                << line.name;
        EXPECT_TRUE(QRect(QPoint(), legend->viewport()->size()).contains(QRect(QPoint(), legend->GetScrollSize())));
        EXPECT_FALSE(legend->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(legend->verticalScrollBar()->isVisible());
        CCapFrameWnd* frame = FrameOf(kColorLegendWindowId);
        EXPECT_EQ(korvane::testing::TextsCut(*frame).join("\n").toStdString(), "");
        EXPECT_TRUE(Main()->GetMdiClient()->viewport()->rect().contains(frame->geometry()));
    }

    void FollowTheLinesAsOverlaysComeAndGo()
    {
        const SLegendUse& use = GetParam();
        OpenLegendFromMenu();
        ASSERT_NE(Legend(), nullptr);
        ASSERT_EQ(LegendNames(), (std::vector<std::string>{"run1"}));
        QSize user;  // the size the user gave the frame; none when not resized
        if (use.resized) {
            const QSize opened = FrameOf(kColorLegendWindowId)->size();
            const int line = Legend()->fontMetrics().height();
            ResizeByUser(*FrameOf(kColorLegendWindowId), {use.resizedBy.width(), use.resizedBy.height() * line});
            user = FrameOf(kColorLegendWindowId)->size();
            ASSERT_NE(user, opened) << "the user's drag resized nothing";
        }
        if (use.reopened) {
            CloseLegendFromMenu();
            OpenLegendFromMenu();
            ASSERT_NE(Legend(), nullptr);
            ASSERT_EQ(FrameOf(kColorLegendWindowId)->size(), user) << "opened again at the size it was closed with";
        }
        CCapFrameWnd* frame = FrameOf(kColorLegendWindowId);
        KeepPicture(QStringLiteral("legend-%1-one-line").arg(use.name));
        const struct {
            const char* step;
            std::function<void()> act;
            std::vector<std::string> names;
        } steps[] = {
            {"first-overlay-added", [&] { AddOverlay("run2.kcd"); }, {"run1", "run2"}},
            {"second-overlay-added", [&] { AddOverlay("a-rather-long-overlay-name-from-oakfield.kcd"); },
             {"run1", "run2", "a-rather-long-overlay-name-from-oakfield"}},
            {"second-overlay-removed", [&] { RemoveLastOverlay(); }, {"run1", "run2"}},
            {"capture-saved-under-a-longer-name", [&] { SaveCaptureAs("run1-with-the-new-injectors.kcd"); },
             {"run1-with-the-new-injectors", "run2"}},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.step);
            step.act();
            ASSERT_EQ(FrameOf(kColorLegendWindowId), frame);
            ASSERT_EQ(LegendNames(), step.names);
            EXPECT_EQ(frame->size(), frame->sizeHint().expandedTo(user));
            ExpectEveryLineWhole();
            KeepPicture(QStringLiteral("legend-%1-%2").arg(use.name, step.step));
        }
        RemoveLastOverlay();
        EXPECT_EQ(Legend(), nullptr);
        Flush();
    }
};

const SLegendUse kLegendUses[] = {
    {"as-opened", false, {}, false},
    {"made-wider-and-four-lines-taller", true, {60, 4}, false},
    {"made-narrower-and-a-line-taller", true, {-40, 1}, false},
    {"made-wider-and-opened-again", true, {60, 1}, true},
};
std::string LegendUseName(const ::testing::TestParamInfo<SLegendUse>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

TEST_P(LegendFrameFit, FollowsItsLinesAsOverlaysComeAndGo)
{
    FollowTheLinesAsOverlaysComeAndGo();
}
INSTANTIATE_TEST_SUITE_P(Uses, LegendFrameFit, ::testing::ValuesIn(kLegendUses), LegendUseName);

// The same on a real screen, where the frames have the sizes the X server gives them and the
// user resizes the legend by dragging its corner with the pointer.
class LegendFrameFitX11 : public LegendFrameFit {
protected:
    void SetUp() override
    {
        LegendFrameFit::SetUp();
        if (!korvane::testing::OnRealDisplay())
            return;
        Main()->PlaceOnScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main()));
        Settle();
    }
    void Settle() override
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }
    void ResizeByUser(QMdiSubWindow& frame, QSize by) override
    {
        korvane::testing::CRealPointer pointer;
        ASSERT_TRUE(pointer.IsAvailable());
        const QPoint corner = frame.mapToGlobal(QPoint(frame.width() - 2, frame.height() - 2));
        pointer.MoveTo(corner);
        QTest::qWait(50);
        pointer.PressLeft();
        QTest::qWait(50);
        for (int step = 1; step <= 4; ++step) {
            pointer.MoveTo(corner + QPoint(by.width() * step / 4, by.height() * step / 4));
            QTest::qWait(30);
        }
        pointer.ReleaseLeft();
        Settle();
    }
    void KeepPicture(const QString& name) override
    {
        korvane::testing::KeepScreenshot(*FrameOf(kColorLegendWindowId), name);
    }
};

TEST_P(LegendFrameFitX11, FollowsItsLinesAsOverlaysComeAndGo)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    FollowTheLinesAsOverlaysComeAndGo();
}
INSTANTIATE_TEST_SUITE_P(Uses, LegendFrameFitX11, ::testing::ValuesIn(kLegendUses), LegendUseName);

TEST_F(OverlayWindowsTest, ACorruptOverlayFileIsReportedAndChangesNothing)
{
    const std::string corrupt = (dir.path() + "/bad.kcd").toStdString();
    std::ofstream(corrupt, std::ios::binary) << "\x01\x00\x00\x00\xff\xff\xff\x7f";
    ui.m_files.push_back(QString::fromStdString(corrupt));
    Main()->GetMdiClient()->setActiveSubWindow(FrameOf(2));
    ASSERT_TRUE(app->ExecuteCommand(ID_OVERLAY_ADD));
    RunPosted();
    EXPECT_EQ(ui.m_messages.size(), 1);
    EXPECT_EQ(Capture()->GetGraphCount(), 1);
    EXPECT_EQ(Capture()->m_pNextOverlay, nullptr);
    EXPECT_EQ(Legend(), nullptr);
    CCmdUI shift(ID_OVERLAY_SHIFT_LEFT);
    app->UpdateCommand(shift);
    EXPECT_FALSE(shift.m_bEnabled);
}

TEST_F(OverlayWindowsTest, FuelMapHighlightsTheCellOfTheCursorSample)
{
    CLiveCapDoc* doc = Capture();
    doc->m_mainUnit.m_nRpmStep = 250;
    doc->m_mainUnit.m_nRpmRows = 29;
    doc->m_mainUnit.m_nFuelMapSize = 5;
    doc->m_mainUnit.m_wFuelMap[0] = -3;
    doc->m_mainUnit.m_wFuelMap[4] = 12;
    auto* fuel = dynamic_cast<CMapsFormView*>(doc->FindView(21));
    ASSERT_NE(fuel, nullptr);
    fuel->UpdateDisplay();
    CGridCtrl* grid = fuel->GetGrid();
    EXPECT_EQ(grid->rowCount(), 31);
    EXPECT_EQ(grid->GetItemText(1, 1), "-3%");
    EXPECT_EQ(grid->GetItemText(2, 4), "+12%");
    EXPECT_EQ(grid->GetItemText(3, 0), "1250");

    struct Case { int sample; SMapCell cell; };
    // Sample 12: 1120 RPM, load Medium, rounds down; 13: 1130 RPM, High, rounds up; 10: idle.
    for (const Case& c : {Case{12, {2, 2}}, Case{13, {3, 3}}, Case{10, {1, 1}}}) {
        doc->SyncCursor(c.sample);
        EXPECT_EQ(fuel->GetHighlight(), c.cell) << c.sample;
        EXPECT_EQ(grid->item(c.cell.row, c.cell.col)->background().color(), CMapsFormView::kHighlightBack);
    }
    // The previous cell got its own colour back.
    EXPECT_NE(grid->item(3, 3)->background().color(), CMapsFormView::kHighlightBack);

    auto* timing = dynamic_cast<CMapsFormView*>(doc->FindView(22));
    ASSERT_NE(timing, nullptr);
    doc->m_mainUnit.m_nTimingMapSize = 1;
    doc->m_mainUnit.m_wTimingMap[0] = 12;
    timing->UpdateDisplay();
    EXPECT_EQ(timing->GetGrid()->GetItemText(1, 1), QString::fromLatin1("+12\xB0"));
}

// The map windows show the maps of the current graph: Tab, Shift+Tab and removing the last
// overlay reach them through the document's updates.
TEST_F(OverlayWindowsTest, MapWindowsFollowTheCurrentGraph)
{
    CMainUnit overlayUnit;
    overlayUnit.m_nFuelMapSize = 5;
    overlayUnit.m_wFuelMap[0] = 7;
    overlayUnit.m_nTimingMapSize = 5;
    overlayUnit.m_wTimingMap[0] = 4;
    auto* fuel = dynamic_cast<CMapsFormView*>(Capture()->FindView(21));
    auto* timing = dynamic_cast<CMapsFormView*>(Capture()->FindView(22));
    ASSERT_NE(fuel, nullptr);
    ASSERT_NE(timing, nullptr);
    const QString mainFuel = fuel->GetGrid()->GetItemText(1, 1);
    const QString mainTiming = timing->GetGrid()->GetItemText(1, 1);
    ASSERT_NE(mainFuel, "+7%");

    Main()->GetMdiClient()->setActiveSubWindow(FrameOf(2));
    ui.m_files.push_back(QString::fromStdString(CaptureFile("tuned.kcd", 30, overlayUnit)));
    ASSERT_TRUE(app->ExecuteCommand(ID_OVERLAY_ADD));
    RunPosted();
    ASSERT_EQ(Capture()->GetGraphCount(), 2);
    EXPECT_EQ(fuel->GetGrid()->GetItemText(1, 1), mainFuel) << "graph 0 is still current";

    const struct {
        unsigned command;
        const char* fuel;  // nullptr: the main capture's
        const char* timing;
    } steps[] = {
        {ID_CURSOR_NEXT_OVERLAY, "+7%", "+4\xB0"},
        {ID_CURSOR_PREV_OVERLAY, nullptr, nullptr},
        {ID_CURSOR_NEXT_OVERLAY, "+7%", "+4\xB0"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(app->ExecuteCommand(step.command));
        EXPECT_EQ(fuel->GetGrid()->GetItemText(1, 1), step.fuel ? QString::fromLatin1(step.fuel) : mainFuel);
        EXPECT_EQ(timing->GetGrid()->GetItemText(1, 1), step.timing ? QString::fromLatin1(step.timing) : mainTiming);
    }
    FrameOf(2)->OnCaptureMenuCommand(ID_OVERLAY_REMOVE_LAST);
    EXPECT_EQ(Capture()->GetGraphCount(), 1);
    EXPECT_EQ(fuel->GetGrid()->GetItemText(1, 1), mainFuel);
    EXPECT_EQ(timing->GetGrid()->GetItemText(1, 1), mainTiming);
    Flush();
}

// A cursor that passes an RPM off the grid takes the highlight down; coming back lights the cell
// again, and the grid's heading row and RPM column stay in place while it scrolls there.
TEST_F(OverlayWindowsTest, TheHighlightComesBackAfterTheCursorLeftTheGrid)
{
    CLiveCapDoc* doc = Capture();
    doc->m_mainUnit.m_nRpmStep = 250;
    doc->m_mainUnit.m_nRpmRows = 29;
    doc->m_aDataPoints[20].m_wRpm = 600;  // rounds below 1000: off the grid
    doc->m_aDataPoints[20].m_wLoad = 1;
    auto* fuel = dynamic_cast<CMapsFormView*>(doc->FindView(21));
    ASSERT_NE(fuel, nullptr);
    fuel->UpdateDisplay();
    CGridCtrl* grid = fuel->GetGrid();
    for (int pass = 0; pass < 2; ++pass) {
        doc->SyncCursor(12);
        EXPECT_EQ(fuel->GetHighlight(), (SMapCell{2, 2})) << pass;
        EXPECT_EQ(grid->item(2, 2)->background().color(), CMapsFormView::kHighlightBack) << pass;
        doc->SyncCursor(20);
        EXPECT_EQ(fuel->GetHighlight(), (SMapCell{-1, -1})) << pass;
        EXPECT_NE(grid->item(2, 2)->background().color(), CMapsFormView::kHighlightBack) << pass;
    }
    EXPECT_EQ(grid->GetItemText(0, 2), "Med");
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Med");
}

// The map windows on a real screen: at their own size, maximised and restored again, the grid's
// columns fill the window (or, in a window too narrow for them, keep their texts whole and
// scroll), the headings stay whole and the lit cell is in view.
class MapWindowsX11 : public OverlayWindowsTest {};

TEST_F(MapWindowsX11, ColumnsFillTheWindowAfterMaximiseAndRestore)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    CLiveCapDoc* doc = Capture();
    doc->m_mainUnit.m_nRpmStep = 250;
    doc->m_mainUnit.m_nRpmRows = 29;
    doc->m_mainUnit.m_nFuelMapSize = 117;
    doc->m_mainUnit.m_nTimingMapSize = 117;
    for (int i = 0; i < 117; ++i) {
        doc->m_mainUnit.m_wFuelMap[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 21 - 10);
        doc->m_mainUnit.m_wTimingMap[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 7 - 3);
    }
    doc->m_aDataPoints[40].m_wRpm = 5990;
    doc->m_aDataPoints[40].m_wLoad = 4;
    for (int id : {21, 22}) {
        auto* view = dynamic_cast<CMapsFormView*>(doc->FindView(id));
        ASSERT_NE(view, nullptr);
        view->UpdateDisplay();
    }
    doc->SyncCursor(40);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main()));
    for (int id : {21, 22}) {
        auto* view = dynamic_cast<CMapsFormView*>(doc->FindView(id));
        CCapFrameWnd* frame = FrameOf(id);
        ASSERT_NE(frame, nullptr);
        Main()->GetMdiClient()->setActiveSubWindow(frame);
        CGridCtrl* grid = view->GetGrid();
        const char* const states[] = {"default", "maximised", "restored"};
        for (const char* state : states) {
            if (std::string(state) == "maximised")
                frame->showMaximized();
            else if (std::string(state) == "restored")
                frame->showNormal();
            QTest::qWait(100);
            const std::string where = std::to_string(id) + " " + state;
            // No blank strip beside WOT; a window narrower than the texts scrolls sideways.
            const int filled = grid->verticalHeader()->width() + grid->horizontalHeader()->length();
            const int client = grid->verticalHeader()->width() + grid->viewport()->width();
            EXPECT_GE(filled, client) << where;
            if (!grid->horizontalScrollBar()->isVisible()) {
                EXPECT_EQ(filled, client) << where;
            }
            const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
            for (int c = 1; c < 5; ++c)
                EXPECT_GE(grid->horizontalHeader()->sectionSize(c), metrics.horizontalAdvance(grid->GetItemText(0, c))) << where;
            const SMapCell lit = view->GetHighlight();
            ASSERT_EQ(lit, (SMapCell{22, 4})) << where;  // 6000 RPM, WOT
            if (std::string(state) != "restored") {  // the lit cell was scrolled to as it lit
                EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualItemRect(grid->item(lit.row, lit.col))))
                    << where;
            }
            korvane::testing::KeepScreenshot(*Main(), QStringLiteral("map-window-%1-%2").arg(id).arg(state));
        }
    }
    Flush();
}

} // namespace
