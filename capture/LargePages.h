#pragma once
// Advice that a large array about to be filled be kept in the system's large pages: it is then
// cleared with far fewer page faults and read with far fewer address-translation misses. Only
// advice: nothing depends on it being taken.
#include <cstddef>

void AdviseLargePages(void* data, std::size_t size);
