// The link and the configuration reads and writes against the headunit-sim program on a
// pseudo-terminal, through the real serial port.
#include "capture/MainUnit.h"
#include "capture/TestSettingsProvider.h"
#include "headunit/Comms.h"
#include "headunit/tests/RecordingCommsUi.h"
#include "headunit/tests/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kTestPort = 7;

// Points COM7 at the simulator for the length of a test.
class HeadUnitSimEndToEndTest : public testing::Test {
protected:
    void UsePort(const CSimProcess& sim)
    {
        ASSERT_TRUE(sim.IsReady());
        ::setenv("KORVANE_COM7", sim.LinkPath().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("KORVANE_COM7"); }

    HeadUnitSimEndToEndTest() { m_settings.m_nSerialPortNum = kTestPort; }

    CTestSettingsProvider m_settings;
    CScopedSettingsProvider m_guard{m_settings};
    CRecordingCommsUi m_ui;
};

bool HasLine(const std::vector<std::string>& lines, const std::string& strLine)
{
    return std::find(lines.begin(), lines.end(), strLine) != lines.end();
}

TEST_F(HeadUnitSimEndToEndTest, ConnectsThroughAFaultyLineAndReadsAndWritesTheConfiguration)
{
    // At the line's own byte rate, as on the real unit.
    CSimProcess sim({"--garbage", "150", "--drop-byte-at", "2", "--firmware", "20000"});
    UsePort(sim);
    CComms comms(nullptr, &m_ui);
    ASSERT_TRUE(comms.Connect()) << (m_ui.m_messages.empty() ? "" : m_ui.m_messages[0]);

    CMainUnit unit;
    ASSERT_TRUE(unit.ReadMaps(&comms));
    ASSERT_TRUE(unit.ReadSerialNumber(&comms));
    ASSERT_TRUE(unit.ReadParameters(&comms));
    EXPECT_EQ(unit.m_wSerialNumber, 12345);
    EXPECT_EQ(unit.m_nFuelMapSize, 117u);
    EXPECT_EQ(unit.m_wFuelMap[1], -4);
    EXPECT_EQ(unit.m_wTimingMap[1], -2);
    EXPECT_EQ(unit.m_wCurrentInjectorCc, 560);
    EXPECT_GT(comms.GetQueuedCount(), 10u) << "the stream went on during the reads";

    unit.m_wFuelMap[10] = 12;
    unit.m_wTimingMap[10] = -4;
    unit.m_wIdleSmoothing = 5;
    ASSERT_TRUE(unit.WriteMaps(&comms, true, true));
    ASSERT_TRUE(unit.WriteParameters(&comms));
    ASSERT_TRUE(unit.CommitChanges(&comms));

    CMainUnit reread;
    ASSERT_TRUE(reread.ReadMaps(&comms));
    ASSERT_TRUE(reread.ReadParameters(&comms));
    EXPECT_EQ(reread.m_wFuelMap, unit.m_wFuelMap);
    EXPECT_EQ(reread.m_wTimingMap, unit.m_wTimingMap);
    EXPECT_EQ(reread.m_wIdleSmoothing, 5);

    const auto log = sim.LogLines();
    EXPECT_EQ(log.front(), "info");
    EXPECT_TRUE(HasLine(log, "read 0x1000 28"));
    EXPECT_TRUE(HasLine(log, "write 0x0826 1: 0x0005"));
    EXPECT_TRUE(HasLine(log, "write 0x0801 1: 0x0001")) << "the commit word";
}

// A unit that reports words no settings page would store (a new unit's stock injector size of
// 0, an upper MAS clamp of 65535), seeded on the simulator's command line in decimal or 0x hex.
TEST_F(HeadUnitSimEndToEndTest, WordsSetOnTheCommandLineAreWhatTheUnitReports)
{
    CSimProcess sim({"--line-rate", "0", "--word", "0x0821=0", "--word", "2064=65535", "--word", "0x0839=0100"});
    UsePort(sim);
    CComms comms(nullptr, &m_ui);
    ASSERT_TRUE(comms.Connect());
    CMainUnit unit;
    ASSERT_TRUE(unit.ReadParameters(&comms));
    EXPECT_EQ(unit.m_wStockInjectorCc, 0);
    EXPECT_EQ(unit.m_wCurrentInjectorCc, 560);
    EXPECT_EQ(unit.m_wMasClampHigh, 0xFFFF);
    EXPECT_EQ(unit.m_wKnockDisplay, 100) << "a leading 0 is still decimal";

    for (const char* bad : {"0x0821", "0x0821=65536", "=0", "0x0821=-1", "0x0821=1x", "0x=1", "0x0821=0x", "08 21=1"})
        EXPECT_FALSE(CSimProcess({"--word", bad}).IsReady()) << bad;
}

TEST_F(HeadUnitSimEndToEndTest, ASecondOpenOfThePortInUseFailsWithTheSerialPortMessage)
{
    CSimProcess sim({"--line-rate", "0"});
    UsePort(sim);
    CComms first(nullptr, &m_ui);
    ASSERT_TRUE(first.Connect());

    CComms second(nullptr, &m_ui);
    EXPECT_FALSE(second.Connect());
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0],
              "Error opening serial port COM7.  The system's error message was:\n\n"
              "Device or resource busy\n"
              "Make sure some other program isn't using the serial port, like the\n"
              "Palm HotSync manager or the AOL client.\n\n"
              "To change the serial port used to communicate with the Korvane\n"
              "head unit, use the Communications tab under Settings->Korvane Win.\n");

    first.Disconnect();
    EXPECT_TRUE(second.Connect()) << "the port is free again once the first link closed";
}

TEST_F(HeadUnitSimEndToEndTest, TheSimulatorClosingItsEndEndsInACleanFailure)
{
    CSimProcess sim({"--line-rate", "0", "--close-after", "1.5"});
    UsePort(sim);
    CComms comms(nullptr, &m_ui);
    ASSERT_TRUE(comms.Connect());
    // Read the line as a live capture's timer does until it fails.
    for (int nTick = 0; nTick < 200 && comms.ReceiveBytes(true, false); ++nTick)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(sim.WaitForLine("closed", 1000));
    EXPECT_TRUE(comms.IsPortFailed());
    EXPECT_FALSE(comms.GetPortError().empty());
    EXPECT_TRUE(m_ui.m_messages.empty()) << "the caller decides what to show";

    CDataPoint point;
    int nKept = 0;
    while (comms.FetchOneDataPoint(point))
        ++nKept;
    EXPECT_GT(nKept, 20) << "samples that arrived before the failure are kept";

    CMainUnit unit;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(unit.ReadInfo(&comms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "no tries on a failed port";
}

TEST_F(HeadUnitSimEndToEndTest, ASilentHeadUnitKeepsConnectWaitingUntilCancelled)
{
    CSimProcess sim({"--line-rate", "0", "--silent-after", "0"});
    UsePort(sim);
    m_ui.m_nCancelAfterPumps = 5;
    CComms comms(nullptr, &m_ui);
    EXPECT_FALSE(comms.Connect());
    EXPECT_EQ(m_ui.m_nPumps, 5);
    EXPECT_TRUE(m_ui.m_messages.empty());
    EXPECT_FALSE(comms.IsConnected());
}

}  // namespace

namespace {

// What the port holds the moment it is opened, without the serial layer's own clearing.
std::size_t BytesWaitingAtOpen(const std::string& strPath, int& fd)
{
    fd = ::open(strPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    std::uint8_t buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

TEST(HeadUnitSimLine, SendsNothingWhileNoOneHasThePortOpen)
{
    CSimProcess sim({"--line-rate", "0"});
    ASSERT_TRUE(sim.IsReady());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // about 1600 bytes' worth

    int fd = -1;
    const std::size_t nWaiting = BytesWaitingAtOpen(sim.LinkPath(), fd);
    ASSERT_GE(fd, 0);
    // At most what the simulator sent since it saw the open (a packet or a few on a busy machine).
    EXPECT_LT(nWaiting, 400u) << "the stream of the second before the open is lost, as on a wire";

    std::size_t nLater = 0;
    std::uint8_t buffer[4096];
    for (int i = 0; i < 100 && nLater < 640; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (const ssize_t n = ::read(fd, buffer, sizeof buffer); n > 0)
            nLater += static_cast<std::size_t>(n);
    }
    EXPECT_GE(nLater, 640u) << "once open, the packets flow";
    ::close(fd);
}

} // namespace
