// The handheld side of the installed-suite check (scripts/installed-suite.sh):
//   handheld_captures write DIR   writes capture databases as the handheld application keeps them
//   handheld_captures check DIR   checks that a HotSync turned each into a captured-data file,
//                                 with its backup, holding every sample
// It links only the capture library, so it runs with the build's library folder out of reach.
#include "capture/CaptureStream.h"
#include "platform/sync/tests/PdbTestWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
struct CHandheldCapture {
    const char* pName;
    int nSamples;
};
const CHandheldCapture kCaptures[] = {{"Run1", 50}, {"Track day 2", 25}};

void Be16(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    bytes.push_back(std::uint8_t(value >> 8));
    bytes.push_back(std::uint8_t(value));
}

// The first record: start time, version, firmware, serial number, parameters and both maps.
std::vector<std::uint8_t> HeaderRecord()
{
    std::vector<std::uint8_t> bytes;
    const std::uint32_t dwStart = 2082844800u + 1700000000u; // seconds since 1904
    Be16(bytes, dwStart >> 16);
    Be16(bytes, dwStart & 0xFFFF);
    Be16(bytes, 0);
    Be16(bytes, 7);
    Be16(bytes, 10002);
    Be16(bytes, 4242);
    for (int i = 0; i < 26 + 117 + 117; ++i)
        Be16(bytes, std::uint32_t(i % 40));
    return bytes;
}

// One sample: a head-unit data packet of 32 words that begins with the signature.
std::vector<std::uint8_t> SampleRecord(int nIndex)
{
    std::vector<std::uint8_t> bytes;
    Be16(bytes, 0x4B76);
    Be16(bytes, 3);
    for (int k = 2; k < 32; ++k)
        Be16(bytes, std::uint32_t(nIndex * 31 + k * 7) & 0x3FF);
    return bytes;
}

int Write(const std::string& strFolder)
{
    std::filesystem::create_directories(strFolder);
    for (const CHandheldCapture& capture : kCaptures) {
        TestPdbWriter db;
        db.name = capture.pName;
        db.Add(HeaderRecord());
        for (int i = 0; i < capture.nSamples; ++i)
            db.Add(SampleRecord(i));
        db.Save(strFolder + "/" + capture.pName + ".pdb");
    }
    return 0;
}

int Check(const std::string& strFolder)
{
    int nFailures = 0;
    for (const CHandheldCapture& capture : kCaptures) {
        for (const char* pExtension : {".kcd", ".BAK"}) {
            const std::string strPath = strFolder + "/" + capture.pName + pExtension;
            std::uint32_t nFormat = 0;
            std::vector<CDataPoint> aPoints;
            CNotesArray notes;
            CMainUnit mainUnit;
            std::string strError;
            if (!LoadCaptureFile(strPath, nFormat, aPoints, notes, mainUnit, strError)) {
                std::fprintf(stderr, "%s: %s\n", strPath.c_str(), strError.c_str());
                ++nFailures;
            } else if (aPoints.size() != std::size_t(capture.nSamples)) {
                std::fprintf(stderr, "%s: %zu samples, not %d\n", strPath.c_str(), aPoints.size(), capture.nSamples);
                ++nFailures;
            } else {
                std::printf("%s: %zu samples\n", strPath.c_str(), aPoints.size());
            }
        }
    }
    return nFailures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string strCommand = argc == 3 ? argv[1] : "";
    if (strCommand == "write")
        return Write(argv[2]);
    if (strCommand == "check")
        return Check(argv[2]);
    std::fprintf(stderr, "usage: handheld_captures write|check FOLDER\n");
    return 2;
}
