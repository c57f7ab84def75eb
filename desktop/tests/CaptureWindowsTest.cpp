// A capture in KorvaneW: opened from a file with its windows, captions and Engine Monitor, saved,
// exported, the one-capture rule, and live from the head-unit simulator on a pseudo-terminal.
#include "DesktopFixture.h"

#include "capture/CaptureStream.h"
#include "capture/CsvWriter.h"
#include "desktop/capturewindows/CapFormView.h"
#include "desktop/capturewindows/CapGraphView.h"
#include "desktop/capturewindows/LiveCapDummyView.h"
#include "headunit/LiveCapDoc.h"
#include "headunit/tests/SimProcess.h"
#include "headunit/ui/WorkingDlg.h"
#include "testing/RealDisplay.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CaptureTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        SetCaptureDocumentFactory(nullptr); // the real capture document, with the windows that exist
        CaptureHooks() = m_savedHooks;
    }

    // A capture file of `count` samples: RPM 1000 + 10 i, load i % 5, fuel adjustment i - 20.
    std::string CaptureFile(const char* name, int count)
    {
        std::vector<CDataPoint> samples(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            samples[static_cast<std::size_t>(i)].m_wRpm = static_cast<std::uint16_t>(1000 + 10 * i);
            samples[static_cast<std::size_t>(i)].m_wLoad = static_cast<std::uint16_t>(i % 5);
            samples[static_cast<std::size_t>(i)].m_nFuelAdjust = static_cast<std::int16_t>(i - 20);
            samples[static_cast<std::size_t>(i)].m_fBoost = 0.5f * static_cast<float>(i);
        }
        CNotesArray notes;
        notes.Add("Track", "Dry");
        const std::string path = (dir.path() + "/" + name).toStdString();
        std::string error;
        EXPECT_TRUE(SaveCaptureFile(path, 1, samples, notes, CMainUnit(), error)) << error;
        return path;
    }

    CLiveCapDoc* Capture() const
    {
        return app && app->m_pCaptureTemplate
            ? dynamic_cast<CLiveCapDoc*>(app->m_pCaptureTemplate->GetFirstDocument()) : nullptr;
    }
    std::map<int, std::string> Captions() const
    {
        std::map<int, std::string> captions;
        for (CView* view : Capture()->GetViews())
            if (CFrameWnd* frame = view->GetParentFrame())
                captions[frame->GetWindowId()] = frame->GetCaption();
        return captions;
    }
    CCapFormView* Monitor() const { return dynamic_cast<CCapFormView*>(Capture()->FindView(0)); }
    QString BoxText(int id) const { return Monitor()->Box(id)->text(); }

    // The main window as an image; KORVANE_CAPTURE_SCREENSHOTS=<folder> keeps it as <name>.png.
    void Snapshot(const char* name)
    {
        Main()->resize(1600, 1000);
        Main()->GetMdiClient()->tileSubWindows();
        QApplication::processEvents();
        const QImage image = Main()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        const QByteArray folder = qgetenv("KORVANE_CAPTURE_SCREENSHOTS");
        auto* monitor = dynamic_cast<QWidget*>(Monitor()->GetParentFrame());
        const QImage monitorImage = monitor->grab().toImage();
        if (!folder.isEmpty()) {
            EXPECT_TRUE(image.save(QString::fromLocal8Bit(folder) + "/" + name + ".png"));
            EXPECT_TRUE(monitorImage.save(QString::fromLocal8Bit(folder) + "/" + name + "-monitor.png"));
        }
    }

    // Keeps the event loop running until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }
};

TEST_F(CaptureTest, OpenedCaptureShowsItsWindowsCaptionsAndTheCursorSample)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(CaptureFile("run1.kcd", 50)), nullptr);
    CLiveCapDoc* doc = Capture();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsCapturing());

    // The Engine Monitor and the windows a first start shows by default; no hidden live frame.
    const std::map<int, std::string> captions = Captions();
    std::vector<int> ids;
    for (const auto& [id, caption] : captions)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 4, 5, 7, 10, 12, 13, 14, 17, 21, 22, 23}));
    EXPECT_EQ(captions.at(21), "Fuel Maps - run1");
    EXPECT_EQ(captions.at(23), "Notes - run1");
    EXPECT_EQ(captions.at(0), "Engine Monitor - run1");
    EXPECT_EQ(captions.at(2), "Engine RPM - run1");
    EXPECT_EQ(captions.at(12), "Boost (PSI) - run1");

    // No cursor: the newest sample.
    ASSERT_NE(Monitor(), nullptr);
    EXPECT_EQ(BoxText(41), "1490");
    EXPECT_EQ(BoxText(113), "WOT");
    EXPECT_EQ(BoxText(42), "+29");
    EXPECT_EQ(BoxText(49), "24.5");
    doc->SyncCursor(3);
    EXPECT_EQ(BoxText(41), "1030");
    EXPECT_EQ(BoxText(113), "High");
    EXPECT_EQ(BoxText(42), "-17");
    EXPECT_EQ(BoxText(49), " 1.5");
    EXPECT_EQ(Monitor()->Text(1144)->text(), "Spare 1");
    Main()->show();
    Snapshot("opened-capture");
}

TEST_F(CaptureTest, SpareLabelsFollowTheSpareFunctionsWhenTheMonitorIsMade)
{
    ASSERT_TRUE(Start());
    app->SetSpare1Function(kSpare1EgtAdapter);
    app->SetSpare2Function(kSpare2Plx);
    ASSERT_NE(app->OpenDocumentFile(CaptureFile("run1.kcd", 3)), nullptr);
    EXPECT_EQ(Monitor()->Text(1144)->text(), "EGT");
    EXPECT_EQ(Monitor()->Text(1145)->text(), "deg F");
    EXPECT_EQ(Monitor()->Text(201)->text(), "Air/Fuel");
    EXPECT_EQ(Monitor()->Text(203)->text(), ":1");
    Capture()->OpenWindow(19, true);
    EXPECT_EQ(Captions().at(19), "Exhaust Gas Temperature (deg F) - run1");
}

TEST_F(CaptureTest, SavedCaptureReopensByteIdentical)
{
    ASSERT_TRUE(Start());
    const std::string original = CaptureFile("run1.kcd", 40);
    const std::string copy = (dir.path() + "/copy.kcd").toStdString();
    ASSERT_NE(app->OpenDocumentFile(original), nullptr);
    ui.m_files.push_back(QString::fromStdString(copy));
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(ReadBytes(copy), ReadBytes(original));
    EXPECT_EQ(Captions().at(0), "Engine Monitor - copy");

    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_FALSE(app->IsCaptureOpen());
    ASSERT_NE(app->OpenDocumentFile(copy), nullptr);
    EXPECT_EQ(Capture()->GetDataArray().size(), 40u);
}

TEST_F(CaptureTest, ExportWritesTheCsvAndSaysSo)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(CaptureFile("run1.kcd", 30)), nullptr);
    const std::string csv = (dir.path() + "/run1.csv").toStdString();
    ui.m_files.push_back(QString::fromStdString(csv));
    ASSERT_TRUE(app->IsCommandEnabled(ID_EXPORT_CAPTURE));
    EXPECT_TRUE(app->ExecuteCommand(ID_EXPORT_CAPTURE));
    EXPECT_EQ(ui.m_fileDialogs, QStringList{"Comma Separated Files (*.csv)"});
    EXPECT_EQ(ui.m_messages, QStringList{QString::fromStdString("Export of " + csv + " complete.")});

    std::ostringstream expected;
    CLiveCapDoc* doc = Capture();
    CCsvWriter(expected).WriteCapture(doc->m_notes, doc->m_mainUnit, doc->m_aDataPoints);
    EXPECT_EQ(ReadBytes(csv), expected.str());
    EXPECT_NE(ReadBytes(csv).find("\"Track\",\"Dry\"\r\n"), std::string::npos);
}

TEST_F(CaptureTest, ExportOverANameThatExistsAsksFirstAndAFailedExportWarns)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(CaptureFile("run1.kcd", 30)), nullptr);
    const std::string csv = (dir.path() + "/run1.csv").toStdString();
    std::ofstream(csv) << "kept";

    // Typed without its extension, the name still meets the file it would replace.
    ui.m_files = {dir.path() + "/run1"};
    ui.m_answers = {QMessageBox::No};
    EXPECT_TRUE(app->ExecuteCommand(ID_EXPORT_CAPTURE));
    EXPECT_EQ(ui.m_messages, QStringList{CUiHook::ReplaceQuestion(QString::fromStdString(csv))});
    EXPECT_EQ(ReadBytes(csv), "kept");

    ui.m_messages.clear();
    ui.m_icons.clear();
    ui.m_files = {dir.path() + "/run1"};
    ui.m_answers = {QMessageBox::Yes};
    EXPECT_TRUE(app->ExecuteCommand(ID_EXPORT_CAPTURE));
    ASSERT_EQ(ui.m_messages.size(), 2);
    EXPECT_EQ(ui.m_messages[1], QString::fromStdString("Export of " + csv + " complete."));
    EXPECT_EQ(ui.m_icons[1], QMessageBox::Information);
    EXPECT_NE(ReadBytes(csv), "kept");

    ui.m_messages.clear();
    ui.m_icons.clear();
    ui.m_files = {dir.path() + "/no-such-folder/run1"};
    EXPECT_TRUE(app->ExecuteCommand(ID_EXPORT_CAPTURE));
    ASSERT_EQ(ui.m_messages.size(), 1);
    EXPECT_TRUE(ui.m_messages[0].endsWith(" failed.")) << ui.m_messages[0].toStdString();
    EXPECT_EQ(ui.m_icons[0], QMessageBox::Warning);
}

TEST_F(CaptureTest, OpenOffersAllFilesStartsInTheFolderLastUsedAndSaysWhatIsWrongWithAFile)
{
    ASSERT_TRUE(Start());
    const std::string bad = (dir.path() + "/notes.txt").toStdString();
    std::ofstream(bad) << "not a capture at all";
    ui.m_files = {QString::fromStdString(bad)};
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_OPEN));
    ASSERT_EQ(ui.m_fileDialogs.size(), 1);
    EXPECT_EQ(ui.m_fileDialogs[0], "Korvane Captured Data Files (*.kcd);;All Files (*)");
    EXPECT_EQ(ui.m_openFolders, QStringList{QDir::homePath()}) << "nothing used yet: the home folder";
    ASSERT_EQ(ui.m_messages.size(), 1);
    EXPECT_TRUE(ui.m_messages[0].startsWith(QString::fromStdString(bad) + "\n" + CCapDoc::kNotACapture + "\n"))
        << ui.m_messages[0].toStdString();
    EXPECT_EQ(ui.m_icons[0], QMessageBox::Warning);
    EXPECT_FALSE(app->IsCaptureOpen());

    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_OPEN));  // cancelled
    EXPECT_EQ(ui.m_openFolders.back(), dir.path());

    // A new session starts where the newest recent file is.
    CScriptedUi fresh;
    const QString other = dir.path() + "/other";
    ASSERT_TRUE(QDir().mkpath(other));
    app->AddToRecentFileList((other + "/old.kcd").toStdString());
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_OPEN));
    EXPECT_EQ(fresh.m_openFolders, QStringList{other});
}

TEST_F(CaptureTest, OneCaptureAcrossNewAndOpen)
{
    ASSERT_TRUE(Start());
    const std::string first = CaptureFile("a.kcd", 5);
    ASSERT_NE(app->OpenDocumentFile(first), nullptr);
    EXPECT_FALSE(app->IsCommandEnabled(ID_FILE_NEW));
    // A New that arrives anyway is refused before any port is touched.
    app->OnFileNew();
    EXPECT_EQ(ui.m_messages, QStringList{QString::fromLatin1(CLiveCapDoc::kOnlyOneCapture)});
    EXPECT_EQ(app->m_pCaptureTemplate->GetDocuments().size(), 1u);
    ui.m_messages.clear();
    EXPECT_EQ(app->OpenDocumentFile(CaptureFile("b.kcd", 5)), nullptr);
    EXPECT_EQ(ui.m_messages, QStringList{QString::fromLatin1(CKorvaneWinApp::kOnlyOneOpen)});

    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);
    EXPECT_NE(app->OpenDocumentFile(first), nullptr); // works again once closed
}

TEST_F(CaptureTest, ClosingTheEngineMonitorClosesTheCapture)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(CaptureFile("run1.kcd", 5)), nullptr);
    auto* frame = dynamic_cast<QWidget*>(Monitor()->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    ASSERT_NE(sub, nullptr);
    int greyed = 0;
    for (QAction* action : sub->systemMenu()->actions()) {
        EXPECT_FALSE(action->text().contains("Close")) << action->text().toStdString();
        greyed += !action->isEnabled() && action->text().isEmpty() && !action->isSeparator();
    }
    EXPECT_EQ(greyed, 1); // the Close item, greyed and without text
    frame->close();
    Flush();
    EXPECT_FALSE(app->IsCaptureOpen());
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);
}

TEST_F(CaptureTest, OnlyTheEngineMonitorLacksATitleBarCloseButton)
{
    ASSERT_TRUE(Start());
    Main()->show();
    ASSERT_NE(app->OpenDocumentFile(CaptureFile("run1.kcd", 5)), nullptr);
    auto* monitor = qobject_cast<QMdiSubWindow*>(dynamic_cast<QWidget*>(Monitor()->GetParentFrame()));
    ASSERT_NE(monitor, nullptr);
    // Where the style draws a title-bar button for a window with these flags; empty for none.
    const auto button = [](QMdiSubWindow* w, QStyle::SubControl control) {
        QStyleOptionTitleBar title;
        title.initFrom(w);
        title.titleBarFlags = w->windowFlags();
        title.titleBarState = w->windowState();
        title.subControls = QStyle::SC_All;
        title.rect = QRect(0, 0, w->width(), w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, w));
        return w->style()->subControlRect(QStyle::CC_TitleBar, &title, control, w);
    };
    EXPECT_TRUE(button(monitor, QStyle::SC_TitleBarCloseButton).isEmpty());
    EXPECT_FALSE(button(monitor, QStyle::SC_TitleBarMinButton).isEmpty());
    EXPECT_TRUE(monitor->isVisible());
    for (QMdiSubWindow* other : Main()->GetMdiClient()->subWindowList())
        if (other != monitor && other->isVisible()) {
            EXPECT_FALSE(button(other, QStyle::SC_TitleBarCloseButton).isEmpty()) << other->windowTitle().toStdString();
        }
}

// ---- live, from the simulator on a pseudo-terminal

class LiveCaptureTest : public CaptureTest {
protected:
    // Starts the simulator, points COM1 at it and starts the program.
    void StartWithSimulator(std::vector<std::string> options)
    {
        sim = std::make_unique<CSimProcess>(options);
        ASSERT_TRUE(sim->IsReady());
        qputenv("KORVANE_COM1", QByteArray::fromStdString(sim->LinkPath()));
        ASSERT_TRUE(Start());
        Main()->show();
    }
    void TearDown() override
    {
        app.reset();
        Flush();
        sim.reset();
        qunsetenv("KORVANE_COM1");
        CaptureTest::TearDown();
    }
    std::size_t Samples() const { return Capture() ? Capture()->GetDataArray().size() : 0; }

    std::unique_ptr<CSimProcess> sim;
};

TEST_F(LiveCaptureTest, NewCaptureRecordsPausesAndSavesTheTicksTheSimulatorSent)
{
    StartWithSimulator({"--line-rate", "0"});
    app->OnFileNew();
    CLiveCapDoc* doc = Capture();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsCapturing());
    auto* timerView = dynamic_cast<CLiveCapDummyView*>(doc->FindView(1));
    ASSERT_NE(timerView, nullptr);
    EXPECT_TRUE(timerView->IsTimerRunning());
    EXPECT_FALSE(dynamic_cast<QWidget*>(timerView->GetParentFrame())->isVisible());
    EXPECT_FALSE(app->IsCommandEnabled(ID_FILE_SAVE));
    EXPECT_FALSE(app->IsCommandEnabled(ID_EXPORT_CAPTURE));

    ASSERT_TRUE(WaitFor([&] { return Samples() >= 25; }, 5000));
    EXPECT_EQ(BoxText(41).toStdString(), std::to_string(doc->GetLastDataPoint(0).m_wRpm));
    Snapshot("live-capture");
    // The graph windows took every sample in.
    auto* rpmGraph = dynamic_cast<CCapGraphView*>(doc->FindView(2));
    ASSERT_NE(rpmGraph, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(rpmGraph->GetTotalPoints()), Samples());

    doc->TogglePause();
    const std::size_t beforePause = Samples();
    QTest::qWait(600);
    EXPECT_EQ(Samples(), beforePause);
    doc->TogglePause();
    ASSERT_TRUE(WaitFor([&] { return Samples() >= beforePause + 10; }, 5000));

    // Stop and save: closing offers to save the capture.
    const std::string path = (dir.path() + "/live.kcd").toStdString();
    ui.m_answers.push_back(QMessageBox::Yes);
    ui.m_files.push_back(QString::fromStdString(path));
    // Close goes to the active capture window; activation is asynchronous offscreen, so make
    // the Engine Monitor's frame the active one rather than rely on what the platform did.
    auto* monitorFrame = dynamic_cast<QMdiSubWindow*>(doc->FindView(0)->GetParentFrame());
    ASSERT_NE(monitorFrame, nullptr);
    Main()->GetMdiClient()->setActiveSubWindow(monitorFrame);
    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_FALSE(app->IsCaptureOpen());
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);

    std::uint32_t format = 0;
    std::vector<CDataPoint> saved;
    CNotesArray notes;
    CMainUnit mainUnit;
    std::string error;
    ASSERT_TRUE(LoadCaptureFile(path, format, saved, notes, mainUnit, error)) << error;
    ASSERT_GT(saved.size(), beforePause);
    EXPECT_EQ(saved.front().m_fTime, 0.0f);
    for (std::size_t i = 1; i < saved.size(); ++i) {
        const std::uint16_t ticks = static_cast<std::uint16_t>(saved[i].m_wTicks - saved[i - 1].m_wTicks);
        // 25 samples a second of 25000 ticks each, except across the pause (one tick word wrap
        // at most: the gap never shows).
        if (i != beforePause) {
            EXPECT_EQ(ticks, 25000) << i;
        }
        EXPECT_FLOAT_EQ(saved[i].m_fTime, static_cast<float>(saved[i - 1].m_fTime + ticks / 625000.0)) << i;
    }
}

TEST_F(LiveCaptureTest, PulledSimulatorStopsTheCaptureOnceAndKeepsTheSamples)
{
    StartWithSimulator({"--line-rate", "0", "--close-after", "2"});
    app->OnFileNew();
    CLiveCapDoc* doc = Capture();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !doc->IsCapturing(); }, 8000));
    QTest::qWait(600);
    const std::size_t kept = Samples();
    EXPECT_GT(kept, 10u);
    ASSERT_EQ(ui.m_messages.size(), 1);
    EXPECT_TRUE(ui.m_messages[0].contains("the capture has stopped"));
    EXPECT_FALSE(dynamic_cast<CLiveCapDummyView*>(doc->FindView(1))->IsTimerRunning());

    // Stopped: the capture can be saved from its windows.
    auto* rpmFrame = dynamic_cast<QMdiSubWindow*>(doc->FindView(2)->GetParentFrame());
    ASSERT_NE(rpmFrame, nullptr);
    Main()->GetMdiClient()->setActiveSubWindow(rpmFrame);
    ASSERT_EQ(Main()->GetMdiClient()->activeSubWindow(), rpmFrame);
    EXPECT_TRUE(app->IsCommandEnabled(ID_FILE_SAVE));
    const std::string path = (dir.path() + "/kept.kcd").toStdString();
    ui.m_files.push_back(QString::fromStdString(path));
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_SAVE));
    std::uint32_t format = 0;
    std::vector<CDataPoint> saved;
    CNotesArray notes;
    CMainUnit mainUnit;
    std::string error;
    ASSERT_TRUE(LoadCaptureFile(path, format, saved, notes, mainUnit, error)) << error;
    EXPECT_EQ(saved.size(), kept);
}

// A head unit that never sends keeps New Capture behind "Connecting"; closing the main window
// then cancels the connect, and the window closes once the half-made capture is gone.
TEST_F(LiveCaptureTest, ClosingTheMainWindowWhileConnectingCancelsTheConnectAndThenCloses)
{
    StartWithSimulator({"--rate", "0"});
    QPointer<QWidget> mainWindow = Main();
    bool bClosedAtOnce = true;
    QTimer::singleShot(300, Main(), [&] { bClosedAtOnce = mainWindow->close(); });
    // Should the close be lost, the test ends by cancelling rather than by hanging.
    QObject guard;
    QTimer::singleShot(10000, &guard, [] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pDlg = qobject_cast<CWorkingDlg*>(pWidget); pDlg && pDlg->isVisible())
                pDlg->OnCancel();
    });
    app->OnFileNew();
    EXPECT_FALSE(bClosedAtOnce) << "held back while connecting";
    EXPECT_EQ(Capture(), nullptr);
    EXPECT_EQ(CLiveCapDoc::GetLiveCaptureCount(), 0);
    EXPECT_TRUE(ui.m_messages.isEmpty());
    ASSERT_TRUE(mainWindow);
    EXPECT_TRUE(mainWindow->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return !mainWindow || !mainWindow->isVisible(); }, 3000)) << "closed afterwards";
}

} // namespace

namespace {

// A capture's graph windows and the Zoom dialog on a real screen, kept as screenshots.
class CaptureX11 : public CaptureTest {};

TEST_F(CaptureX11, GraphWindowsAndTheZoomDialogOnTheScreen)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(Start());
    Main()->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main()));
    ASSERT_NE(app->OpenDocumentFile(CaptureFile("run1.kcd", 750)), nullptr);
    QTest::qWait(200);
    auto* monitor = dynamic_cast<CCapFrameWnd*>(Monitor()->GetParentFrame());
    ASSERT_NE(monitor, nullptr);
    const std::vector<CCapGraphView*> graphs = monitor->GetGraphViews();
    ASSERT_FALSE(graphs.empty());
    for (CCapGraphView* graph : graphs)
        EXPECT_TRUE(graph->window()->screen()->availableGeometry().intersects(
            QRect(graph->mapToGlobal(QPoint(0, 0)), graph->size())));
    graphs.front()->SetCursorPoint(300);
    QTest::qWait(100);
    korvane::testing::KeepScreenshot(*Main(), QStringLiteral("capture-graphs"));

    Main()->GetMdiClient()->setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(graphs.front()->GetParentFrame()));
    bool shown = false;
    ui.m_onDialog = [&](QDialog& dialog) {
        dialog.show();
        shown = QTest::qWaitForWindowExposed(&dialog);
        QTest::qWait(100);
        EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        korvane::testing::KeepScreenshot(dialog, QStringLiteral("zoom-dialog"));
        dialog.reject();
        return int(QDialog::Rejected);
    };
    dynamic_cast<CCapFrameWnd*>(graphs.front()->GetParentFrame())->OnCaptureMenuCommand(ID_ZOOM_X_SPECIFIC);
    EXPECT_TRUE(shown);
}

} // namespace
