#include "DesktopFixture.h"

#include "desktop/StandInView.h"
#include "platform/framework/FrameFactories.h"

namespace {

TEST(CapRestorableWnd, CaptionCutsOnlyAtTheExactExtension)
{
    struct Case { std::string prefix, title, caption; };
    const Case cases[] = {
        {"Engine RPM", "run1.kcd", "Engine RPM - run1"},
        {"Timing Maps", "trip.kcd", "Timing Maps - trip"},
        {"Timing Maps", "TRIP.KCD", "Timing Maps - TRIP.KCD"},
        {"Boost (PSI)", "track:day 2.kcd", "Boost (PSI) - track:day 2"},
        {"Notes", "a.kcd.kcd", "Notes - a"},
        {"Notes", "Untitled1", "Notes - Untitled1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCapRestorableWnd::MakeCaption(c.prefix, c.title), c.caption);
}

TEST_F(DesktopTest, WindowCaptionsNameTheCaptureWithoutWindowNumbers)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(File("trip.kcd")), nullptr);
    OpenWindow(app->m_pGraphTemplate, 2, "Engine RPM");
    CCapRestorableWnd* timing = OpenWindow(app->m_pTimingMapsTemplate, 22, "Timing Maps");
    EXPECT_EQ(timing->GetTitleText(), "Timing Maps - trip");
    EXPECT_EQ(timing->windowTitle(), "Timing Maps - trip");
}

class PlacementTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        ASSERT_TRUE(Start());
        Main()->show();
        ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    }
    QRect Rect(int id)
    {
        int l = 0, t = 0, w = 0, h = 0;
        return app->GetWindowRect(id, l, t, w, h) ? QRect(l, t, w, h) : QRect();
    }
};

TEST_F(PlacementTest, SavedRectangleIsWhereTheWindowOpens)
{
    app->SetWindowRect(12, 100, 50, 400, 300);
    CCapRestorableWnd* boost = OpenWindow(app->m_pGraphTemplate, 12);
    EXPECT_EQ(boost->GetWindowId(), 12);
    EXPECT_EQ(boost->geometry(), QRect(100, 50, 400, 300));

    app->m_cfg.m_bRememberWindowSettings = false;
    CCapRestorableWnd* other = OpenWindow(app->m_pGraphTemplate, 12);
    EXPECT_NE(other->geometry(), QRect(100, 50, 400, 300));
}

TEST_F(PlacementTest, ARecordFromALargerScreenOpensInsideTheClient)
{
    const QRect client = Main()->GetMdiClient()->viewport()->rect();
    struct Case { const char* name; QRect saved; QRect expected; };
    const Case cases[] = {
        {"off to the right and below", {client.width() + 200, client.height() + 100, 400, 300},
         {client.width() - 400, client.height() - 300, 400, 300}},
        {"larger than the client", {-50, -20, client.width() + 300, client.height() + 200}, client},
        {"inside already", {100, 50, 400, 300}, {100, 50, 400, 300}},
    };
    for (const Case& c : cases) {
        app->SetWindowRect(12, c.saved.left(), c.saved.top(), c.saved.width(), c.saved.height());
        CCapRestorableWnd* boost = OpenWindow(app->m_pGraphTemplate, 12);
        EXPECT_EQ(boost->geometry(), c.expected) << c.name;
    }
}

TEST_F(PlacementTest, TileKeepsEveryWindowInsideTheClient)
{
    for (int id = 2; id <= 20; ++id)
        OpenWindow(app->m_pGraphTemplate, id);
    OpenWindow(app->m_pNotesTemplate, 23, "Notes");
    Main()->resize(640, 480);
    QCoreApplication::processEvents();
    ASSERT_TRUE(app->ExecuteCommand(ID_WINDOW_TILE_HORZ));
    const QRect client = Main()->GetMdiClient()->viewport()->rect();
    for (QMdiSubWindow* window : Main()->GetMdiClient()->subWindowList()) {
        if (window->isVisible()) {
            EXPECT_TRUE(client.contains(window->geometry())) << window->windowTitle().toStdString();
        }
    }
}

TEST_F(PlacementTest, PartlySavedRectangleLeavesPlacementToTheFramework)
{
    app->m_cfg.m_windows[7].m_nLeft = 100; // only Left saved
    CCapRestorableWnd* mas = OpenWindow(app->m_pGraphTemplate, 7);
    EXPECT_NE(mas->geometry().left(), 100);
}

TEST_F(PlacementTest, ClosingSavesNormalRectangleAndState)
{
    struct Case { const char* name; void (*state)(QWidget*); int status; };
    const Case cases[] = {
        {"restored", [](QWidget*) {}, 0},
        {"minimised", [](QWidget* w) { w->showMinimized(); }, 1},
        {"maximised", [](QWidget* w) { w->showMaximized(); }, 2},
        {"minimised from maximised", [](QWidget* w) { w->showMaximized(); w->showMinimized(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->SetWindowStatus(3, 0);
        CCapRestorableWnd* frame = OpenWindow(app->m_pGraphTemplate, 3);
        frame->setGeometry(30, 40, 320, 200);
        c.state(frame);
        frame->DestroyWindow();
        Flush();
        EXPECT_EQ(Rect(3), QRect(30, 40, 320, 200));
        EXPECT_EQ(app->GetWindowStatus(3), c.status);
    }
}

TEST_F(PlacementTest, SavedStateIsHowTheWindowReopens)
{
    app->SetWindowStatus(4, 1);
    EXPECT_TRUE(OpenWindow(app->m_pGraphTemplate, 4)->isMinimized());
    app->SetWindowStatus(6, 0);
    CCapRestorableWnd* normal = OpenWindow(app->m_pGraphTemplate, 6);
    EXPECT_FALSE(normal->isMinimized() || normal->isMaximized());
    EXPECT_TRUE(normal->isVisible());
    app->SetWindowStatus(5, 2);
    CCapRestorableWnd* maximised = OpenWindow(app->m_pGraphTemplate, 5);
    EXPECT_TRUE(maximised->isMaximized());
    EXPECT_TRUE(maximised->isVisible());
    EXPECT_EQ(Main()->MDIGetActive(), maximised);
}

TEST_F(PlacementTest, NothingIsSavedWhenNotRemembering)
{
    app->m_cfg.m_bRememberWindowSettings = false;
    app->SetWindowStatus(3, 1);
    CCapRestorableWnd* frame = OpenWindow(app->m_pGraphTemplate, 3);
    frame->showNormal();
    frame->setGeometry(30, 40, 320, 200);
    frame->DestroyWindow();
    EXPECT_EQ(Rect(3), QRect());
    EXPECT_EQ(app->GetWindowStatus(3), 1);
}

class CRangeView : public CStandInView, public IValueRangeView {
public:
    void GetYRange(double& min, double& max) const override { min = 10; max = 20; }
};

TEST_F(PlacementTest, GraphViewSavesItsValueRangeOthersDoNot)
{
    app->m_pGraphTemplate->SetViewFactory(MakeViewFactory<CRangeView>());
    OpenWindow(app->m_pGraphTemplate, 12)->DestroyWindow();
    OpenWindow(app->m_pNotesTemplate, 23)->DestroyWindow();
    double min = 0, max = 0;
    ASSERT_TRUE(app->GetWindowYRange(12, min, max));
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 20);
    EXPECT_FALSE(app->GetWindowYRange(23, min, max));
}

TEST_F(PlacementTest, WindowIdsOutsideTheRecordsAreIgnored)
{
    for (int id : {27, 100, -5}) {
        CCapRestorableWnd* frame = OpenWindow(app->m_pGraphTemplate, id);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetWindowId(), id);
        frame->DestroyWindow();
        int l, t, w, h;
        EXPECT_FALSE(app->GetWindowRect(id, l, t, w, h));
        EXPECT_EQ(app->GetWindowStatus(id), 0);
    }
}

struct Availability { unsigned id; bool liveEnabled; bool fileEnabled; };

TEST_F(DesktopTest, AvailabilityWhileACaptureWindowIsActive)
{
    ASSERT_TRUE(Start());
    CaptureHooks().togglePause = [](CDocument&) {};
    CaptureHooks().exportCsv = [](CDocument&) {};
    app->AddCommand(ID_SETTINGS_HEAD_UNIT, [] {}); // as the sheet will once it exists
    app->AddCommand(ID_OBD_INFORMATION, [] {});
    EXPECT_TRUE(app->IsCommandEnabled(ID_SETTINGS_HEAD_UNIT));
    app->AddCommand(ID_SETTINGS_WIN, [] {});
    EXPECT_TRUE(app->IsCommandEnabled(ID_SETTINGS_WIN)); // no capture window active

    ASSERT_NE(app->OpenDocumentFile(File("run.kcd")), nullptr);
    app->m_pCaptureTemplate->GetFirstDocument()->SetModifiedFlag();
    const Availability rules[] = {
        {ID_FILE_SAVE, false, true},
        {ID_EXPORT_CAPTURE, false, true},
        {ID_FILE_PRINT, false, true},
        {ID_FILE_PRINT_PREVIEW, false, true},
        {ID_SETTINGS_HEAD_UNIT, false, true},
        {ID_OBD_INFORMATION, false, true},
        {ID_OBD_CLEAR_CODES, false, true},
        {ID_PAUSE, true, false},
        {ID_SETTINGS_WIN, false, false},
    };
    for (bool isLive : {true, false}) {
        live = isLive;
        for (const auto& r : rules)
            EXPECT_EQ(app->IsCommandEnabled(r.id), isLive ? r.liveEnabled : r.fileEnabled)
                << r.id << (isLive ? " live" : " file");
    }
}

} // namespace
