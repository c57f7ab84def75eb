#include "platform/files/SafeFileWriter.h"

#include "platform/files/FilePlace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kBufferSize = 1 << 16;

} // namespace

CSafeFileWriter::~CSafeFileWriter()
{
    Abandon();
}

bool CSafeFileWriter::Open(const std::string& targetPath)
{
    Abandon();
    m_bFailed = false;
    m_strError.clear();
    m_strTarget = targetPath;
    std::string pattern = targetPath + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_nFd = ::mkstemp(name.data());
    if (m_nFd < 0)
        return Fail("cannot create a file beside " + targetPath);
    m_strTemp = name.data();
    // mkstemp makes the file private; a saved file gets the usual permissions, or the old file's.
    struct stat old {};
    ::fchmod(m_nFd, ::stat(targetPath.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode());
    m_aBuffer.reserve(kBufferSize);
    return true;
}

bool CSafeFileWriter::Write(const void* data, std::size_t size)
{
    if (m_bFailed || m_nFd < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    if (m_aBuffer.size() + size > kBufferSize && !Flush())
        return false;
    if (size >= kBufferSize) {
        while (size > 0) {
            const ssize_t written = ::write(m_nFd, bytes, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return Fail("write failed");
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }
    m_aBuffer.insert(m_aBuffer.end(), bytes, bytes + size);
    return true;
}

bool CSafeFileWriter::Flush()
{
    std::size_t done = 0;
    while (done < m_aBuffer.size()) {
        const ssize_t written = ::write(m_nFd, m_aBuffer.data() + done, m_aBuffer.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail("write failed");
        done += static_cast<std::size_t>(written);
    }
    m_aBuffer.clear();
    return true;
}

bool CSafeFileWriter::Commit()
{
    if (m_nFd < 0)
        return m_bFailed ? false : Fail("no file open");
    if (m_bFailed || !Flush())
        return false;
    if (::fsync(m_nFd) != 0)
        return Fail("fsync failed");
    const int fd = m_nFd;
    m_nFd = -1;
    if (::close(fd) != 0)
        return Fail("close failed");
    if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        return Fail("cannot replace " + m_strTarget);
    m_strTemp.clear();
    const int dir = ::open(FolderOf(m_strTarget).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void CSafeFileWriter::Abandon()
{
    if (m_nFd >= 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
    if (!m_strTemp.empty()) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
    m_aBuffer.clear();
}

bool CSafeFileWriter::Fail(const std::string& what)
{
    const int code = errno;
    m_bFailed = true;
    m_strError = what;
    if (code != 0) {
        m_strError += ": ";
        m_strError += std::strerror(code);
    }
    Abandon();
    return false;
}

