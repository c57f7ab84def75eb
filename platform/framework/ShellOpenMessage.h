#pragma once
// The message that a later start of the program hands to the running one: the files to open.
// A count, then each path as a length and its bytes, all counts big-endian 32-bit words. Only
// absolute paths travel: a relative one would be looked up in the running instance's folder,
// not the sender's. The message comes from outside the program, so the reader checks every
// count and length and takes nothing but a whole, well-formed message.
//
// Plain C++ so that it is tested and fuzzed without Qt.
#include <optional>
#include <string>
#include <vector>

class CShellOpenMessage {
public:
    static constexpr std::size_t kMaxFiles = 16;
    static constexpr std::size_t kMaxPathBytes = 4096;
    static constexpr std::size_t kMaxMessageBytes = 4 + kMaxFiles * (4 + kMaxPathBytes);

    // The first kMaxFiles paths; a path that is not absolute, empty, longer than kMaxPathBytes
    // or holds a NUL byte is left out.
    static std::string Encode(const std::vector<std::string>& paths);
    // The paths of a whole message; nothing for anything else (cut short, bytes after the last
    // path, too many or too long paths, a path that is not absolute or holds a NUL byte).
    static std::optional<std::vector<std::string>> Decode(const std::string& message);
    static bool IsSendablePath(const std::string& path);
};
