#include "platform/shell/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

EReadResult ReadRegularFile(const std::string& strPath, std::size_t nMaxSize, std::string& strText)
{
    strText.clear();
    // O_NONBLOCK: opening a named pipe without a writer would otherwise wait for one for ever.
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? EReadResult::Missing : EReadResult::Refused;
    struct stat info {};
    bool bRead = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= nMaxSize;
    char aChunk[4096];
    while (bRead) {
        const ssize_t got = ::read(fd, aChunk, sizeof aChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            bRead = got == 0;
            break;
        }
        strText.append(aChunk, static_cast<std::size_t>(got));
        bRead = strText.size() <= nMaxSize; // the file grew while read
    }
    ::close(fd);
    if (!bRead)
        strText.clear();
    return bRead ? EReadResult::Read : EReadResult::Refused;
}
