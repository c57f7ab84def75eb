// A capture gets the same layout whichever way it is opened: named on the command line, handed to
// the running program by a later start (the desktop's file association does one or the other),
// dropped on the main window, chosen with File > Open or from the recent files. The capture's
// windows are arranged (without a saved layout) or sized (windows without a remembered place)
// for the whole client of the main window as it is on the screen, not for the client the hidden
// window had before it was first shown.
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

// Window id -> the frame's geometry in the MDI client.
using SLayout = std::map<int, QRect>;

// "id: x,y wxh" a line; without positions where the MDI client picks them.
std::string Describe(const SLayout& layout, bool withPositions = true)
{
    std::string text;
    for (const auto& [id, rect] : layout) {
        text += "  " + std::to_string(id) + ": ";
        if (withPositions)
            text += std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " ";
        text += std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "\n";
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
        // Windows that nothing places go where the MDI client finds room for them, which depends
        // on what it had placed before: their sizes are compared, not their positions.
        bool arranged;
    };

    static const std::vector<SSettings>& SettingsCases()
    {
        static const std::vector<SSettings> cases = {
            {"first start, no saved layout: the windows are arranged",
             [] { return std::make_unique<CMemoryProfileStore>(); }, true},
            {"saved layout, places not remembered: the windows take their default sizes",
             [] {
                 auto store = std::make_unique<CMemoryProfileStore>();
                 CLoggerCfg cfg;
                 cfg.m_bRememberWindowSettings = false;
                 cfg.Save(*store);
                 return store;
             }, false},
        };
        return cases;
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
    // windows are.
    SLayout LayoutAfter(const SSettings& settings, const SWay& way, const std::string& path)
    {
        app.reset();
        Flush();
        m_makeStore = settings.make;
        way.open(*this, path);
        if (!app || !app->IsCaptureOpen()) {
            ADD_FAILURE() << way.name << ": no capture opened";
            return {};
        }
        Settle();
        SLayout layout;
        for (CMDIChildWnd* frame : Main()->GetChildren())
            if (frame->isVisible())
                layout[frame->GetWindowId()] = frame->geometry();
        return layout;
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
            const SLayout reference = LayoutAfter(settings, Ways().front(), path);
            ASSERT_FALSE(reference.empty());
            if (settings.arranged)
                ExpectTheArrangementFillsTheClient(reference);
            KeepScreenshot(*Main(), QStringLiteral("settings%1-opened-by-file-open").arg(c + 1));
            for (std::size_t i = 1; i < Ways().size(); ++i) {
                const SLayout layout = LayoutAfter(settings, Ways()[i], path);
                EXPECT_EQ(Describe(layout, settings.arranged), Describe(reference, settings.arranged))
                    << Ways()[i].name;
                if (i == 1)
                    KeepScreenshot(*Main(), QStringLiteral("settings%1-opened-from-the-command-line").arg(c + 1));
            }
        }
    }

    // The arrangement reaches the right and bottom edges of the client.
    void ExpectTheArrangementFillsTheClient(const SLayout& layout)
    {
        const QRect client = Main()->GetMdiClient()->contentsRect();
        QRect covered;
        for (const auto& [id, rect] : layout)
            covered |= rect;
        EXPECT_EQ(covered.right(), client.width() - 1) << Describe(layout);
        EXPECT_EQ(covered.bottom(), client.height() - 1) << Describe(layout);
    }

    std::function<std::unique_ptr<IProfileStore>()> m_makeStore;
};

TEST_F(OpenLayout, EveryWayOfOpeningGivesTheLayoutOfFileOpen)
{
    ExpectEveryWayLaysOutAsFileOpen();
}

class OpenLayoutX11 : public OpenLayout {};

TEST_F(OpenLayoutX11, EveryWayOfOpeningGivesTheLayoutOfFileOpen)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    ExpectEveryWayLaysOutAsFileOpen();
}

} // namespace
