// Layout steps that fill the MDI client wait until the main window is on the screen with its
// size: a document opened before the window is first shown must not be laid out over the tiny
// client a hidden window has.
#include "FrameworkFixture.h"

#include <QLabel>
#include <QMdiArea>

namespace {

// A main window as every program has it: its menu bar holds menus before any frame is maximised,
// so the buttons of a maximised frame come into the bar without making it taller.
class ClientSized : public ::testing::Test {
protected:
    void SetUp() override { CResources::Get().SetMenu(kMainRes, {{"&File", {{"&New", ID_FILE_NEW}}}}); }
    void TearDown() override { CResources::Get().Clear(); }
};

// Opens a frame for each show command, each with a view that needs room (a graph must be read), as
// a document opens its windows; nothing places them.
void OpenFrames(CMDIFrameWnd& frame, CDocTemplate& docTemplate, const std::vector<int>& showCommands,
                std::vector<std::unique_ptr<CMDIChildWnd>>& children)
{
    for (int showCommand : showCommands) {
        children.push_back(std::make_unique<CMDIChildWnd>(docTemplate, frame));
        CMDIChildWnd& child = *children.back();
        ASSERT_TRUE(child.Create());
        auto* view = new QLabel("view");
        view->setMinimumSize(200, 150);
        child.SetViewWidget(view);
        child.ActivateFrame(showCommand);
    }
}

std::string Places(const std::vector<std::unique_ptr<CMDIChildWnd>>& children)
{
    std::string text;
    for (const auto& child : children) {
        const QRect rect = child->geometry();
        text += std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width())
                + "x" + std::to_string(rect.height()) + "\n";
    }
    return text;
}

TEST_F(ClientSized, StepsGivenWhileHiddenRunInOrderOnceTheWindowIsOnTheScreen)
{
    CTestMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(kMainRes, "Korvane Win"));
    frame.setGeometry(0, 0, 700, 500);
    std::vector<QSize> clients;
    QObject context;
    auto dropped = std::make_unique<QObject>();
    int droppedRuns = 0;
    frame.RunWhenClientSized(&context, [&] { clients.push_back(frame.GetMdiClient()->size()); });
    frame.RunWhenClientSized(dropped.get(), [&] { ++droppedRuns; });
    frame.RunWhenClientSized(&context, [&] { clients.push_back(QSize(-1, -1)); });
    dropped.reset();  // its window went before the main window was shown
    EXPECT_FALSE(frame.IsClientSized());
    EXPECT_TRUE(clients.empty());

    frame.ShowOnScreen();
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients[0], frame.GetMdiClient()->size());
    EXPECT_GT(clients[0].width(), 0.9 * frame.width());
    EXPECT_EQ(clients[1], QSize(-1, -1));
    EXPECT_EQ(droppedRuns, 0);

    // Shown: a step runs at once, and once only.
    int runs = 0;
    frame.RunWhenClientSized(&context, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    frame.hide();
    frame.show();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(clients.size(), 2u);
}

// A document opened before the main window is first shown may have a frame that opens
// maximised; in the hidden window's tiny client it is larger than the client. Once the window is
// on the screen every frame still takes its default share of the whole client, the maximised
// one fills the client and restores to that share, as in a window that was shown already.
TEST_F(ClientSized, AFrameMaximisedBeforeTheWindowIsShownLeavesTheWholeClientToTheLayout)
{
    CTestMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(kMainRes, "Korvane Win"));
    frame.setGeometry(0, 0, 700, 500);
    CDocTemplate docTemplate(kChildRes, "", nullptr, nullptr, nullptr);
    std::vector<std::unique_ptr<CMDIChildWnd>> children;
    OpenFrames(frame, docTemplate, {CFrameWnd::SW_SHOWMAXIMIZED, CFrameWnd::SW_SHOW}, children);

    frame.ShowOnScreen();
    const QSize client = frame.GetMdiClient()->contentsRect().size();
    const QSize share(client.width() * 3 / 5, client.height() * 3 / 5);
    EXPECT_EQ(frame.GetMdiClient()->viewport()->size(), client) << "no scroll bars";
    int maximised = 0;
    for (const auto& child : children) {
        if (!child->isMaximized()) {
            EXPECT_EQ(child->size(), share);
            continue;
        }
        ++maximised;
        EXPECT_EQ(child->size(), client);
        child->showNormal();
        EXPECT_EQ(child->size(), share) << "restored";
    }
    EXPECT_EQ(maximised, 1);
}

// The MDI client places each frame that nothing places over the frames opened before it. Frames
// opened before the main window is first shown take those places once it is on the screen, as
// frames opened into a window already on the screen do, not one on the other in a corner.
TEST_F(ClientSized, FramesOpenedBeforeTheWindowIsShownTakeThePlacesOfFramesOpenedIntoAShownWindow)
{
    CDocTemplate docTemplate(kChildRes, "", nullptr, nullptr, nullptr);
    const std::vector<int> showCommands(4, CFrameWnd::SW_SHOW);
    std::vector<std::string> places;  // opened into the shown window, then into the hidden one
    for (bool openedWhileShown : {true, false}) {
        CTestMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(kMainRes, "Korvane Win"));
        frame.setGeometry(0, 0, 700, 500);
        if (openedWhileShown)
            frame.ShowOnScreen();
        std::vector<std::unique_ptr<CMDIChildWnd>> children;
        OpenFrames(frame, docTemplate, showCommands, children);
        if (!openedWhileShown)
            frame.ShowOnScreen();
        places.push_back(Places(children));
        if (openedWhileShown) {
            EXPECT_NE(children[1]->pos(), children[0]->pos()) << "the second frame beside the first";
        }
    }
    EXPECT_EQ(places[1], places[0]);
}

} // namespace
