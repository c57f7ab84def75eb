#include "headunit/ui/WorkingDlg.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget* FindMainWindow()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(pWidget) && pWidget->isVisible())
            return pWidget;
    }
    return nullptr;
}

}  // namespace

CWorkingDlg::CWorkingDlg(bool* pbContinue, const char* pszCaption, const char* pszText, QWidget* pMainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_pbContinue(pbContinue),
      m_pMainWindow(pMainWindow ? pMainWindow : FindMainWindow())
{
    setWindowTitle(QString::fromLatin1(pszCaption ? pszCaption : "Working"));
    m_pText = new QLabel(QString::fromLatin1(pszText ? pszText : "Click Cancel to cancel the operation"), this);
    m_pText->setTextFormat(Qt::PlainText);  // shown as it stands, no markup or mnemonics
    m_pText->setAlignment(Qt::AlignCenter);
    auto* pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(pCancel, &QPushButton::clicked, this, &CWorkingDlg::OnCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pText);
    pLayout->addWidget(pCancel, 0, Qt::AlignHCenter);
    setModal(false);

    if (m_pMainWindow)
        m_pMainWindow->setEnabled(false);
    qApp->installEventFilter(this);
    m_bOpen = true;
    show();
    raise();
}

CWorkingDlg::~CWorkingDlg()
{
    Close();
    // The caller's work has unwound by now (the dialog lives on its stack): the held-back close
    // goes to the main window from the event loop.
    if (m_bCloseRequested && m_pMainWindow)
        QMetaObject::invokeMethod(m_pMainWindow.data(), &QWidget::close, Qt::QueuedConnection);
}

QString CWorkingDlg::GetText() const
{
    return m_pText->text();
}

bool CWorkingDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A quit request while the caller works is held back and posted again once the caller has
    // been told, so the main loop still ends.
    if (pWatched == qApp && pEvent->type() == QEvent::Quit) {
        m_bQuitRequested = true;
        return true;
    }
    if (pEvent->type() == QEvent::Close && m_pMainWindow && pWatched == m_pMainWindow) {
        if (m_pbContinue)
            *m_pbContinue = false;
        m_bCloseRequested = true;
        pEvent->ignore();
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

bool CWorkingDlg::PeekAndPump()
{
    if (!m_bQuitRequested && !m_bCloseRequested)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (m_bCloseRequested)
        return false;
    if (m_bQuitRequested) {
        qApp->removeEventFilter(this);
        m_bQuitRequested = false;
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        return false;
    }
    return true;
}

void CWorkingDlg::OnCancel()
{
    if (m_pbContinue)
        *m_pbContinue = false;
    Close();
}

void CWorkingDlg::reject()
{
    OnCancel();  // Esc
}

void CWorkingDlg::Close()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    qApp->removeEventFilter(this);
    if (m_pMainWindow)
        m_pMainWindow->setEnabled(true);
    hide();
}
