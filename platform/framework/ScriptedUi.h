#pragma once
// A scripted user for tests: answers message boxes and file dialogs from queues and records what
// was shown. With an empty queue a message box gets its safest answer (Cancel, else No, else OK),
// a file dialog is cancelled, and a modal dialog is rejected unless m_onDialog says otherwise.
// Each script starts with no folder last used, so Open dialogs start as in a fresh program.
#include "platform/framework/UiHook.h"

#include <QStringList>

#include <deque>
#include <functional>

class CScriptedUi : public IUiScript {
public:
    CScriptedUi();
    ~CScriptedUi() override;
    CScriptedUi(const CScriptedUi&) = delete;
    CScriptedUi& operator=(const CScriptedUi&) = delete;

    QMessageBox::StandardButton OnMessageBox(const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::Icon icon) override;
    QString OnFileDialog(bool open, const QString& start, const QString& filter) override;
    int OnDialog(QDialog& dialog) override;

    std::deque<QMessageBox::StandardButton> m_answers;
    std::deque<QString> m_files;
    std::function<int(QDialog&)> m_onDialog;

    QStringList m_messages;     // texts of the message boxes, in order
    std::deque<QMessageBox::Icon> m_icons;  // their icons, in the same order
    QStringList m_fileDialogs;  // filters of the file dialogs, in order
    QStringList m_suggestions;  // suggested names of the Save As dialogs
    QStringList m_openFolders;  // folders the Open dialogs started in
    int m_nDialogs = 0;

private:
    IUiScript* m_pPrevious;
};
