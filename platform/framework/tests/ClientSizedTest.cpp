// Layout steps that fill the MDI client wait until the main window is on the screen with its
// size: a document opened before the window is first shown must not be laid out over the tiny
// client a hidden window has.
#include "FrameworkFixture.h"

#include <QLabel>
#include <QMdiArea>

namespace {

TEST(ClientSized, StepsGivenWhileHiddenRunInOrderOnceTheWindowIsOnTheScreen)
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
TEST(ClientSized, AFrameMaximisedBeforeTheWindowIsShownLeavesTheWholeClientToTheLayout)
{
    CTestMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(kMainRes, "Korvane Win"));
    frame.setGeometry(0, 0, 700, 500);
    CDocTemplate docTemplate(kChildRes, "", nullptr, nullptr, nullptr);
    std::vector<std::unique_ptr<CMDIChildWnd>> children;
    for (int showCommand : {CFrameWnd::SW_SHOWMAXIMIZED, CFrameWnd::SW_SHOW}) {
        children.push_back(std::make_unique<CMDIChildWnd>(docTemplate, frame));
        CMDIChildWnd& child = *children.back();
        ASSERT_TRUE(child.Create());
        auto* view = new QLabel("view");
        view->setMinimumSize(200, 150);  // a graph needs room to be read
        child.SetViewWidget(view);
        child.ActivateFrame(showCommand);
    }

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

} // namespace
