#pragma once
// KorvaneW started in the test: an application object over a memory profile (or the real
// QSettings profile below the test's temporary XDG folders), a scripted user and helpers to make
// capture windows by window id as the capture document will.
#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"
#include "desktop/app/AppCommandIds.h"
#include "desktop/capturewindows/CapFrameWnd.h"
#include "desktop/capturewindows/CaptureDocument.h"
#include "desktop/app/KorvaneWinApp.h"
#include "desktop/app/MainFrame.h"
#include "desktop/tests/StandInView.h"
#include "platform/settings/MemoryProfileStore.h"
#include "platform/docview/CommandIds.h"
#include "platform/docview/DocTemplate.h"
#include "platform/framework/Resources.h"
#include "platform/framework/ScriptedUi.h"

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedHooks = CaptureHooks();
        // The shell's own tests need captures that neither connect nor read a file's samples.
        SetCaptureDocumentFactory([] { return std::make_unique<CStandInCaptureDoc>(); });
        CaptureHooks() = SCaptureHooks{[this](CDocument&) { return live; }, nullptr, nullptr};
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CaptureHooks() = m_savedHooks;
        SetCaptureDocumentFactory(nullptr);
    }

    // Starts the program with these arguments after the program name.
    bool Start(QStringList args = {}, std::unique_ptr<IProfileStore> store = std::make_unique<CMemoryProfileStore>())
    {
        app = std::make_unique<CKorvaneWinApp>();
        if (store)
            app->SetProfileStore(std::move(store));
        args.prepend("KorvaneW");
        app->SetShellChannelName(dir.path() + "/shell-open");
        app->SetArguments(args);
        const bool started = app->InitInstance();
        if (started && !keepPlacement)
            app->GetMainWnd()->resize(1000, 700);
        return started;
    }

    std::string File(const char* name)
    {
        const std::string path = (dir.path() + "/" + name).toStdString();
        std::ofstream(path) << "capture";
        return path;
    }

    // A captured-data file in the test's folder: count samples whose RPM climbs from firstRpm by
    // rpmStep a sample, and the note Track "Oakfield".
    std::string RpmRampCapture(const char* name, std::size_t count, int firstRpm, int rpmStep)
    {
        std::vector<CDataPoint> samples(count);
        for (std::size_t i = 0; i < count; ++i)
            samples[i].m_wRpm = static_cast<std::uint16_t>(firstRpm + rpmStep * static_cast<int>(i));
        CNotesArray notes;
        notes.Add("Track", "Oakfield");
        const std::string path = (dir.path() + "/" + name).toStdString();
        std::string error;
        EXPECT_TRUE(SaveCaptureFile(path, 1, samples, notes, CMainUnit(), error)) << error;
        return path;
    }

    CMainFrame* Main() { return static_cast<CMainFrame*>(app->GetMainWnd()); }

    // A further window on the open capture, as the capture document opens one.
    CCapRestorableWnd* OpenWindow(CDocTemplate* t, int id, const std::string& title = "Window")
    {
        CDocument* doc = app->m_pCaptureTemplate->GetFirstDocument();
        app->m_nCreatingWindowId = id;
        auto* frame = dynamic_cast<CCapRestorableWnd*>(t->CreateNewFrame(*doc, nullptr));
        if (frame) {
            frame->SetWindowTitle(title);
            t->InitialUpdateFrame(frame, doc, true);
        }
        app->m_nCreatingWindowId = -1;
        return frame;
    }

    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CScriptedUi ui;
    QTemporaryDir dir;
    bool live = false;
    bool keepPlacement = false;  // Start leaves the main window where the program put it
    SCaptureHooks m_savedHooks;
    std::unique_ptr<CKorvaneWinApp> app;
};
