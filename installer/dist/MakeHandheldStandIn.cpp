// Writes the stand-in for the handheld application that the distribution carries: the handheld
// application itself is not part of this suite, so this is a well-formed Palm resource database
// (type "appl", creator "Kvne") holding only its name and version resources. It lets the
// installer and a HotSync be tried end to end.
#include "platform/files/SafeFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kResourceEntrySize = 10;
constexpr std::uint32_t kFixedPalmTime = 0xBB2F0E00; // a fixed date (seconds since 1904), so builds agree

void PutU16(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}

void PutU32(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    PutU16(bytes, value >> 16);
    PutU16(bytes, value & 0xFFFF);
}

void PutText(std::vector<unsigned char>& bytes, const std::string& text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_handheld_standin OUTPUT.prc\n");
        return 2;
    }
    struct Resource {
        const char* pType;
        std::uint16_t wId;
        std::string strData;
    };
    const Resource aResources[] = {
        {"tAIN", 1000, std::string("Korvane Palm") + '\0'},
        {"tver", 1000, std::string("1.0 stand-in") + '\0'},
    };
    const std::size_t nCount = sizeof aResources / sizeof aResources[0];

    std::vector<unsigned char> bytes;
    PutText(bytes, "Korvane Palm", 32);
    PutU16(bytes, 0x0001);          // attributes: resource database
    PutU16(bytes, 1);               // version
    PutU32(bytes, kFixedPalmTime);  // created
    PutU32(bytes, kFixedPalmTime);  // modified
    PutU32(bytes, 0);               // backed up
    PutU32(bytes, 0);               // modification number
    PutU32(bytes, 0);               // application info
    PutU32(bytes, 0);               // sort info
    PutText(bytes, "appl", 4);
    PutText(bytes, "Kvne", 4);
    PutU32(bytes, 0);               // unique id seed
    PutU32(bytes, 0);               // next record list
    PutU16(bytes, static_cast<std::uint32_t>(nCount));
    std::uint32_t offset = static_cast<std::uint32_t>(kHeaderSize + nCount * kResourceEntrySize + 2);
    for (const Resource& resource : aResources) {
        PutText(bytes, resource.pType, 4);
        PutU16(bytes, resource.wId);
        PutU32(bytes, offset);
        offset += static_cast<std::uint32_t>(resource.strData.size());
    }
    PutU16(bytes, 0); // the customary two bytes of padding before the data
    for (const Resource& resource : aResources)
        bytes.insert(bytes.end(), resource.strData.begin(), resource.strData.end());

    CSafeFileWriter writer;
    if (!writer.Open(argv[1]) || !writer.Write(bytes.data(), bytes.size()) || !writer.Commit()) {
        std::fprintf(stderr, "make_handheld_standin: %s\n", writer.Error().c_str());
        return 1;
    }
    return 0;
}
