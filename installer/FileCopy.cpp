#include "installer/FileCopy.h"

#include "platform/files/SafeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kBufferSize = 8192;
constexpr std::size_t kChunkSize = 4096;

class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Reads exactly nSize bytes unless the file ends or fails first.
bool ReadWhole(int fd, char* pBuffer, std::size_t nSize)
{
    std::size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t got = ::read(fd, pBuffer + nDone, nSize - nDone);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        nDone += static_cast<std::size_t>(got);
    }
    return true;
}

mode_t CopyMode(mode_t sourceMode)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ((sourceMode & 0111) != 0 ? 0777 : 0666) & ~mask;
}

bool Fail(std::string& strError, const char* pText)
{
    strError = pText;
    return false;
}
} // namespace

bool CopyInstallFile(const std::string& strSource, const std::string& strDestination, std::string& strError)
{
    strError.clear();
    if (strSource == strDestination)
        return true;

    // O_NONBLOCK: a named pipe in the distribution folder would otherwise hold the open for ever.
    const CFileDescriptor source(::open(strSource.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (source.Get() < 0 || ::fstat(source.Get(), &info) != 0)
        return Fail(strError, "open read error");
    if (!S_ISREG(info.st_mode))
        return Fail(strError, "not a regular file");
    CSafeFileWriter destination;
    if (!destination.Open(strDestination))
        return Fail(strError, "open write error");
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
    if (!buffer)
        return Fail(strError, "out of memory");

    for (auto nLeft = static_cast<std::size_t>(info.st_size); nLeft > 0;) {
        const std::size_t nChunk = std::min(nLeft, kChunkSize);
        if (!ReadWhole(source.Get(), buffer.get(), nChunk))
            return Fail(strError, "read error");
        if (!destination.Write(buffer.get(), nChunk))
            return Fail(strError, "write error");
        nLeft -= nChunk;
    }
    if (!destination.Commit())
        return Fail(strError, "write error");
    ::chmod(strDestination.c_str(), CopyMode(info.st_mode));
    return true;
}
