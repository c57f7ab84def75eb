#include "headunit/ui/WorkingDlg.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

class WorkingDlgTest : public testing::Test {
protected:
    WorkingDlgTest() { m_mainWindow.show(); }
    QMainWindow m_mainWindow;
    bool m_bContinue = true;
};

TEST_F(WorkingDlgTest, ShowsItsTextsAndDisablesTheMainWindowWhileItExists)
{
    {
        CWorkingDlg dlg(&m_bContinue, "Connecting", "Connecting to the Korvane head unit...", &m_mainWindow);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.windowTitle(), "Connecting");
        EXPECT_EQ(dlg.GetText(), "Connecting to the Korvane head unit...");
        EXPECT_FALSE(m_mainWindow.isEnabled());
        EXPECT_TRUE(dlg.PeekAndPump());
    }
    EXPECT_TRUE(m_mainWindow.isEnabled());
    EXPECT_TRUE(m_bContinue);

    CWorkingDlg defaults(&m_bContinue, nullptr, nullptr);
    EXPECT_EQ(defaults.windowTitle(), "Working");
    EXPECT_EQ(defaults.GetText(), "Click Cancel to cancel the operation");
    EXPECT_FALSE(m_mainWindow.isEnabled()) << "the visible main window is found";
}

TEST_F(WorkingDlgTest, CancelAndEscClearTheContinueFlagAndCloseTheDialog)
{
    for (bool bEsc : {false, true}) {
        m_bContinue = true;
        CWorkingDlg dlg(&m_bContinue, "Connecting", "text", &m_mainWindow);
        if (bEsc) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dlg, &esc);
        } else {
            auto* pCancel = dlg.findChild<QPushButton*>();
            ASSERT_NE(pCancel, nullptr);
            EXPECT_EQ(pCancel->text(), "Cancel");
            pCancel->click();
        }
        EXPECT_FALSE(m_bContinue);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(m_mainWindow.isEnabled());
    }
}

TEST_F(WorkingDlgTest, AQuitRequestEndsThePumpAndIsPassedOn)
{
    CWorkingDlg dlg(&m_bContinue, nullptr, nullptr, &m_mainWindow);
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    EXPECT_FALSE(dlg.PeekAndPump());

    // The request was posted again for the main loop.
    struct CQuitSpy : QObject {
        bool eventFilter(QObject* pWatched, QEvent* pEvent) override
        {
            if (pWatched == qApp && pEvent->type() == QEvent::Quit) {
                m_bSeen = true;
                return true;
            }
            return false;
        }
        bool m_bSeen = false;
    } spy;
    qApp->installEventFilter(&spy);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&spy);
    EXPECT_TRUE(spy.m_bSeen);
}

// Closing the main window while the caller works counts as Cancel; the window closes only once
// the dialog is gone, so what the caller works on is not torn down under it.
TEST_F(WorkingDlgTest, ClosingTheMainWindowCancelsAndClosesItOnceTheDialogIsGone)
{
    {
        CWorkingDlg dlg(&m_bContinue, "Connecting", "text", &m_mainWindow);
        QMetaObject::invokeMethod(&m_mainWindow, &QWidget::close, Qt::QueuedConnection);
        EXPECT_FALSE(dlg.PeekAndPump());
        EXPECT_FALSE(m_bContinue);
        EXPECT_TRUE(m_mainWindow.isVisible()) << "held back while the caller works";
        EXPECT_FALSE(dlg.PeekAndPump()) << "the caller is told again if it pumps on";
        EXPECT_TRUE(m_mainWindow.isVisible());
    }
    EXPECT_TRUE(m_mainWindow.isEnabled());
    EXPECT_TRUE(m_mainWindow.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_mainWindow.isVisible()) << "closed from the event loop once the dialog is gone";
}

}  // namespace
