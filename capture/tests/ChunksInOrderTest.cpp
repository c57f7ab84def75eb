#include "capture/ChunksInOrder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>

namespace {
// Chunk n is the text of n; early chunks take longest, so later ones are often made first.
void MakeSlowlyAtFirst(unsigned, std::size_t chunk, std::vector<char>& out)
{
    if (chunk < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(4 - static_cast<int>(chunk)));
    const std::string text = std::to_string(chunk) + ";";
    out.insert(out.end(), text.begin(), text.end());
}

std::string Expected(std::size_t chunks)
{
    std::string text;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk)
        text += std::to_string(chunk) + ";";
    return text;
}
} // namespace

TEST(ChunksInOrder, EveryChunkIsTakenOnceInOrderWhateverTheWorkers)
{
    for (unsigned workers : {0u, 1u, 3u, 8u}) {
        for (std::size_t chunks : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{57}}) {
            std::string taken;
            const bool ok = MakeChunksInOrder(chunks, workers, MakeSlowlyAtFirst, [&](const std::vector<char>& out) {
                taken.append(out.begin(), out.end());
                return true;
            });
            EXPECT_TRUE(ok) << workers << " workers, " << chunks << " chunks";
            EXPECT_EQ(taken, Expected(chunks)) << workers << " workers, " << chunks << " chunks";
        }
    }
}

TEST(ChunksInOrder, AWorkerNumberIsNeverInTwoCallsAtOnce)
{
    constexpr unsigned kWorkers = 4;
    std::atomic<int> busy[kWorkers] = {};
    std::atomic<bool> overlapped = false;
    std::atomic<bool> outOfRange = false;
    MakeChunksInOrder(
        200, kWorkers,
        [&](unsigned worker, std::size_t, std::vector<char>&) {
            if (worker >= kWorkers) {
                outOfRange = true;
                return;
            }
            if (busy[worker]++ != 0)
                overlapped = true;
            std::this_thread::yield();
            --busy[worker];
        },
        [](const std::vector<char>&) { return true; });
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(outOfRange);
}

TEST(ChunksInOrder, ATakeThatFailsStopsTheWork)
{
    for (unsigned workers : {0u, 3u}) {
        std::atomic<std::size_t> made = 0;
        std::size_t takes = 0;
        const bool ok = MakeChunksInOrder(
            1000, workers,
            [&](unsigned, std::size_t, std::vector<char>& out) {
                ++made;
                out.push_back('x');
            },
            [&](const std::vector<char>&) { return ++takes < 5; });
        EXPECT_FALSE(ok) << workers;
        EXPECT_EQ(takes, 5u) << workers;
        // Only the chunks that fit the slots beyond the failed one were made ahead.
        EXPECT_LE(made.load(), 5u + 2 * workers) << workers;
    }
}

TEST(ChunksInOrder, AnExceptionWhileMakingReachesTheCaller)
{
    for (unsigned workers : {0u, 1u, 4u}) {
        std::size_t takes = 0;
        EXPECT_THROW(MakeChunksInOrder(
                         100, workers,
                         [](unsigned, std::size_t chunk, std::vector<char>& out) {
                             if (chunk == 7)
                                 throw std::bad_alloc();
                             out.push_back('x');
                         },
                         [&](const std::vector<char>&) {
                             ++takes;
                             return true;
                         }),
                     std::bad_alloc)
            << workers;
        EXPECT_LE(takes, 7u) << workers;
    }
}
