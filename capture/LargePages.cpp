#include "capture/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseLargePages(void* data, std::size_t size)
{
    // Only the whole large pages inside the array: the advice must not reach its neighbours.
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
