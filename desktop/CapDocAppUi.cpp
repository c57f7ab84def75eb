#include "desktop/CapDocAppUi.h"

#include "desktop/KorvaneWinApp.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/UiHook.h"

namespace {
QWidget* MainWindow()
{
    CKorvaneWinApp* app = CKorvaneWinApp::Get();
    return app ? app->GetMainWnd() : nullptr;
}
} // namespace

std::optional<std::string> CCapDocAppUi::AskExportPath()
{
    const QString path = CUiHook::GetSaveFileName(MainWindow(), QString(), QString::fromLatin1(kCsvFilter),
                                                  QStringLiteral(".csv"));
    if (path.isEmpty())
        return std::nullopt;
    return path.toLocal8Bit().toStdString();
}

void CCapDocAppUi::ShowMessage(const std::string& text)
{
    CUiHook::MessageBox(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                        QMessageBox::Information, MainWindow());
}

void CCapDocAppUi::ShowFailure(const std::string& text)
{
    CUiHook::MessageBox(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                        QMessageBox::Warning, MainWindow());
}
