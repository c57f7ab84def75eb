#include "platform/framework/ShellOpenMessage.h"

#include <cstdint>

namespace {

void AppendWord(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool ReadWord(const std::string& in, std::size_t& pos, std::uint32_t& value)
{
    if (in.size() - pos < 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(in[pos + static_cast<std::size_t>(i)]);
    pos += 4;
    return true;
}

} // namespace

bool CShellOpenMessage::IsSendablePath(const std::string& path)
{
    return !path.empty() && path.size() <= kMaxPathBytes && path.front() == '/'
           && path.find('\0') == std::string::npos;
}

std::string CShellOpenMessage::Encode(const std::vector<std::string>& paths)
{
    std::vector<const std::string*> sendable;
    for (const std::string& path : paths)
        if (sendable.size() < kMaxFiles && IsSendablePath(path))
            sendable.push_back(&path);
    std::string out;
    AppendWord(out, static_cast<std::uint32_t>(sendable.size()));
    for (const std::string* path : sendable) {
        AppendWord(out, static_cast<std::uint32_t>(path->size()));
        out += *path;
    }
    return out;
}

std::optional<std::vector<std::string>> CShellOpenMessage::Decode(const std::string& message)
{
    if (message.size() > kMaxMessageBytes)
        return std::nullopt;
    std::size_t pos = 0;
    std::uint32_t count = 0;
    if (!ReadWord(message, pos, count) || count > kMaxFiles)
        return std::nullopt;
    std::vector<std::string> paths;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!ReadWord(message, pos, length) || length > kMaxPathBytes || message.size() - pos < length)
            return std::nullopt;
        std::string path = message.substr(pos, length);
        if (!IsSendablePath(path))
            return std::nullopt;
        paths.push_back(std::move(path));
        pos += length;
    }
    if (pos != message.size())
        return std::nullopt;
    return paths;
}
