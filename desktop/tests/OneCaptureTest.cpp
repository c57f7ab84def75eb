#include "DesktopFixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kOnlyOne = "Only one capture can be open at a time.  Close the\ncurrent capture before opening a new one.";

TEST_F(DesktopTest, SecondOpenIsRefusedAndTheSameFileIsIgnored)
{
    const std::string path = File("a.kcd");
    const std::string other = File("b.kcd");
    const std::string upper = File("A.kcd");
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    CDocument* doc = app->m_pCaptureTemplate->GetFirstDocument();

    struct Case { std::string path; QStringList messages; };
    const Case cases[] = {
        {path, {}},
        {dir.path().toStdString() + "/./sub/../a.kcd", {}}, // the same file, written otherwise
        {upper, {kOnlyOne}},                                 // names differ in case: another file
        {other, {kOnlyOne}},
    };
    for (const auto& c : cases) {
        ui.m_messages.clear();
        EXPECT_EQ(app->OpenDocumentFile(c.path), nullptr) << c.path;
        EXPECT_EQ(ui.m_messages, c.messages) << c.path;
        EXPECT_EQ(app->m_pCaptureTemplate->GetDocuments(), std::vector<CDocument*>{doc});
    }
}

TEST_F(DesktopTest, NewOpenAndRecentFilesAreDisabledWhileACaptureIsOpen)
{
    ASSERT_TRUE(Start());
    app->AddToRecentFileList(File("old.kcd"));
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_MRU_FILE1})
        EXPECT_TRUE(app->IsCommandEnabled(id)) << id;
    EXPECT_FALSE(app->IsCommandEnabled(ID_FILE_MRU_FILE1 + 1)); // no second entry

    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(app->IsCaptureOpen());
    EXPECT_EQ(app->m_pCaptureTemplate->GetFirstDocument()->GetTitle(), "Untitled1");
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_MRU_FILE1})
        EXPECT_FALSE(app->IsCommandEnabled(id)) << id;
    EXPECT_FALSE(app->ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(app->m_pCaptureTemplate->GetDocuments().size(), 1u);
}

TEST_F(DesktopTest, RefusedOpenKeepsTheRecentEntryAndAFailedOneLosesIt)
{
    ASSERT_TRUE(Start());
    const std::string kept = File("kept.kcd");
    const std::string gone = dir.path().toStdString() + "/gone.kcd";
    app->AddToRecentFileList(kept);
    ASSERT_NE(app->OpenDocumentFile(File("open.kcd")), nullptr);
    // Refused by the one-capture rule (dropped on the window or opened by the shell).
    app->OnOpenRecentFile(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(ui.m_messages, QStringList{kOnlyOne});
    EXPECT_EQ(app->GetRecentFileList().GetCount(), 2);

    app->m_pCaptureTemplate->GetFirstDocument()->OnCloseDocument();
    app->AddToRecentFileList(gone);
    ui.m_messages.clear();
    app->OnOpenRecentFile(ID_FILE_MRU_FILE1);
    EXPECT_EQ(ui.m_messages.size(), 1);
    EXPECT_EQ(app->GetRecentFileList().GetFiles(), (std::vector<std::string>{dir.path().toStdString() + "/open.kcd", kept}));
}

TEST_F(DesktopTest, CloseCaptureEndsItAndEnablesNewAgain)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_CLOSE)); // unmodified: no question
    Flush();
    EXPECT_FALSE(app->IsCaptureOpen());
    EXPECT_TRUE(app->IsCommandEnabled(ID_FILE_NEW));
    EXPECT_EQ(Main()->GetMenuResourceId(), IDR_MAINFRAME);
}

TEST_F(DesktopTest, AboutBoxAndAutoArrangeWithoutCapture)
{
    ASSERT_TRUE(Start());
    QStringList texts;
    ui.m_onDialog = [&](QDialog& d) {
        texts << d.windowTitle();
        for (auto* label : d.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        for (auto* button : d.findChildren<QPushButton*>())
            texts << button->text();
        return QDialog::Accepted;
    };
    EXPECT_TRUE(app->ExecuteCommand(ID_APP_ABOUT));
    EXPECT_EQ(texts, (QStringList{"About Korvane Win", "Korvane Win",
        "Fancy-dan, all-singing, all-dancing Windows-ish", "thingie to capture, display and analyze the data",
        "from that fine Korvane head unit in your car.", "Version 2.04", "Okey Dokey"}));
    EXPECT_TRUE(app->ExecuteCommand(ID_AUTO_ARRANGE)); // nothing to arrange: nothing happens
}

TEST_F(DesktopTest, BringCaptureToTopPicksTheFirstGraphWindowNotMinimised)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    CCapRestorableWnd* rpm = OpenWindow(app->m_pGraphTemplate, 2, "Engine RPM");
    CCapRestorableWnd* boost = OpenWindow(app->m_pGraphTemplate, 12, "Boost (PSI)");
    OpenWindow(app->m_pNotesTemplate, 23, "Notes");
    rpm->showMinimized();
    app->BringCaptureToTop();
    EXPECT_EQ(Main()->MDIGetActive(), boost);

    boost->showMinimized();
    CMDIChildWnd* before = Main()->MDIGetActive();
    app->BringCaptureToTop();
    EXPECT_EQ(Main()->MDIGetActive(), before);
}

} // namespace

#include <QUrl>

namespace {

void Drop(CMainFrame* main, const std::string& path)
{
    main->OnDropFiles({QUrl::fromLocalFile(QString::fromStdString(path))});
}

TEST_F(DesktopTest, DroppedFilesOpenAndASecondIsRefused)
{
    ASSERT_TRUE(Start());
    Drop(Main(), File("first.kcd"));
    ASSERT_TRUE(app->IsCaptureOpen());
    EXPECT_TRUE(ui.m_messages.isEmpty());
    Drop(Main(), File("second.kcd"));
    EXPECT_EQ(ui.m_messages, QStringList{kOnlyOne});
    EXPECT_EQ(app->m_pCaptureTemplate->GetFirstDocument()->GetTitle(), "first.kcd");
}

TEST_F(DesktopTest, LeavingTheProgramOffersToSaveTheCapture)
{
    ASSERT_TRUE(Start());
    Main()->show();
    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    app->m_pCaptureTemplate->GetFirstDocument()->SetModifiedFlag();

    ui.m_answers = {QMessageBox::Cancel};
    EXPECT_TRUE(app->ExecuteCommand(ID_APP_EXIT));
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_TRUE(app->IsCaptureOpen());
    EXPECT_EQ(ui.m_messages, QStringList{"Save changes to Untitled1?"});

    ui.m_answers = {QMessageBox::No};
    EXPECT_TRUE(app->ExecuteCommand(ID_APP_EXIT));
    EXPECT_FALSE(Main()->isVisible());
    EXPECT_FALSE(app->IsCaptureOpen());
}

} // namespace

#include "platform/framework/ShellOpenChannel.h"

#include <QTest>

#include <future>

namespace {

// Another start of the program: it hands over from a process of its own, so here from a thread
// of its own while this one runs the program's events.
bool SendAsAnotherStart(const QString& channel, const QStringList& files)
{
    auto sent = std::async(std::launch::async, [=] { return CShellOpenChannel::Send(channel, files); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return sent.get();
}

TEST_F(DesktopTest, FilesOpenedByTheShellWhileRunningFollowTheOneCaptureRule)
{
    ASSERT_TRUE(Start());
    const QString channel = dir.path() + "/shell-open";
    ASSERT_TRUE(SendAsAnotherStart(channel, {QString::fromStdString(File("shell.kcd"))}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->IsCaptureOpen(); }, 3000));

    ASSERT_TRUE(SendAsAnotherStart(channel, {QString::fromStdString(File("other.kcd"))}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.m_messages.isEmpty(); }, 3000));
    EXPECT_EQ(ui.m_messages, QStringList{kOnlyOne});
}

// A start with a relative path hands over the file of its own folder; a handed-over file that
// does not open is reported once, as an open of its own would be.
TEST_F(DesktopTest, AHandedOverFileThatDoesNotOpenIsReportedOnce)
{
    ASSERT_TRUE(Start());
    const QString channel = dir.path() + "/shell-open";
    ASSERT_TRUE(SendAsAnotherStart(channel, {dir.path() + "/missing.kcd"}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.m_messages.isEmpty(); }, 3000));
    QTest::qWait(200);
    ASSERT_EQ(ui.m_messages.size(), 1);
    EXPECT_TRUE(ui.m_messages[0].startsWith(dir.path() + "/missing.kcd\n")) << ui.m_messages[0].toStdString();
    EXPECT_FALSE(app->IsCaptureOpen());
}

} // namespace
