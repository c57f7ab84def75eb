#include "platform/serial/SerialPort.h"

#include "platform/serial/ComPortDevice.h"
#include "platform/serial/SerialException.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t SpeedFor(int nBaudRate)
{
    switch (nBaudRate) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// A pseudo-terminal has no modem lines; the driver says so with one of these.
bool IsNoModemLines(int nError)
{
    return nError == EINVAL || nError == ENOTTY || nError == ENOTSUP;
}

void SetRawLine(int fd, speed_t speed)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        throw CSerialException(errno);
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        throw CSerialException(errno);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        throw CSerialException(errno);
}

}  // namespace

CSerialPort::~CSerialPort()
{
    Close();
}

void CSerialPort::Open(int nPort, int nBaudRate)
{
    OpenDevice(GetComPortDevice(nPort), nBaudRate);
}

void CSerialPort::OpenDevice(const std::string& strPath, int nBaudRate)
{
    Close();
    const speed_t speed = SpeedFor(nBaudRate);
    if (speed == B0)
        throw CSerialException(EINVAL);

    const int fd = ::open(strPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw CSerialException(errno);
    // flock guards against every other opener, root included; TIOCEXCL against those that do not
    // take the lock. A port someone holds reads as busy.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int nError = (errno == EWOULDBLOCK) ? EBUSY : errno;
        ::close(fd);
        throw CSerialException(nError);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const int nError = errno;
        ::close(fd);
        throw CSerialException(nError);
    }
    m_fd = fd;
    try {
        SetRawLine(fd, speed);
        // A port starts empty: what arrived while no one had it open is old news (a live
        // capture would show it as its first seconds).
        if (::tcflush(fd, TCIFLUSH) != 0)
            throw CSerialException(errno);
    } catch (const CSerialException&) {
        Close();
        throw;
    }
}

void CSerialPort::RequireOpen() const
{
    if (m_fd < 0)
        throw CSerialException(EBADF);
}

void CSerialPort::GetConfig(CSerialConfig& config)
{
    RequireOpen();
    int nLines = 0;
    if (::ioctl(m_fd, TIOCMGET, &nLines) != 0) {
        if (!IsNoModemLines(errno))
            throw CSerialException(errno);
        nLines = 0;
    }
    config.m_bDtrOn = (nLines & TIOCM_DTR) != 0;
    config.m_bRtsOn = (nLines & TIOCM_RTS) != 0;
}

void CSerialPort::SetConfig(const CSerialConfig& config)
{
    RequireOpen();
    int nOn = (config.m_bDtrOn ? TIOCM_DTR : 0) | (config.m_bRtsOn ? TIOCM_RTS : 0);
    int nOff = (TIOCM_DTR | TIOCM_RTS) & ~nOn;
    if (nOn && ::ioctl(m_fd, TIOCMBIS, &nOn) != 0 && !IsNoModemLines(errno))
        throw CSerialException(errno);
    if (nOff && ::ioctl(m_fd, TIOCMBIC, &nOff) != 0 && !IsNoModemLines(errno))
        throw CSerialException(errno);
}

void CSerialPort::SetNonBlockingReads()
{
    RequireOpen();
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        throw CSerialException(errno);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        throw CSerialException(errno);
}

std::size_t CSerialPort::Read(void* pBuffer, std::size_t nCount)
{
    RequireOpen();
    for (;;) {
        const ssize_t n = ::read(m_fd, pBuffer, nCount);
        if (n > 0)
            return static_cast<std::size_t>(n);
        if (n == 0) {
            // With VMIN 0 an empty line and a hung-up one both read 0 bytes; only the hung-up
            // one polls as such (a pseudo-terminal whose other end closed).
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)))
                throw CSerialException(EIO);
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        throw CSerialException(errno);
    }
}

std::size_t CSerialPort::Write(const void* pBuffer, std::size_t nCount)
{
    RequireOpen();
    // The line drains at its byte rate; a write waits for room, but not forever.
    constexpr int kDrainTimeoutMs = 2000;
    const auto* pBytes = static_cast<const unsigned char*>(pBuffer);
    std::size_t nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::write(m_fd, pBytes + nDone, nCount - nDone);
        if (n > 0) {
            nDone += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw CSerialException(errno);
        pollfd pfd{m_fd, POLLOUT, 0};
        const int nReady = ::poll(&pfd, 1, kDrainTimeoutMs);
        if (nReady == 0)
            throw CSerialException(ETIMEDOUT);
        if (nReady < 0 && errno != EINTR)
            throw CSerialException(errno);
    }
    return nDone;
}

void CSerialPort::Close()
{
    if (m_fd < 0)
        return;
    // A pseudo-terminal keeps the exclusive mark after its last close; clear it so the next
    // opener, root or not, gets in.
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}
