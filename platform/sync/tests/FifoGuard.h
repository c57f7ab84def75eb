#pragma once
// For tests that put a FIFO where a file is expected: runs the code under test on a thread and,
// should it block in open() on the FIFO, opens the other end so that it comes back. The test
// then fails instead of hanging until ctest's timeout.
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline bool MakeFifo(const std::string& strPath)
{
    return ::mkfifo(strPath.c_str(), 0600) == 0;
}

// True when work finished on its own; false when it blocked on the FIFO at strFifo.
inline bool FinishesWithoutBlocking(const std::string& strFifo, const std::function<void()>& work)
{
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
        done.get();
        return true;
    }
    // Opening both ends releases a reader or a writer that waits for its peer.
    const int nReader = ::open(strFifo.c_str(), O_RDONLY | O_NONBLOCK);
    const int nWriter = ::open(strFifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (nWriter >= 0)
        ::close(nWriter);
    done.wait();
    if (nReader >= 0)
        ::close(nReader);
    return false;
}
