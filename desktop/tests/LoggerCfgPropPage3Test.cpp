// The Communications page: each COM port shown with the device it opens, and a device of the
// machine chosen for the selected port and named for it in the settings.
#include "desktop/settings/LoggerCfgPropPage3.h"

#include "desktop/settings/ComPortSettings.h"
#include "desktop/settings/LoggerCfgSheet.h"
#include "desktop/config/LoggerCfg.h"
#include "platform/settings/MemoryProfileStore.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/ScriptedUi.h"
#include "platform/framework/tests/CutTextCheck.h"
#include "platform/serial/ComPortDevice.h"
#include "testing/RealDisplay.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class CommunicationsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int port = 1; port <= 10; ++port)
            unsetenv(("KORVANE_COM" + std::to_string(port)).c_str());
        ASSERT_TRUE(m_dev.isValid());
        QDir(m_dev.path()).mkpath("serial/by-id");
        for (const char* name : {"ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0"})
            std::ofstream(Device(name));
        InstallComPortSettings(m_store);
        m_page.m_strDeviceFolder = m_dev.path().toStdString();
    }
    void TearDown() override { RemoveComPortSettings(); }

    std::string Device(const char* name) const { return m_dev.filePath(name).toStdString(); }
    std::string Setting(int port) const { return m_store.GetProfileString("Ports", "COM" + std::to_string(port), "unset"); }

    QTemporaryDir m_dev;
    CMemoryProfileStore m_store;
    CLoggerCfg m_cfg;
    CLoggerCfgPropPage3 m_page{m_cfg};
};

} // namespace

TEST_F(CommunicationsPageTest, EveryPortShowsTheDeviceItOpens)
{
    m_store.WriteProfileString("Ports", "COM2", "/dev/ttyUSB0");
    m_cfg.m_nSerialPortNum = 2;
    m_page.OnInitDialog();
    ASSERT_EQ(m_page.m_pPort->count(), 10);
    EXPECT_EQ(m_page.m_pPort->itemText(0), "COM1  (/dev/ttyS0)");
    EXPECT_EQ(m_page.m_pPort->itemText(1), "COM2  (/dev/ttyUSB0)");
    EXPECT_EQ(m_page.m_pPort->itemText(9), "COM10  (/dev/ttyS9)");
    EXPECT_EQ(m_page.m_pPort->currentIndex(), 1);
    EXPECT_EQ(m_page.m_pDevice->currentText(), "/dev/ttyUSB0");

    // The devices of the folder, stable names first.
    ASSERT_EQ(m_page.m_pDevice->count(), 5);
    const char* const listed[] = {"serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0", "ttyUSB0", "ttyACM0", "ttyS0", "ttyS1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_page.m_pDevice->itemText(i).toStdString(), Device(listed[i])) << i;
}

TEST_F(CommunicationsPageTest, ADeviceChosenForAPortIsNamedForItAtOk)
{
    m_store.WriteProfileString("Ports", "COM2", "/dev/ttyUSB0");
    m_cfg.m_nSerialPortNum = 1;
    m_page.OnInitDialog();

    m_page.m_pPort->setCurrentIndex(2);  // COM3
    EXPECT_EQ(m_page.m_pDevice->currentText(), "/dev/ttyS2");
    m_page.m_pDevice->setCurrentIndex(m_page.m_pDevice->findText(QString::fromStdString(Device("ttyACM0"))));
    EXPECT_EQ(m_page.m_pPort->itemText(2).toStdString(), "COM3  (" + Device("ttyACM0") + ")");

    m_page.m_pPort->setCurrentIndex(1);  // COM2, back to its default by typing it
    EXPECT_EQ(m_page.m_pDevice->currentText(), "/dev/ttyUSB0");
    m_page.m_pDevice->setEditText("/dev/ttyS1");

    m_page.m_pPort->setCurrentIndex(2);
    EXPECT_EQ(m_page.m_pDevice->currentText().toStdString(), Device("ttyACM0")) << "each port keeps its choice";

    m_page.OnOK();
    EXPECT_EQ(m_cfg.m_nSerialPortNum, 3);
    EXPECT_EQ(Setting(3), Device("ttyACM0"));
    EXPECT_EQ(GetComPortDevice(3), Device("ttyACM0"));
    EXPECT_EQ(Setting(2), "") << "the default device needs no name";
    EXPECT_EQ(GetComPortDevice(2), "/dev/ttyS1");
    EXPECT_EQ(Setting(1), "unset") << "untouched ports are not written";
}

// The sheet opens on its first page and is sized for it; the port chosen names a long device,
// which the port list and the device box show whole once the page is shown.
TEST_F(CommunicationsPageTest, ALongDeviceNameShowsWholeInTheSheet)
{
    m_store.WriteProfileString("Ports", "COM1", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0");
    CScriptedUi ui;
    QString cut = QStringLiteral("the sheet did not open");
    ui.m_onDialog = [&cut](QDialog& dialog) {
        auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
        sheet.show();
        sheet.SetActivePage(2);
        QCoreApplication::processEvents();
        cut = korvane::testing::TextsCut(sheet).join("\n");
        return int(QDialog::Rejected);
    };
    CLoggerCfg cfg;
    RunLoggerCfgSheet(cfg, nullptr);
    EXPECT_EQ(cut.toStdString(), "");
}

// The Communications page on a real screen, in the settings sheet at its default size: every
// control inside the window and every text whole, the long device names included.
class CommunicationsPageX11 : public CommunicationsPageTest {};

TEST_F(CommunicationsPageX11, FitsTheSheet)
{
    KORVANE_REQUIRE_REAL_DISPLAY();
    m_store.WriteProfileString("Ports", "COM1", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0");
    CScriptedUi ui;
    ui.m_onDialog = [](QDialog& dialog) {
        auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
        sheet.SetActivePage(2);
        sheet.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        QTest::qWait(100);
        for (QWidget* control : sheet.GetPage(2)->findChildren<QWidget*>()) {
            if (!control->isVisible())
                continue;
            const QRect inSheet(control->mapTo(&sheet, QPoint(0, 0)), control->size());
            EXPECT_TRUE(sheet.rect().contains(inSheet)) << control->metaObject()->className();
        }
        EXPECT_TRUE(sheet.screen()->availableGeometry().contains(sheet.frameGeometry()));
        EXPECT_EQ(korvane::testing::TextsCut(sheet).join("\n").toStdString(), "");
        korvane::testing::KeepScreenshot(sheet, "communications-page");
        return int(QDialog::Rejected);
    };
    CLoggerCfg cfg;
    RunLoggerCfgSheet(cfg, nullptr);
}
