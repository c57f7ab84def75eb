#pragma once
// What the head-unit link needs of the user interface while it waits: the wait cursor, the
// cancellable progress dialog of connecting with its message pump, and a message box for serial
// failures. The core stays free of windows: the desktop installs its Qt implementation (the
// progress dialog is CWorkingDlg), and the default one shows nothing and never cancels, which
// serves the tests and programs without windows.
#include <memory>
#include <string>

// A progress dialog on screen: it clears the caller's continue flag when the user cancels.
class IWorkingDlg {
public:
    virtual ~IWorkingDlg() = default;
    // Keeps the windows alive; false when the application was asked to quit (the quit request
    // has been posted again for the main loop) or its main window to close (which happens once
    // the dialog is gone): the caller then ends its work as after Cancel.
    virtual bool PeekAndPump() = 0;
    virtual void Close() = 0;
};

class ICommsUi {
public:
    virtual ~ICommsUi() = default;

    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Shows the progress dialog; null caption or text give "Working" and "Click Cancel to cancel
    // the operation".
    virtual std::unique_ptr<IWorkingDlg> CreateWorkingDlg(bool* pbContinue, const char* pszCaption,
                                                          const char* pszText);
    // A plain message box with an OK button.
    virtual void ShowMessage(const std::string& strText);
};

// The interface links use when they were not given one of their own.
ICommsUi& GetCommsUi();
// Installs it; null restores the default. The interface must outlive its installation.
void SetCommsUi(ICommsUi* pUi);

// Shows the wait cursor for the length of a scope.
class CWaitCursorScope {
public:
    explicit CWaitCursorScope(ICommsUi& ui) : m_ui(ui) { m_ui.BeginWaitCursor(); }
    ~CWaitCursorScope() { m_ui.EndWaitCursor(); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    ICommsUi& m_ui;
};
