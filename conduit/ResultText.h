#pragma once
// What a result code of a HotSync means, in words for the HotSync log.
#include <cstdint>
#include <string>

// The meaning of a conduit or Sync Manager code ("the database is damaged"); a general text for a
// code without one of its own.
std::string DescribeResult(std::int32_t code);
