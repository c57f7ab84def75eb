/*
 * Checks which device a COM port number resolves to: an environment variable wins, then the
 * installed profile's Ports entry, then a default numbered one below the port, as COM3 gives
 * /dev/ttyS2.
 */
#include "desktop/settings/ComPortSettings.h"

#include "platform/settings/MemoryProfileStore.h"
#include "platform/serial/ComPortDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
