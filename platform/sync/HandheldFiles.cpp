#include "platform/sync/HandheldFiles.h"

#include "platform/files/FilePlace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string Reason(const std::string& path, const char* what)
{
    return path + ": " + what;
}

std::string SystemReason(const std::string& path)
{
    return Reason(path, std::strerror(errno));
}

// Reads at most limit bytes into bytes; larger tells whether the file holds more.
bool ReadUpTo(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes, bool& larger,
              std::string& error)
{
    bytes.clear();
    larger = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = SystemReason(path);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        error = SystemReason(path);
    else if (!S_ISREG(info.st_mode)) {
        error = Reason(path, "not a regular file");
        ok = false;
    }
    std::uint8_t chunk[65536];
    while (ok && !larger) {
        // One byte past the limit tells a larger file, however its size was reported.
        const std::size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = SystemReason(path);
            ok = false;
        }
        if (got <= 0)
            break;
        const std::size_t room = limit - bytes.size();
        larger = std::size_t(got) > room;
        bytes.insert(bytes.end(), chunk, chunk + std::min(std::size_t(got), room));
    }
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}
} // namespace

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     std::string& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && std::uint64_t(info.st_size) > maxBytes) {
        bytes.clear();
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    bool larger = false;
    if (!ReadUpTo(path, maxBytes, bytes, larger, error))
        return false;
    if (larger) {
        bytes.clear();
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

bool ReadRegularFileStart(const std::string& path, std::size_t count, std::vector<std::uint8_t>& bytes,
                          std::string& error)
{
    bool larger = false;
    return ReadUpTo(path, count, bytes, larger, error);
}

bool ReplaceFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::string target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved)) {
            error = Reason(path, "a symbolic link that leads nowhere");
            return false;
        }
        target = resolved;
    }
    const mode_t mode = ::stat(target.c_str(), &info) == 0 ? mode_t(info.st_mode & 07777) : NewFileMode();
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Reason(target, (std::string("cannot create a file beside it: ") + std::strerror(errno)).c_str());
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok)
        error = SystemReason(temp);
    if (::close(fd) != 0 && ok) {
        error = SystemReason(temp);
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        error = SystemReason(target);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
