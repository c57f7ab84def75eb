// The HotSync registry files on arbitrary bytes: whatever a file holds, a rewrite keeps every
// record's fields and every other line byte for byte, and a second rewrite changes nothing. The
// same bytes, cut into fields, must read back as the fields that were written.
#include "platform/palm/ConduitManager.h"
#include "platform/palm/HotSyncActions.h"
#include "platform/palm/InstallAide.h"
#include "platform/palm/RegistryFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path& TheFolder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "korvane-registry-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { fs::remove_all(TheFolder()); });
        return fs::path(pattern);
    }();
    return folder;
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "registry fuzz: %s\n", what);
        std::abort();
    }
}

void RewriteKeepsEverything(const std::string& text, std::size_t minFields)
{
    const std::string path = (TheFolder() / "registry").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    CRegistryFile first;
    Require(first.Read(path, minFields), "a registry file under the size limit does not read");
    Require(first.Write(path), "a registry file does not write");
    const std::string written = Read(path);
    CRegistryFile second;
    Require(second.Read(path, minFields), "a rewritten registry file does not read");
    Require(second.Lines().size() == first.Lines().size(), "a rewrite changed the number of lines");
    for (std::size_t i = 0; i < first.Lines().size(); ++i) {
        const CRegistryLine& a = first.Lines()[i];
        const CRegistryLine& b = second.Lines()[i];
        Require(a.bRecord == b.bRecord, "a rewrite turned a record into a comment or back");
        Require(a.bRecord ? a.aFields == b.aFields : a.strRaw == b.strRaw, "a rewrite changed a line");
    }
    Require(second.Write(path) && Read(path) == written, "a second rewrite changed the file");

    // The readers of the three registries over the same bytes: no crash, whatever they find.
    const std::string folder = (TheFolder() / "hotsync").string();
    fs::create_directories(folder);
    for (const char* name : {"users", "install-queue", "conduits", "conduit-actions"})
        std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc) << text;
    CInstallAide aide(folder);
    std::string user;
    aide.GetUserName(0, user);
    aide.ReadQueue();
    CConduitManager(folder).Find("Kvne");
    CHotSyncActions(folder).Find(user.empty() ? "User" : user, "Kvne");
}

void FieldsRoundTrip(const std::string& text)
{
    // A 0x01 byte ends a field, a 0x02 byte a record.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    for (const char c : text) {
        if (c == '\x01')
            records.back().emplace_back();
        else if (c == '\x02')
            records.emplace_back(1);
        else
            records.back().back() += c;
    }
    CRegistryFile file;
    for (const auto& fields : records)
        file.AddRecord(fields);
    const std::string path = (TheFolder() / "fields").string();
    Require(file.Write(path), "fields do not write");
    CRegistryFile read;
    Require(read.Read(path, 1), "written fields do not read");
    Require(read.Lines().size() == records.size(), "records were lost or gained");
    for (std::size_t i = 0; i < records.size(); ++i)
        Require(read.Lines()[i].bRecord && read.Lines()[i].aFields == records[i], "fields did not read back as written");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 0x80)
        FieldsRoundTrip(text);
    else
        RewriteKeepsEverything(text, 1 + data[0] % 5);
    return 0;
}
