#include "platform/framework/ScriptedUi.h"

#include <QDialog>

CScriptedUi::CScriptedUi() : m_pPrevious(CUiHook::GetScript())
{
    CUiHook::SetScript(this);
    CUiHook::ForgetLastFolder();
}

CScriptedUi::~CScriptedUi()
{
    CUiHook::SetScript(m_pPrevious);
}

QMessageBox::StandardButton CScriptedUi::OnMessageBox(const QString& text, QMessageBox::StandardButtons buttons,
                                                      QMessageBox::Icon icon)
{
    m_messages << text;
    m_icons.push_back(icon);
    if (!m_answers.empty()) {
        const auto answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    for (auto safe : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
        if (buttons.testFlag(safe))
            return safe;
    return QMessageBox::NoButton;
}

QString CScriptedUi::OnFileDialog(bool open, const QString& start, const QString& filter)
{
    m_fileDialogs << filter;
    (open ? m_openFolders : m_suggestions) << start;
    if (m_files.empty())
        return QString();
    QString file = m_files.front();
    m_files.pop_front();
    return file;
}

int CScriptedUi::OnDialog(QDialog& dialog)
{
    ++m_nDialogs;
    return m_onDialog ? m_onDialog(dialog) : QDialog::Rejected;
}
