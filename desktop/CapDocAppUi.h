#pragma once
// The capture document's dialogs in KorvaneW: the export's Save dialog and plain messages,
// through the dialog hook (caption "Korvane").
#include "capture/CapDocUi.h"

class CCapDocAppUi : public ICapDocUi {
public:
    static constexpr const char* kCsvFilter = "Comma Separated Files (*.csv)";

    std::optional<std::string> AskExportPath() override;
    void ShowMessage(const std::string& text) override;
    void ShowFailure(const std::string& text) override;
};
