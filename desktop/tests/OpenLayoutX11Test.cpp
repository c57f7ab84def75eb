// A capture gets the same layout whichever way it is opened: named on the command line, handed to
// the running program by a later start (the desktop's file association does one or the other),
// dropped on the main window, chosen with File > Open or from the recent files. The capture's
// windows are arranged (without a saved layout), or sized and placed by the MDI client (windows
// without a remembered place), for the whole client of the main window as it is on the screen, not
// for the client the hidden window had before it was first shown, each placed over the windows
// opened before it. A window recorded as minimised opens as the same icon, one recorded as
// maximised fills the client, and either restores to the same size and place either way.
#include "DesktopFixture.h"

#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"
#include "desktop/config/LoggerCfg.h"
#include "platform/docview/View.h"
#include "platform/framework/ShellOpenChannel.h"
#include "testing/RealDisplay.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QUrl>

#include <functional>
#include <future>
#include <map>

namespace {

using korvane::testing::KeepScreenshot;

constexpr int kNormalStatus = 0;  // a window record's status: neither minimised nor maximised

// What the user sees of one window: its geometry in the MDI client, whether it is an icon or
// maximised, and the geometry it takes when the user restores it.
struct SWindow {
    QRect rect;
    bool minimised = false;
    bool maximised = false;
    QRect restored;
};
// Window id -> the window.
using SLayout = std::map<int, SWindow>;

std::string SizeText(const QSize& size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// "x,y wxh"
std::string RectText(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + SizeText(rect.size());
}

// "id: x,y wxh" a line, and the state with the restored geometry of an icon or a maximised window.
std::string Describe(const SLayout& layout)
{
    std::string text;
    for (const auto& [id, window] : layout) {
        text += "  " + std::to_string(id) + ": " + RectText(window.rect);
        if (window.minimised || window.maximised)
            text += std::string(window.minimised ? " minimised" : " maximised") + ", restores to "
                    + RectText(window.restored);
        text += "\n";
    }
    return text;
}

class OpenLayout : public DesktopTest {
protected:
    struct SWay {
        const char* name;
        // Starts the program and opens path as a user would that way.
        std::function<void(OpenLayout&, const std::string& path)> open;
    };
    struct SSettings {
        const char* name;
        std::function<std::unique_ptr<IProfileStore>()> make;
        bool arranged;  // no saved layout: the capture's windows are arranged over the client
    };

    static const std::vector<SSettings>& SettingsCases()
    {
        static const std::vector<SSettings> cases = {
            {"first start, no saved layout: the windows are arranged",
             [] { return std::make_unique<CMemoryProfileStore>(); }, true},
            {"saved layout, places not remembered: the windows take their default sizes",
             [] { return SavedLayoutWithoutPlaces(kNormalStatus); }, false},
            {"saved layout, places not remembered, the RPM window minimised when it last closed: it opens "
             "as an icon that restores to its default size",
             [] { return SavedLayoutWithoutPlaces(CWindowCfg::kStatusMinimized); }, false},
            {"saved layout, places not remembered, the RPM window maximised when it last closed: it opens "
             "maximised and restores to its default size",
             [] { return SavedLayoutWithoutPlaces(CWindowCfg::kStatusMaximized); }, false},
        };
        return cases;
    }

    // Settings of an earlier run that did not remember where the windows were (or that remembered
    // them without saving a place yet); the RPM window's record may hold the minimised or
    // maximised state of a run before that, but no rectangle.
    static std::unique_ptr<IProfileStore> SavedLayoutWithoutPlaces(int rpmStatus, bool remembered = false)
    {
        auto store = std::make_unique<CMemoryProfileStore>();
        CLoggerCfg cfg;
        cfg.m_bRememberWindowSettings = remembered;
        cfg.m_windows[2].SetStatus(rpmStatus);
        cfg.Save(*store);
        return store;
    }

    void SetUp() override
    {
        DesktopTest::SetUp();
        // The real capture document: it reads the file and opens the windows the settings ask for.
        SetCaptureDocumentFactory(nullptr);
        CaptureHooks() = m_savedHooks;
        keepPlacement = true;  // the main window stays where the program put it on the screen
    }

    std::string CaptureFile() { return RpmRampCapture("Sample1.kcd", 1500, 1000, 4); }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }

    // Opens the capture that way in a fresh program with those settings and reads where its
    // windows are; keeps a screenshot under that name (when given) as opened and, when icons or
    // maximised windows were restored, as restored.
    SLayout LayoutAfter(const SSettings& settings, const SWay& way, const std::string& path,
                        const QString& screenshot = {})
    {
        if (!OpenInAFreshProgram(settings, way, path))
            return {};
        SLayout layout;
        std::vector<CMDIChildWnd*> restorable;
        for (CMDIChildWnd* frame : Main()->GetChildren())
            if (frame->isVisible()) {
                layout[frame->GetWindowId()] = {frame->geometry(), frame->isMinimized(), frame->isMaximized(), {}};
                if (frame->isMinimized() || frame->isMaximized())
                    restorable.push_back(frame);
            }
        if (!screenshot.isEmpty())
            KeepScreenshot(*Main(), screenshot);
        // Restored as the user restores them, once everything else has been read.
        for (CMDIChildWnd* frame : restorable) {
            frame->showNormal();
            Settle();
            layout[frame->GetWindowId()].restored = frame->geometry();
        }
        if (!screenshot.isEmpty() && !restorable.empty())
            KeepScreenshot(*Main(), screenshot + QStringLiteral("-restored"));
        return layout;
    }

    bool OpenInAFreshProgram(const SSettings& settings, const SWay& way, const std::string& path)
    {
        app.reset();
        Flush();
        m_makeStore = settings.make;
        way.open(*this, path);
        if (!app || !app->IsCaptureOpen()) {
            ADD_FAILURE() << way.name << ": no capture opened";
            return false;
        }
        Settle();
        return true;
    }

    bool StartWithSettings(QStringList args = {}) { return Start(std::move(args), m_makeStore()); }

    static bool SendAsAnotherStart(const QString& channel, const QStringList& files)
    {
        auto sent = std::async(std::launch::async, [=] { return CShellOpenChannel::Send(channel, files); });
        while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return sent.get();
    }

    static const std::vector<SWay>& Ways()
    {
        static const std::vector<SWay> ways = {
            {"File > Open", [](OpenLayout& t, const std::string& path) {
                 ASSERT_TRUE(t.StartWithSettings());
                 t.ui.m_files.push_back(QString::fromStdString(path));
                 EXPECT_TRUE(t.app->ExecuteCommand(ID_FILE_OPEN));
             }},
            {"command line", [](OpenLayout& t, const std::string& path) {
                 ASSERT_TRUE(t.StartWithSettings({QString::fromStdString(path)}));
             }},
            {"handed to the running program", [](OpenLayout& t, const std::string& path) {
                 ASSERT_TRUE(t.StartWithSettings());
                 ASSERT_TRUE(SendAsAnotherStart(t.dir.path() + "/shell-open", {QString::fromStdString(path)}));
                 EXPECT_TRUE(QTest::qWaitFor([&t] { return t.app->IsCaptureOpen(); }, 3000));
             }},
            {"dropped on the main window", [](OpenLayout& t, const std::string& path) {
                 ASSERT_TRUE(t.StartWithSettings());
                 t.Main()->OnDropFiles({QUrl::fromLocalFile(QString::fromStdString(path))});
             }},
            {"recent file", [](OpenLayout& t, const std::string& path) {
                 ASSERT_TRUE(t.StartWithSettings());
                 t.app->AddToRecentFileList(path);
                 EXPECT_TRUE(t.app->ExecuteCommand(ID_FILE_MRU_FILE1));
             }},
        };
        return ways;
    }

    void ExpectEveryWayLaysOutAsFileOpen()
    {
        const std::string path = CaptureFile();
        for (std::size_t c = 0; c < SettingsCases().size(); ++c) {
            const SSettings& settings = SettingsCases()[c];
            SCOPED_TRACE(settings.name);
            const SLayout reference =
                LayoutAfter(settings, Ways().front(), path, QStringLiteral("settings%1-opened-by-file-open").arg(c + 1));
            ASSERT_FALSE(reference.empty());
            if (settings.arranged)
                ExpectTheArrangementFillsTheClient(reference);
            for (std::size_t i = 1; i < Ways().size(); ++i) {
                const QString screenshot =
                    i == 1 ? QStringLiteral("settings%1-opened-from-the-command-line").arg(c + 1) : QString();
                const SLayout layout = LayoutAfter(settings, Ways()[i], path, screenshot);
                EXPECT_EQ(Describe(layout), Describe(reference)) << Ways()[i].name;
            }
        }
    }

    // The arrangement reaches the right and bottom edges of the client.
    void ExpectTheArrangementFillsTheClient(const SLayout& layout)
    {
        const QRect client = Main()->GetMdiClient()->contentsRect();
        QRect covered;
        for (const auto& [id, window] : layout)
            covered |= window.rect;
        EXPECT_EQ(covered.right(), client.width() - 1) << Describe(layout);
        EXPECT_EQ(covered.bottom(), client.height() - 1) << Describe(layout);
    }

    std::function<std::unique_ptr<IProfileStore>()> m_makeStore;
};

TEST_F(OpenLayout, EveryWayOfOpeningGivesTheLayoutOfFileOpen)
{
    ExpectEveryWayLaysOutAsFileOpen();
}

// Places remembered but none saved yet: a window that opens as an icon and closes as one keeps
// the size it would have been restored to, whichever way the capture was opened.
TEST_F(OpenLayout, AnIconClosedAsAnIconKeepsTheSizeItRestoresTo)
{
    const std::string path = CaptureFile();
    const SSettings settings{"places remembered, none saved, the RPM window minimised",
                             [] { return SavedLayoutWithoutPlaces(CWindowCfg::kStatusMinimized, true); }, false};
    std::vector<QSize> saved;
    for (const SWay& way : {Ways()[0], Ways()[1]}) {
        ASSERT_TRUE(OpenInAFreshProgram(settings, way, path));
        ASSERT_TRUE(app->ExecuteCommand(ID_FILE_CLOSE));
        Flush();
        int left = 0, top = 0, width = 0, height = 0;
        ASSERT_TRUE(app->GetWindowRect(2, left, top, width, height)) << way.name;
        EXPECT_EQ(app->GetWindowStatus(2), CWindowCfg::kStatusMinimized) << way.name;
        saved.emplace_back(width, height);
    }
    EXPECT_EQ(SizeText(saved[1]), SizeText(saved[0])) << "from the command line, as from File > Open";
}

class OpenLayoutX11 : public OpenLayout {};

TEST_F(OpenLayoutX11, EveryWayOfOpeningGivesTheLayoutOfFileOpen)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    ExpectEveryWayLaysOutAsFileOpen();
}

} // namespace
