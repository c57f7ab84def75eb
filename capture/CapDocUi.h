#pragma once
// The dialogs of the capture document's commands: the export's file dialog and plain messages.
// The desktop program installs its own at start-up (through its message-box and file-dialog
// hook); without one (the conduit, core tests) no export file is offered and messages go to
// stderr. Windows are opened through the document/view window host (platform/docview/WindowHost.h).
#include <optional>
#include <string>

class ICapDocUi {
public:
    virtual ~ICapDocUi() = default;

    // The Save dialog of the CSV export; empty when the user cancelled.
    virtual std::optional<std::string> AskExportPath() = 0;
    // A plain message box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The same for a failure, which the desktop marks with its warning icon.
    virtual void ShowFailure(const std::string& text) { ShowMessage(text); }
};

// The installed interface (never null: a fallback stands in). SetCapDocUi(nullptr) restores it.
ICapDocUi& GetCapDocUi();
void SetCapDocUi(ICapDocUi* ui);
