#pragma once
// Tests of what only a real X server shows (crossing events under a tip window, the mouse grab of
// a drag, frame sizes after activation, controls inside a window on a small screen) live in test
// suites whose names end in "X11". ctest runs those suites once more on a private Xvfb screen of
// each size that korvane_add_gtest(... X11) names; in the ordinary offscreen run they skip.
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace korvane::testing {

inline bool OnRealDisplay()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

// The size of the test's screen as "WIDTHxHEIGHT", the name the screenshots carry.
inline QString ScreenName()
{
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// With KORVANE_TEST_SCREENSHOTS=<folder>: <folder>/<name>-<screen>.png, where a test keeps a
// picture of what it drove, to be looked at afterwards; empty without it.
inline QString ScreenshotFile(const QString& name)
{
    const char* folder = std::getenv("KORVANE_TEST_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0')
        return {};
    QDir().mkpath(QString::fromLocal8Bit(folder));
    return QStringLiteral("%1/%2-%3.png").arg(QString::fromLocal8Bit(folder), name, ScreenName());
}

// Keeps a picture of a window (see ScreenshotFile).
inline void KeepScreenshot(QWidget& window, const QString& name)
{
    const QString file = ScreenshotFile(name);
    if (file.isEmpty())
        return;
    QImage picture = window.grab().toImage();
    if (OnRealDisplay()) {
        // What the X server shows, frame and overlapping windows included.
        // A child window (an MDI window) has its frame in its parent's coordinates.
        const QRect frame = window.isWindow() ? window.frameGeometry()
                                              : QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
        picture = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    }
    picture.save(file);
}

// Keeps a picture of the whole screen (see ScreenshotFile): popups that reach past their
// window, and what stays on the screen after a window has gone.
inline void KeepScreenScreenshot(const QString& name)
{
    const QString file = ScreenshotFile(name);
    if (!file.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
}

} // namespace korvane::testing

#define KORVANE_REQUIRE_REAL_DISPLAY()                                                          \
    do {                                                                                        \
        if (!::korvane::testing::OnRealDisplay())                                               \
            GTEST_SKIP() << "needs a real X server (runs under testing/run-on-xvfb.sh)";        \
    } while (false)
