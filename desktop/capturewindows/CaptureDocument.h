#pragma once
// Where the desktop meets the capture document. Every capture with windows is made by
// MakeCaptureDocument (New, Open, the recent files, the command line, dropped files), and the
// capture windows ask the hooks below about their document (is it live, pause it, export it).
//
// The document is the live-capture document CLiveCapDoc. InstallCaptureDocument (called at start-up)
// gives the capture documents their dialogs and the head-unit link its Qt user interface (the
// Connecting dialog, the wait cursor, message boxes). A plain stand-in
// document remains for tests of the shell that need no real capture.
#include "platform/docview/Document.h"

#include <functional>
#include <memory>

std::unique_ptr<CDocument> MakeCaptureDocument();
void InstallCaptureDocument();
// Replaces the factory (tests of the shell use the stand-in); null restores the live capture.
void SetCaptureDocumentFactory(std::function<std::unique_ptr<CDocument>()> factory);

struct SCaptureHooks {
    // Whether a live capture runs in the document.
    std::function<bool(CDocument&)> isCapturing;
    // Pause or resume the live capture; export the capture as CSV. Null: not available.
    std::function<void(CDocument&)> togglePause;
    std::function<void(CDocument&)> exportCsv;
};
SCaptureHooks& CaptureHooks();

// The stand-in capture document.
class CStandInCaptureDoc : public CDocument {
protected:
    bool ReadFile(const std::string& path) override;
    bool WriteFile(const std::string& path) override;
};
