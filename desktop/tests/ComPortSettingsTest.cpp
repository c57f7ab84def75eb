#include "desktop/settings/ComPortSettings.h"

#include "capture/TestSettingsProvider.h"
#include "desktop/config/LoggerCfg.h"
#include "desktop/config/LoggerCfgProvider.h"
#include "headunit/Comms.h"
#include "headunit/tests/RecordingCommsUi.h"
#include "headunit/tests/SimProcess.h"
#include "platform/settings/MemoryProfileStore.h"
#include "platform/serial/ComPortDevice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

TEST(ComPortSettings, SettingsNameTheDeviceOfAPortAndTheEnvironmentStillComesFirst)
{
    unsetenv("KORVANE_COM3");
    unsetenv("KORVANE_COM4");
    CMemoryProfileStore store;
    store.WriteProfileString("Ports", "COM3", "/dev/ttyUSB0");
    InstallComPortSettings(store);

    EXPECT_EQ(GetComPortDevice(3), "/dev/ttyUSB0");
    EXPECT_EQ(GetComPortDevice(4), "/dev/ttyS3"); // not named: the default device
    setenv("KORVANE_COM3", "/tmp/sim-tty", 1);
    EXPECT_EQ(GetComPortDevice(3), "/tmp/sim-tty");
    // Left set, this variable would answer the last lookup too and leak into later tests.
    unsetenv("KORVANE_COM3");

    RemoveComPortSettings();
    EXPECT_EQ(GetComPortDevice(3), "/dev/ttyS2");
}

// A port the Communications page does not list, stored by hand or by another version, is kept as
// it is, and the link opens the device that port names: COM12 is not COM10.
TEST(ComPortSettings, AStoredPortBeyondTheListIsKeptAndTheLinkOpensTheDeviceItNames)
{
    unsetenv("KORVANE_COM12");
    CSimProcess sim({});
    ASSERT_TRUE(sim.IsReady());
    const std::string absent = sim.LinkPath() + ".absent";
    struct Case { const char* environment; std::string setting; bool connects; };
    const Case cases[] = {
        {nullptr, sim.LinkPath(), true},            // the settings name the device of COM12
        {sim.LinkPath().c_str(), absent, true},     // the environment comes first
        {nullptr, absent, false},                   // no such device: the serial-port message
    };
    for (const Case& c : cases) {
        CMemoryProfileStore store;
        store.WriteProfileInt("Settings", "SerialPortNum", 12);
        store.WriteProfileString("Ports", "COM12", c.setting);
        if (c.environment)
            setenv("KORVANE_COM12", c.environment, 1);
        CLoggerCfg cfg;
        cfg.Load(store);
        ASSERT_EQ(cfg.m_nSerialPortNum, 12);
        CLoggerCfgProvider provider(cfg);
        CScopedSettingsProvider guard(provider);
        InstallComPortSettings(store);

        CRecordingCommsUi ui;
        CComms comms(nullptr, &ui);
        EXPECT_EQ(comms.Connect(), c.connects) << c.setting;
        EXPECT_EQ(comms.GetPortNum(), 12);
        if (c.connects) {
            EXPECT_TRUE(ui.m_messages.empty()) << ui.m_messages.front();
        } else {
            ASSERT_EQ(ui.m_messages.size(), 1u);
            EXPECT_EQ(ui.m_messages[0], FormatSerialOpenError(12, std::strerror(ENOENT)));
        }
        comms.Disconnect();
        RemoveComPortSettings();
        unsetenv("KORVANE_COM12");

        CMemoryProfileStore saved;
        cfg.Save(saved);
        EXPECT_EQ(saved.GetProfileInt("Settings", "SerialPortNum", -1), 12);
    }
    EXPECT_EQ(GetComPortDevice(12), "/dev/ttyS11");  // named nowhere: the default device
}
