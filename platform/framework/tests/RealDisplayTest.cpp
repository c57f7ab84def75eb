// The real-display run itself: the tests of suites ending in "X11" see the Xvfb screen of the
// size ctest asked for, through Qt's xcb platform, and a shown window is mapped on it.
#include "testing/RealDisplay.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>

TEST(RealDisplayX11, RunsOnTheScreenItWasStartedFor)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    const char* screen = std::getenv("KORVANE_TEST_SCREEN");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(korvane::testing::ScreenName().toStdString(), screen);

    QWidget window;
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.geometry())) << "window outside the screen";
    korvane::testing::KeepScreenshot(window, QStringLiteral("real-display"));
}
