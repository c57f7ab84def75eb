#pragma once
// The overlay commands' dialogs in KorvaneW: the open dialog for a captured-data file and the
// messages, through the dialog hook (caption "Korvane").
#include "capture/CapOverlayUi.h"

class CCapOverlayAppUi : public ICapOverlayUi {
public:
    static constexpr const char* kFilter = "Korvane Captured Data Files (*.kcd);;All Files (*.*)";

    std::optional<std::string> AskOverlayPath() override;
    void ReportError(const std::string& text) override;
    void ShowMessage(const std::string& text) override;

    // Installs one for the program's lifetime.
    static void Install();
};
