#include "capture/ChunksInOrder.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

bool MakeOneAfterTheOther(std::size_t chunks, const MakeChunk& make, const TakeChunk& take)
{
    std::vector<char> out;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        out.clear();
        make(0, chunk, out);
        if (!take(out))
            return false;
    }
    return true;
}

// Chunk c is made into slot c % slots: a worker claims the next chunk only once the chunk that
// last used its slot has been taken.
class CChunkPipeline {
public:
    CChunkPipeline(std::size_t chunks, unsigned workers, const MakeChunk& make)
        : m_nChunks(chunks), m_make(make), m_aSlots(2 * static_cast<std::size_t>(workers))
    {
    }

    ~CChunkPipeline() { Stop(); }

    // The number of workers that could be started.
    unsigned Start(unsigned workers)
    {
        for (unsigned w = 0; w < workers; ++w) {
            try {
                m_aThreads.emplace_back([this, w] { Work(w); });
            } catch (const std::system_error&) {
                break;
            }
        }
        return static_cast<unsigned>(m_aThreads.size());
    }

    bool TakeAll(const TakeChunk& take)
    {
        bool ok = true;
        for (std::size_t chunk = 0; ok && chunk < m_nChunks; ++chunk) {
            SSlot& slot = m_aSlots[chunk % m_aSlots.size()];
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return slot.ready || m_bStop; });
                if (!slot.ready)
                    break;  // a worker failed
            }
            ok = take(slot.bytes);
            std::lock_guard lock(m_mutex);
            slot.ready = false;
            m_nTaken = chunk + 1;
            m_changed.notify_all();
        }
        Stop();
        if (m_error)
            std::rethrow_exception(m_error);
        return ok && m_nTaken == m_nChunks;
    }

private:
    struct SSlot {
        std::vector<char> bytes;
        bool ready = false;
    };

    void Work(unsigned worker)
    {
        for (;;) {
            std::size_t chunk = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_bStop || m_nNext >= m_nChunks || m_nNext < m_nTaken + m_aSlots.size(); });
                if (m_bStop || m_nNext >= m_nChunks)
                    return;
                chunk = m_nNext++;
            }
            SSlot& slot = m_aSlots[chunk % m_aSlots.size()];
            try {
                slot.bytes.clear();
                m_make(worker, chunk, slot.bytes);
            } catch (...) {
                std::lock_guard lock(m_mutex);
                if (!m_error)
                    m_error = std::current_exception();
                m_bStop = true;
                m_changed.notify_all();
                return;
            }
            std::lock_guard lock(m_mutex);
            slot.ready = true;
            m_changed.notify_all();
        }
    }

    void Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bStop = true;
            m_changed.notify_all();
        }
        for (std::thread& thread : m_aThreads)
            thread.join();
        m_aThreads.clear();
    }

    const std::size_t m_nChunks;
    const MakeChunk& m_make;
    std::vector<SSlot> m_aSlots;
    std::vector<std::thread> m_aThreads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_nNext = 0;   // the next chunk to make
    std::size_t m_nTaken = 0;  // chunks handed on so far
    bool m_bStop = false;
    std::exception_ptr m_error;
};

} // namespace

bool MakeChunksInOrder(std::size_t chunks, unsigned workers, const MakeChunk& make, const TakeChunk& take)
{
    if (workers == 0 || chunks < 2)
        return MakeOneAfterTheOther(chunks, make, take);
    CChunkPipeline pipeline(chunks, workers, make);
    if (pipeline.Start(workers) == 0)
        return MakeOneAfterTheOther(chunks, make, take);
    return pipeline.TakeAll(take);
}
