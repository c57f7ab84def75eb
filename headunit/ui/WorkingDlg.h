#pragma once
// The modeless progress dialog: one line of text and a Cancel button. While it exists the main
// window is disabled; Cancel (or Esc) clears the caller's continue flag, and PeekAndPump keeps
// the windows alive while the caller works.
//
// Closing the main window meanwhile would tear down what the caller works on (the half-made
// capture of a connect) under its feet. So the close is held back: it counts as Cancel, and
// once the dialog is destroyed, with the caller's work unwound, the main window is asked to
// close again from the event loop.
#include "headunit/CommsUi.h"

#include <QDialog>
#include <QPointer>

class QLabel;

class CWorkingDlg : public QDialog, public IWorkingDlg {
    Q_OBJECT
public:
    // Null caption or text give "Working" and "Click Cancel to cancel the operation". The main
    // window, when not given, is the application's first visible top-level main window.
    CWorkingDlg(bool* pbContinue, const char* pszCaption, const char* pszText, QWidget* pMainWindow = nullptr);
    ~CWorkingDlg() override;

    // Dispatches what waits in the event queue. False when the application was asked to quit (the
    // quit request is posted again for the main loop) or the main window was asked to close.
    bool PeekAndPump() override;
    void Close() override;

    QString GetText() const;

public slots:
    void OnCancel();

protected:
    void reject() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool* m_pbContinue;
    QPointer<QWidget> m_pMainWindow;
    QLabel* m_pText = nullptr;
    bool m_bOpen = false;
    bool m_bQuitRequested = false;
    bool m_bCloseRequested = false;
};
