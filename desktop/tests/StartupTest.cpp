#include "DesktopFixture.h"

#include "platform/framework/QSettingsProfileStore.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>

namespace {

TEST_F(DesktopTest, PlainStartOpensNoCaptureAndShowsTheMainMenu)
{
    EXPECT_EQ(app, nullptr);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(app->IsCaptureOpen());
    EXPECT_EQ(Main()->GetMenuResourceId(), IDR_MAINFRAME);
    EXPECT_EQ(Main()->windowTitle(), "Korvane Win");
    EXPECT_EQ(app->m_nCreatingWindowId, -1);
    EXPECT_TRUE(ui.m_messages.isEmpty());
}

TEST_F(DesktopTest, TheMainWindowOpensOverTheScreensWorkArea)
{
    keepPlacement = true;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_EQ(Main()->frameGeometry(), Main()->screen()->availableGeometry());
}

TEST_F(DesktopTest, StartWithAFileOpensItAsTheCapture)
{
    const std::string path = File("run1.kcd");
    ASSERT_TRUE(Start({QString::fromStdString(path)}));
    ASSERT_TRUE(app->IsCaptureOpen());
    CDocument* doc = app->m_pCaptureTemplate->GetFirstDocument();
    EXPECT_EQ(doc->GetPathName(), path);
    auto* form = dynamic_cast<CCapRestorableWnd*>(Main()->MDIGetActive());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetWindowId(), 0);
    EXPECT_EQ(Main()->GetMenuResourceId(), IDR_CAPTURE);
    EXPECT_EQ(Main()->windowTitle(), "Korvane Win - run1.kcd");
}

TEST_F(DesktopTest, StartWithARelativeNameOpensItAgainFromAnyFolder)
{
    const std::string path = File("run1.kcd");
    const QString startedIn = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const bool started = Start({"run1.kcd"});
    QDir::setCurrent(startedIn);
    ASSERT_TRUE(started);
    EXPECT_EQ(app->m_pCaptureTemplate->GetFirstDocument()->GetPathName(), path);
    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_CLOSE));
    ASSERT_FALSE(app->IsCaptureOpen());

    ASSERT_GE(app->GetRecentFileList().GetCount(), 1);
    EXPECT_EQ(app->GetRecentFileList()[0], path);
    app->OnOpenRecentFile(ID_FILE_MRU_FILE1);
    EXPECT_TRUE(app->IsCaptureOpen());
    EXPECT_TRUE(ui.m_messages.isEmpty());
}

TEST_F(DesktopTest, StartWithAMissingFileEndsAfterTheMessage)
{
    const std::string path = dir.path().toStdString() + "/missing.kcd";
    EXPECT_FALSE(Start({QString::fromStdString(path)}));
    EXPECT_EQ(ui.m_messages, QStringList{QString::fromStdString(path) + "\nThis file could not be found."});
}

TEST_F(DesktopTest, SettingsComeFromTheProfileAndGoBackAtExit)
{
    const QString conf = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + "/OrvellSoftware/Korvane.conf";
    QFile::remove(conf);
    ASSERT_TRUE(Start({}, nullptr)); // the real QSettings profile, in the test's config folder
    EXPECT_FALSE(app->m_cfg.m_bLayoutSaved);
    app->SetWindowRect(12, 100, 50, 400, 300);
    app->AddToRecentFileList("/d/run1.kcd");
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(QFile::exists(conf));

    ASSERT_TRUE(Start({}, nullptr));
    EXPECT_TRUE(app->m_cfg.m_bLayoutSaved);
    int l, t, w, h;
    ASSERT_TRUE(app->GetWindowRect(12, l, t, w, h));
    EXPECT_EQ(QRect(l, t, w, h), QRect(100, 50, 400, 300));
    ASSERT_EQ(app->GetRecentFileList().GetCount(), 1);
    EXPECT_EQ(app->GetRecentFileList()[0], "/d/run1.kcd");
}

TEST_F(DesktopTest, RegistersTheCapturedDataFileTypeAtStart)
{
    ASSERT_TRUE(Start());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_TRUE(data.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    EXPECT_TRUE(QFile::exists(data + "/applications/Korvane.Document.desktop"));
}

TEST_F(DesktopTest, CreatingWindowIdIsZeroWhileTheEngineMonitorFrameIsMade)
{
    ASSERT_TRUE(Start());
    std::vector<int> seen;
    app->m_pCaptureTemplate->SetFrameFactory([this, &seen](CDocTemplate& t, CDocument&) -> CFrameWnd* {
        seen.push_back(app->m_nCreatingWindowId);
        auto* frame = new CCapFrameWnd(t, *Main());
        frame->Create();
        return frame;
    });
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(app->m_nCreatingWindowId, -1);
}

} // namespace

#include "platform/docview/WindowHost.h"

namespace {

TEST_F(DesktopTest, DocumentOpensItsWindowsThroughTheHost)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(File("run1.kcd")), nullptr);
    CDocument* doc = app->m_pCaptureTemplate->GetFirstDocument();
    IWindowHost* host = GetWindowHost();
    ASSERT_EQ(host, app.get());

    struct Case { int id; CDocTemplate* tmpl; int resource; };
    const Case cases[] = {
        {2, app->m_pGraphTemplate, IDR_CAPTURE}, {20, app->m_pGraphTemplate, IDR_CAPTURE},
        {21, app->m_pFuelMapsTemplate, IDR_FUELMAPS}, {22, app->m_pTimingMapsTemplate, IDR_TIMINGMAPS},
        {23, app->m_pNotesTemplate, IDR_NOTES}, {24, app->m_pLegendTemplate, IDR_CAPTURE},
        {25, app->m_pDragTemplate, IDR_DRAG}, {26, app->m_pDynoTemplate, IDR_DYNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CDocTemplate* t = host->GetWindowTemplate(c.id);
        ASSERT_EQ(t, c.tmpl);
        EXPECT_EQ(t->GetResourceId(), c.resource);
        host->SetCreatingWindowId(c.id);
        CFrameWnd* frame = t->CreateNewFrame(*doc, nullptr);
        ASSERT_NE(frame, nullptr);
        frame->SetWindowTitle("Win");
        t->InitialUpdateFrame(frame, doc, true);
        host->SetCreatingWindowId(-1);
        EXPECT_EQ(frame->GetWindowId(), c.id);
        EXPECT_EQ(frame->GetCaption(), "Win - run1");
    }
    EXPECT_EQ(host->GetWindowTemplate(27), nullptr);
    EXPECT_EQ(host->GetWindowTemplate(-1), nullptr);
}

} // namespace
