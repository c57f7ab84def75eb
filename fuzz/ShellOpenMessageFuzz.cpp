// Arbitrary bytes as the message a later start hands to the running program: only a whole,
// well-formed message of absolute paths is taken, and what is taken encodes back to exactly the
// bytes that came.
#include "platform/framework/ShellOpenMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string message(reinterpret_cast<const char*>(pData), nSize);
    const auto paths = CShellOpenMessage::Decode(message);
    if (!paths)
        return 0;
    if (paths->size() > CShellOpenMessage::kMaxFiles)
        std::abort();
    for (const std::string& path : *paths)
        if (!CShellOpenMessage::IsSendablePath(path))
            std::abort();
    if (CShellOpenMessage::Encode(*paths) != message)
        std::abort();
    return 0;
}
