#include "FrameworkFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QToolBar>

namespace {

TEST_F(FrameworkTest, RouteRunsViewDocumentFrameAppMainInOrder)
{
    CDocument* doc = templates[0]->OpenDocumentFile("");
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);

    const CCommandRoute route = app->GetCommandRoute();
    ASSERT_EQ(route.size(), 5u);
    EXPECT_EQ(route[0], child->GetActiveView());
    EXPECT_EQ(route[1], doc);
    EXPECT_EQ(route[2], child);
    EXPECT_EQ(route[3], app.get());
    EXPECT_EQ(route[4], main);

    // The same id at every stop: the first one runs.
    std::vector<int> ran;
    constexpr unsigned id = 40000;
    for (int i = 4; i >= 0; --i) {
        route[i]->AddCommand(id, [&ran, i] { ran.push_back(i); });
        EXPECT_TRUE(app->ExecuteCommand(id));
        EXPECT_EQ(ran.back(), i);
    }
}

TEST_F(FrameworkTest, FrameUpdateRulesOnTheDocumentsSave)
{
    CDocument* doc = templates[0]->OpenDocumentFile("");
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = main->MDIGetActive();
    EXPECT_TRUE(app->IsCommandEnabled(ID_FILE_SAVE)); // the document answers it

    child->AddUpdate(ID_FILE_SAVE, [doc](CCmdUI& ui) { ui.Enable(doc->IsModified()); });
    EXPECT_FALSE(app->IsCommandEnabled(ID_FILE_SAVE));
    EXPECT_FALSE(app->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(ui.m_fileDialogs.size(), 0); // nothing ran: no Save As dialog

    doc->SetModifiedFlag();
    EXPECT_TRUE(app->IsCommandEnabled(ID_FILE_SAVE));
}

TEST_F(FrameworkTest, ToolbarFollowsAvailability)
{
    main->UpdateCommandUi();
    ASSERT_NE(main->FindToolBarAction(ID_FILE_SAVE), nullptr);
    EXPECT_TRUE(main->FindToolBarAction(ID_FILE_NEW)->isEnabled());
    EXPECT_FALSE(main->FindToolBarAction(ID_FILE_SAVE)->isEnabled()); // nothing answers it
    EXPECT_EQ(main->FindToolBarAction(ID_FILE_SAVE)->toolTip(), "Save capture");
    EXPECT_EQ(main->FindToolBarAction(ID_FILE_SAVE)->statusTip(), "Save the current capture session");

    templates[0]->OpenDocumentFile("");
    main->UpdateCommandUi();
    EXPECT_TRUE(main->FindToolBarAction(ID_FILE_SAVE)->isEnabled());
}

TEST_F(FrameworkTest, MenuBarFollowsTheActiveChild)
{
    EXPECT_EQ(main->GetMenuResourceId(), kMainRes);
    CDocument* doc = templates[0]->OpenDocumentFile("");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(main->GetMenuResourceId(), kChildRes);
    ASSERT_EQ(main->GetMenus().size(), 2);
    EXPECT_EQ(main->GetMenus()[1]->title(), "&Window");

    // A child whose resource has no menu shows the main menu.
    templates[1]->OpenDocumentFile("");
    EXPECT_EQ(main->GetMenuResourceId(), kMainRes);

    doc->OnCloseDocument();
    CDocument* other = templates[1]->GetFirstDocument();
    other->OnCloseDocument();
    EXPECT_EQ(main->GetMenuResourceId(), kMainRes);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
}

TEST_F(FrameworkTest, WindowMenuListsTheOpenWindows)
{
    templates[0]->OpenDocumentFile("");
    templates[0]->OpenDocumentFile("");
    QMenu* window = main->GetMenus()[1];
    emit window->aboutToShow();
    QStringList texts;
    for (QAction* action : window->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts, (QStringList{"&Cascade", "&1 Untitled1", "&2 Untitled2"}));
}

TEST_F(FrameworkTest, RecentFilesReplaceThePlaceholderAndOpen)
{
    QTemporaryDir dir;
    const std::string a = (dir.path() + "/a.kcd").toStdString();
    std::ofstream(a) << "x";
    app->LoadStdProfileSettings(6);
    app->AddToRecentFileList(a);
    app->AddToRecentFileList(dir.path().toStdString() + "/gone.kcd");

    QMenu* file = main->GetMenus()[0];
    emit file->aboutToShow();
    QStringList texts;
    for (QAction* action : file->actions())
        if (action->isVisible())
            texts << action->text();
    EXPECT_EQ(texts, (QStringList{"&New\tCtrl+N", "&1 " + dir.path() + "/gone.kcd", "&2 " + dir.path() + "/a.kcd"}));

    // A file that fails to open leaves the list; one that opens stays and moves up.
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_MRU_FILE1));
    EXPECT_EQ(ui.m_messages.size(), 1);
    ASSERT_EQ(app->GetRecentFileList().GetCount(), 1);
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_MRU_FILE1));
    EXPECT_NE(templates[0]->GetFirstDocument(), nullptr);
    EXPECT_EQ(app->GetRecentFileList()[0], a);
}

TEST_F(FrameworkTest, ClosingTheLastFrameAsksToSave)
{
    CDocument* doc = templates[0]->OpenDocumentFile("");
    doc->SetModifiedFlag();
    CMDIChildWnd* child = main->MDIGetActive();

    ui.m_answers = {QMessageBox::Cancel};
    child->close();
    EXPECT_EQ(templates[0]->GetFirstDocument(), doc);
    EXPECT_EQ(ui.m_messages, QStringList{"Save changes to Untitled1?"});

    ui.m_answers = {QMessageBox::No};
    child->close();
    Flush();
    EXPECT_EQ(templates[0]->GetFirstDocument(), nullptr);
    EXPECT_TRUE(main->GetChildren().empty());
}

TEST_F(FrameworkTest, OpenReportsMissingAndUnreadableFiles)
{
    EXPECT_EQ(app->OpenDocumentFile("/nonexistent/run.kcd"), nullptr);
    EXPECT_EQ(ui.m_messages, QStringList{"/nonexistent/run.kcd\nThis file could not be found."});
    EXPECT_TRUE(main->GetChildren().empty());
}

TEST_F(FrameworkTest, FileOpenUsesTheTemplateFilterAndOffersAllFiles)
{
    ui.m_files = {QString()};
    EXPECT_TRUE(app->ExecuteCommand(ID_FILE_OPEN));
    EXPECT_EQ(ui.m_fileDialogs, QStringList{"Captures (*.kcd);;All Files (*)"});
    EXPECT_EQ(templates[0]->GetFirstDocument(), nullptr);
}

TEST_F(FrameworkTest, SaveAsAddsTheExtension)
{
    QTemporaryDir dir;
    CDocument* doc = templates[0]->OpenDocumentFile("");
    ui.m_files = {dir.path() + "/new"};
    EXPECT_TRUE(doc->DoSave(""));
    EXPECT_EQ(ui.m_suggestions, QStringList{"Untitled1.kcd"});
    EXPECT_EQ(doc->GetPathName(), (dir.path() + "/new.kcd").toStdString());
}

TEST_F(FrameworkTest, CommandLine)
{
    struct Case { QStringList args; CCommandLineInfo::EShellCommand command; std::string file; };
    // A relative name is made absolute against the folder the program was started in.
    const std::string here = QDir::currentPath().toStdString();
    const std::string parent = QFileInfo(QDir::currentPath()).path().toStdString();
    const Case cases[] = {
        {{"KorvaneW"}, CCommandLineInfo::FileNew, ""},
        {{"KorvaneW", "/d/run1.kcd"}, CCommandLineInfo::FileOpen, "/d/run1.kcd"},
        {{"KorvaneW", "run1.kcd"}, CCommandLineInfo::FileOpen, here + "/run1.kcd"},
        {{"KorvaneW", "./track/../runs/run2.kcd"}, CCommandLineInfo::FileOpen, here + "/runs/run2.kcd"},
        {{"KorvaneW", "../run3.kcd"}, CCommandLineInfo::FileOpen, parent + "/run3.kcd"},
        {{"KorvaneW", "-platform", "offscreen"}, CCommandLineInfo::FileOpen, here + "/offscreen"},
        {{"KorvaneW", "-style"}, CCommandLineInfo::FileNew, ""},
    };
    for (const auto& c : cases) {
        const CCommandLineInfo info = CWinApp::ParseCommandLine(c.args);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.args.join(' ').toStdString();
        EXPECT_EQ(info.m_strFileName, c.file);
    }
}

} // namespace
