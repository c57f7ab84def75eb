#include "platform/serial/SerialPort.h"

#include "platform/serial/SerialException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the test holds the master, the port under test opens the slave.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char szName[256] = {};
        if (::openpty(&m_master, &m_slave, szName, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        m_strPath = szName;
        termios tio{};
        ::tcgetattr(m_slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
        ::fcntl(m_master, F_SETFL, O_NONBLOCK);
    }
    ~PseudoTerminal()
    {
        CloseMaster();
        if (m_slave >= 0)
            ::close(m_slave);
    }
    void CloseMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    const std::string& Path() const { return m_strPath; }
    int Master() const { return m_master; }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_strPath;
};

std::size_t ReadSome(CSerialPort& port, std::uint8_t* pBuffer, std::size_t nCount)
{
    // The bytes cross the pseudo-terminal asynchronously; give them a moment.
    for (int i = 0; i < 200; ++i) {
        if (std::size_t n = port.Read(pBuffer, nCount))
            return n;
        ::usleep(1000);
    }
    return 0;
}

TEST(SerialPortTest, OpensRawAndCarriesBytesBothWays)
{
    PseudoTerminal pty;
    CSerialPort port;
    port.OpenDevice(pty.Path(), 19200);
    ASSERT_TRUE(port.IsOpen());

    std::uint8_t buffer[16] = {};
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u) << "a read of an empty line returns at once";

    // Raw: no translation of CR, NL or the control characters the line discipline knows.
    const std::uint8_t sent[] = {0x4B, 0x76, 0x0D, 0x0A, 0x03, 0x11, 0x13, 0xFF};
    ASSERT_EQ(::write(pty.Master(), sent, sizeof sent), static_cast<ssize_t>(sizeof sent));
    std::size_t nGot = 0;
    while (nGot < sizeof sent) {
        std::size_t n = ReadSome(port, buffer + nGot, sizeof buffer - nGot);
        ASSERT_GT(n, 0u);
        nGot += n;
    }
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + nGot),
              std::vector<std::uint8_t>(std::begin(sent), std::end(sent)));

    EXPECT_EQ(port.Write(sent, sizeof sent), sizeof sent);
    std::uint8_t echoed[16] = {};
    ssize_t nEcho = 0;
    for (int i = 0; i < 200 && nEcho < static_cast<ssize_t>(sizeof sent); ++i) {
        ssize_t n = ::read(pty.Master(), echoed + nEcho, sizeof echoed - nEcho);
        if (n > 0)
            nEcho += n;
        else
            ::usleep(1000);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(echoed, echoed + nEcho),
              std::vector<std::uint8_t>(std::begin(sent), std::end(sent)));
}

TEST(SerialPortTest, OpenDiscardsWhatArrivedWhileThePortWasClosed)
{
    PseudoTerminal pty;
    const std::uint8_t stale[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(::write(pty.Master(), stale, sizeof stale), static_cast<ssize_t>(sizeof stale));
    ::usleep(20000);  // the bytes cross to the waiting line

    CSerialPort port;
    port.OpenDevice(pty.Path(), 19200);
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(ReadSome(port, buffer, sizeof buffer), 0u);

    const std::uint8_t fresh[] = {0x4B, 0x76};
    ASSERT_EQ(::write(pty.Master(), fresh, sizeof fresh), static_cast<ssize_t>(sizeof fresh));
    ASSERT_EQ(ReadSome(port, buffer, sizeof buffer), sizeof fresh) << "what comes after the open is kept";
    EXPECT_EQ(buffer[0], 0x4B);
}

TEST(SerialPortTest, ConfiguresTheLineAs19200EightNoneOne)
{
    PseudoTerminal pty;
    CSerialPort port;
    port.OpenDevice(pty.Path(), 19200);
    termios tio{};
    int fd = ::open(pty.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Root passes TIOCEXCL; otherwise read the settings through the master's view.
    if (fd >= 0) {
        ASSERT_EQ(::tcgetattr(fd, &tio), 0);
        ::close(fd);
    } else {
        ASSERT_EQ(::tcgetattr(pty.Master(), &tio), 0);
    }
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
}

TEST(SerialPortTest, ModemLinesOfAPseudoTerminalAreNoError)
{
    PseudoTerminal pty;
    CSerialPort port;
    port.OpenDevice(pty.Path(), 19200);
    CSerialConfig config;
    EXPECT_NO_THROW(port.GetConfig(config));
    config.m_bDtrOn = false;
    config.m_bRtsOn = false;
    EXPECT_NO_THROW(port.SetConfig(config));
    EXPECT_NO_THROW(port.SetNonBlockingReads());
}

TEST(SerialPortTest, SecondOpenOfAPortInUseFailsAsBusyAndAReopenAfterCloseWorks)
{
    PseudoTerminal pty;
    CSerialPort first;
    first.OpenDevice(pty.Path(), 19200);

    CSerialPort second;
    try {
        second.OpenDevice(pty.Path(), 19200);
        FAIL() << "the second open succeeded";
    } catch (const CSerialException& e) {
        EXPECT_EQ(e.GetError(), EBUSY);
        EXPECT_EQ(e.GetErrorMessage(), "Device or resource busy");
    }
    EXPECT_FALSE(second.IsOpen());

    first.Close();
    EXPECT_NO_THROW(second.OpenDevice(pty.Path(), 19200));
}

TEST(SerialPortTest, FailuresCarryTheSystemText)
{
    CSerialPort port;
    try {
        port.OpenDevice("/nonexistent/tty-for-korvane", 19200);
        FAIL();
    } catch (const CSerialException& e) {
        EXPECT_EQ(e.GetError(), ENOENT);
        EXPECT_EQ(e.GetErrorMessage(), "No such file or directory");
    }
    PseudoTerminal pty;
    EXPECT_THROW(port.OpenDevice(pty.Path(), 12345), CSerialException) << "no such line speed";
    std::uint8_t byte = 0;
    EXPECT_THROW(port.Read(&byte, 1), CSerialException) << "a closed port";
    EXPECT_NO_THROW(port.Close());
}

TEST(SerialPortTest, ReadAfterThePeerClosedItsEndThrows)
{
    PseudoTerminal pty;
    CSerialPort port;
    port.OpenDevice(pty.Path(), 19200);
    pty.CloseMaster();
    std::uint8_t buffer[8];
    EXPECT_THROW(port.Read(buffer, sizeof buffer), CSerialException);
}

}  // namespace
