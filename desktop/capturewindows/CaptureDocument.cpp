#include "desktop/capturewindows/CaptureDocument.h"

#include "desktop/capturewindows/CapDocAppUi.h"
#include "desktop/capturewindows/CapOverlayAppUi.h"
#include "headunit/LiveCapDoc.h"
#include "headunit/ui/CommsQtUi.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

std::unique_ptr<CDocument> MakeLiveCapture()
{
    return std::make_unique<CLiveCapDoc>();
}

std::function<std::unique_ptr<CDocument>()>& Factory()
{
    static std::function<std::unique_ptr<CDocument>()> factory = MakeLiveCapture;
    return factory;
}

} // namespace

std::unique_ptr<CDocument> MakeCaptureDocument()
{
    return Factory()();
}

void InstallCaptureDocument()
{
    static CCapDocAppUi capDocUi;
    static CCommsQtUi commsUi;
    SetCapDocUi(&capDocUi);
    SetCommsUi(&commsUi);
    CCapOverlayAppUi::Install();
}

void SetCaptureDocumentFactory(std::function<std::unique_ptr<CDocument>()> factory)
{
    Factory() = factory ? std::move(factory) : MakeLiveCapture;
}

SCaptureHooks& CaptureHooks()
{
    static SCaptureHooks hooks{
        [](CDocument& doc) {
            auto* capture = dynamic_cast<CCapDoc*>(&doc);
            return capture && capture->IsCapturing();
        },
        [](CDocument& doc) {
            if (auto* capture = dynamic_cast<CCapDoc*>(&doc))
                capture->TogglePause();
        },
        [](CDocument& doc) {
            if (auto* capture = dynamic_cast<CCapDoc*>(&doc))
                capture->ExportCsv();
        }};
    return hooks;
}

bool CStandInCaptureDoc::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        SetFailureReason(std::string("The file could not be read: ") + std::strerror(errno) + ".");
        return false;
    }
    return true;
}

bool CStandInCaptureDoc::WriteFile(const std::string&)
{
    SetFailureReason("This capture cannot be saved.");
    return false;
}
