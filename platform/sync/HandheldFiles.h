#pragma once
// Files that reach the HotSync side from outside: the handheld's databases and the files queued
// for installation. They are opened without blocking and read only when they are regular files,
// so a FIFO or a device put in their place can neither hang a HotSync nor feed it endless bytes;
// and a file is replaced only through a temporary file of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a whole regular file. False, with the reason in error, when the file cannot be opened, is
// not a regular file, cannot be read or holds more than maxBytes.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     std::string& error);
// Reads the first count bytes of a regular file (all of it when it is shorter).
bool ReadRegularFileStart(const std::string& path, std::size_t count, std::vector<std::uint8_t>& bytes,
                          std::string& error);

// Gives path new contents: the bytes go to a temporary file made with mkstemp beside the file
// (so no link planted at a known name can turn the write elsewhere), are flushed and fsynced, and
// the temporary file is renamed over the file. The file keeps its mode (a new one gets 0666 less
// the umask). When path is a symbolic link, the link stays and the file it leads to is replaced.
bool ReplaceFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);
