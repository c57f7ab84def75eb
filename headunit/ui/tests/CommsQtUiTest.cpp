#include "headunit/ui/CommsQtUi.h"

#include "headunit/Comms.h"
#include "platform/framework/ScriptedUi.h"
#include "platform/serial/FakeSerialPort.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

TEST(CommsQtUiTest, TheWaitCursorShowsOnTheUserInterfaceThreadOnly)
{
    CCommsQtUi ui;
    ui.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A link waiting on a worker thread touches no widget and no cursor.
    bool bPumped = false;
    std::thread worker([&] {
        ui.BeginWaitCursor();
        bool bContinue = true;
        auto pDlg = ui.CreateWorkingDlg(&bContinue, "Connecting", nullptr);
        bPumped = pDlg->PeekAndPump();
        pDlg->Close();
        ui.EndWaitCursor();
    });
    worker.join();
    EXPECT_TRUE(bPumped);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(CommsQtUiTest, ASerialPortErrorIsShownThroughTheDialogHook)
{
    CScriptedUi script;
    CCommsQtUi ui;
    auto pPort = std::make_unique<CFakeSerialPort>();
    pPort->m_nOpenError = EACCES;
    CComms comms(std::move(pPort), &ui);
    EXPECT_FALSE(comms.Connect());
    ASSERT_EQ(script.m_messages.size(), 1);
    EXPECT_TRUE(script.m_messages[0].startsWith(
        "Error opening serial port COM1.  The system's error message was:\n\nPermission denied\n"));
    EXPECT_NE(script.m_messages[0].indexOf("you must be in the \"dialout\" group"), -1) << script.m_messages[0].toStdString();
    EXPECT_NE(script.m_messages[0].indexOf("Make sure some other program isn't using the serial port"), -1);
}

}  // namespace
