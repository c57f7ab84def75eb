#pragma once
// Makes the chunks of a long output on worker threads while the calling thread hands them on in
// order: a CSV export of a long capture is bound by number formatting, so its rows are formatted
// on several cores while the file is being written.
//
// make(worker, chunk, out) fills out (emptied before) with chunk number `chunk`; it runs on a
// worker thread, at most one call at a time for each worker number below `workers`, so a
// worker's own state needs no lock. take(out) runs on the calling thread with chunk 0, 1, 2, ...
// in turn; when it answers false no further chunk is taken and the call answers false. At most
// two chunks a worker are held at once, whatever the count.
//
// An exception thrown by make (running out of memory, say) stops the work and is thrown again on
// the calling thread. With no worker (or when no thread could be started) every chunk is made on
// the calling thread, one after the other, with worker number 0.
#include <cstddef>
#include <functional>
#include <vector>

using MakeChunk = std::function<void(unsigned worker, std::size_t chunk, std::vector<char>& out)>;
using TakeChunk = std::function<bool(const std::vector<char>& out)>;

bool MakeChunksInOrder(std::size_t chunks, unsigned workers, const MakeChunk& make, const TakeChunk& take);
