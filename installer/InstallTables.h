#pragma once
// What the installer puts where. Paths inside the install folder use "/" and are appended to the
// install folder, which always ends with "/".
#include <cstddef>
#include <string_view>

// Subfolders of the install folder, made in this order.
inline constexpr std::string_view kInstallSubfolders[] = {"Win32", "Palm", "Conduit", "Firmware", "Docs", "Sample Data Files"};

// Files copied from the distribution folder (the current folder), in this order. The desktop
// program and the conduit need only the system's packages besides what is copied here: the
// conduit and the HotSync host share the Sync Manager and HotSync log library, which sits beside
// both of them in the Conduit folder, where their run paths ($ORIGIN) find it.
struct CInstallFile {
    std::string_view strName;
    std::string_view strSubfolder;
};
inline constexpr CInstallFile kInstallFiles[] = {
    {"KorvaneW", "Win32"},
    {"KorvanePalm.prc", "Palm"},
    {"libKorvaneCn.so", "Conduit"},
    {"libkorvane_sync.so", "Conduit"},
    {"hotsync", "Conduit"},
    {"manual.pdf", "Docs"},
    {"Sample1.kcd", "Sample Data Files"},
};

// The file whose presence marks the distribution folder: the installer itself.
inline constexpr const char* kDistributionMarker = "setup";

// Targets of the links, inside the install folder. The manual's links name the very file that
// is copied: names are case-sensitive here.
inline constexpr const char* kProgramTarget = "Win32/KorvaneW";
inline constexpr const char* kManualTarget = "Docs/manual.pdf";
inline constexpr const char* kHandheldTarget = "Palm/KorvanePalm.prc";
inline constexpr const char* kConduitTarget = "Conduit/libKorvaneCn.so";
inline constexpr const char* kHotSyncTarget = "Conduit/hotsync";
inline constexpr const char* kHandheldFileName = "KorvanePalm.prc";

// Link files and their descriptions.
inline constexpr const char* kProgramLinkName = "Korvane Win.desktop";
inline constexpr const char* kManualLinkName = "Korvane Manual.desktop";
inline constexpr const char* kHandheldLinkName = "Korvane Palm Software.desktop";
inline constexpr const char* kProgramDescription = "Korvane Windows Software";
inline constexpr const char* kManualDescription = "Korvane Install/User's Manual";
inline constexpr const char* kHandheldDescription = "Korvane Palm Software";
inline constexpr const char* kStartMenuFolder = "Korvane";

// The conduit's registration.
inline constexpr const char* kConduitCreator = "Kvne";
inline constexpr const char* kConduitName = "Korvane Palm";
inline constexpr int kConduitType = 1;
inline constexpr int kConduitPriority = 2;

// The default install folder, below the home folder.
inline constexpr const char* kDefaultInstallFolder = "Korvane";

// The longest path the installer makes below the install folder, so that an install folder of
// at most kMaxInstallFolder characters leaves room for every path made from it.
constexpr std::size_t LongestInstallSuffix()
{
    std::size_t nLongest = 0;
    for (const CInstallFile& file : kInstallFiles) {
        const std::size_t nLength = file.strSubfolder.size() + 1 + file.strName.size();
        nLongest = nLength > nLongest ? nLength : nLongest;
    }
    return nLongest;
}
