#include "platform/framework/UiHook.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {
IUiScript* s_pScript = nullptr;
QString s_strLastFolder;

QWidget* DialogParent(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

QString StartFolder(const QString& fallbackFolder)
{
    for (const QString& folder : {s_strLastFolder, fallbackFolder})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

void RememberFolderOf(const QString& path)
{
    if (!path.isEmpty())
        s_strLastFolder = QFileInfo(path).absolutePath();
}

QString WithDefaultExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + extension;
}
} // namespace

QMessageBox::StandardButton CUiHook::MessageBox(const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon, QWidget* parent)
{
    if (s_pScript)
        return s_pScript->OnMessageBox(text, buttons, icon);
    QMessageBox box(icon, QString::fromLatin1(kCaption), text, buttons, DialogParent(parent));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString CUiHook::GetOpenFileName(QWidget* parent, const QString& filter, const QString& fallbackFolder)
{
    const QString start = StartFolder(fallbackFolder);
    const QString path = s_pScript
        ? s_pScript->OnFileDialog(true, start, filter)
        : QFileDialog::getOpenFileName(DialogParent(parent), QStringLiteral("Open"), start, filter);
    RememberFolderOf(path);
    return path;
}

QString CUiHook::GetSaveFileName(QWidget* parent, const QString& suggestion, const QString& filter,
                                 const QString& defaultExtension)
{
    QString offered = suggestion;
    for (;;) {
        // The dialog's own question is off: it would see the name before its extension.
        QString path = s_pScript
            ? s_pScript->OnFileDialog(false, offered, filter)
            : QFileDialog::getSaveFileName(DialogParent(parent), QStringLiteral("Save As"), offered, filter,
                                           nullptr, QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty())
            return path;
        path = WithDefaultExtension(path, defaultExtension);
        if (!QFileInfo::exists(path)
            || MessageBox(ReplaceQuestion(path), QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, parent)
                   == QMessageBox::Yes) {
            RememberFolderOf(path);
            return path;
        }
        offered = path;
    }
}

QString CUiHook::ReplaceQuestion(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?");
}

int CUiHook::ExecDialog(QDialog& dialog)
{
    if (s_pScript)
        return s_pScript->OnDialog(dialog);
    return dialog.exec();
}

void CUiHook::SetScript(IUiScript* script)
{
    s_pScript = script;
}

IUiScript* CUiHook::GetScript()
{
    return s_pScript;
}

void CUiHook::ForgetLastFolder()
{
    s_strLastFolder.clear();
}
