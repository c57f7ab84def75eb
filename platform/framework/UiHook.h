#pragma once
// The one way the program shows a message box, a file dialog or any other modal dialog. Every
// message box bears the caption "Korvane". Tests install a script (CScriptedUi) that answers
// instead of a user, so no test ever blocks on a dialog:
//
//   CScriptedUi ui;                                  // installed until it goes out of scope
//   ui.m_answers.push_back(QMessageBox::Yes);        // the next message box answers Yes
//   ui.m_files.push_back("/tmp/run1.kcd");           // the next file dialog picks this file
//   ui.m_onDialog = [](QDialog& d) { ...; return QDialog::Accepted; };  // modal dialogs
//   ... ui.m_messages holds every text shown, ui.m_fileDialogs every file dialog's filter.
//
// What the file dialogs add to the bare dialog runs for a script too: the Save As dialog's
// default extension and its question before a file is replaced, and the folder the Open dialog
// starts in.
#include <QFileDialog>
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

class IUiScript {
public:
    virtual ~IUiScript() = default;
    virtual QMessageBox::StandardButton OnMessageBox(const QString& text, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::Icon icon) = 0;
    // open: an Open dialog starting in `start` (a folder); else Save As, suggesting `start`.
    // Empty result: the user cancelled.
    virtual QString OnFileDialog(bool open, const QString& start, const QString& filter) = 0;
    // A modal dialog; the script may work its controls, then returns the dialog's result.
    virtual int OnDialog(QDialog& dialog) = 0;
};

class CUiHook {
public:
    static constexpr const char* kCaption = "Korvane";

    static QMessageBox::StandardButton MessageBox(const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::Icon icon = QMessageBox::Warning, QWidget* parent = nullptr);
    // The Open dialog with a filter such as "Korvane Captured Data Files (*.kcd)". It starts in
    // the folder of the file last chosen in any file dialog, else in `fallbackFolder` when that
    // exists, else in the home folder.
    static QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& fallbackFolder = {});
    // The Save As dialog. A name chosen without an extension gets `defaultExtension` (".csv")
    // before it is checked, and a file that exists is replaced only when the user says Yes to
    // the question; No brings the dialog back.
    static QString GetSaveFileName(QWidget* parent, const QString& suggestion, const QString& filter,
                                   const QString& defaultExtension = {});
    // Runs a modal dialog (QDialog::exec) and returns its result.
    static int ExecDialog(QDialog& dialog);

    // The question before a file is replaced, for this path.
    static QString ReplaceQuestion(const QString& path);

    static void SetScript(IUiScript* script);
    static IUiScript* GetScript();
    // Forgets the folder last used (tests start from none).
    static void ForgetLastFolder();
};
