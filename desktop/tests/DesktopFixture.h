#pragma once
// KorvaneW started in the test: an application object over a memory profile (or the real
// QSettings profile below the test's temporary XDG folders), a scripted user and helpers to make
// capture windows by window id as the capture document will.
#include "desktop/AppCommandIds.h"
#include "desktop/CapFrameWnd.h"
#include "desktop/CaptureDocument.h"
#include "desktop/KorvaneWinApp.h"
#include "desktop/MainFrame.h"
#include "desktop/StandInView.h"
#include "desktop/config/MemoryProfileStore.h"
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

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedHooks = CaptureHooks();
        // The shell's own tests need captures that neither connect nor read a file's samples.
        SetCaptureDocumentFactory([] { return std::make_unique<CStandInCaptureDoc>(); });
        CStandInView::s_bOpenedByCaptures = true;
        CaptureHooks() = SCaptureHooks{[this](CDocument&) { return live; }, nullptr, nullptr};
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CaptureHooks() = m_savedHooks;
        SetCaptureDocumentFactory(nullptr);
        CStandInView::s_bOpenedByCaptures = false;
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
