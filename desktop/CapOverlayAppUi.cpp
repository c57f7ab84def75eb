#include "desktop/CapOverlayAppUi.h"

#include "desktop/KorvaneWinApp.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/UiHook.h"

namespace {

QWidget* MainWindow()
{
    CKorvaneWinApp* app = CKorvaneWinApp::Get();
    return app ? app->GetMainWnd() : nullptr;
}

QString FromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::optional<std::string> CCapOverlayAppUi::AskOverlayPath()
{
    const QString path = CUiHook::GetOpenFileName(MainWindow(), QString::fromLatin1(kFilter));
    if (path.isEmpty())
        return std::nullopt;
    return path.toLocal8Bit().toStdString();
}

void CCapOverlayAppUi::ReportError(const std::string& text)
{
    CUiHook::MessageBox(FromLocal(text), QMessageBox::Ok, QMessageBox::Warning, MainWindow());
}

void CCapOverlayAppUi::ShowMessage(const std::string& text)
{
    // Its only messages say that an alignment failed.
    CUiHook::MessageBox(FromLocal(text), QMessageBox::Ok, QMessageBox::Warning, MainWindow());
}

void CCapOverlayAppUi::Install()
{
    static CCapOverlayAppUi ui;
    SetCapOverlayUi(&ui);
}
