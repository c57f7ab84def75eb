// Layout steps that fill the MDI client wait until the main window is on the screen with its
// size: a document opened before the window is first shown must not be laid out over the tiny
// client a hidden window has.
#include "FrameworkFixture.h"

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

} // namespace
