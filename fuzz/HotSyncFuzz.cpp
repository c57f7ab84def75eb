// A whole HotSync, the conduit's default action, over one fuzzed .pdb in a handheld folder. Every
// file the conduit writes must read back in the capture reader, its backup must equal it, and
// nothing may land outside the user's folder (nor stay behind as a temporary file).
#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"
#include "conduit/ConduitEntry.h"
#include "platform/sync/HotSyncLog.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncProperties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct Folders {
    fs::path outer;    // holds root alone
    fs::path root;     // holds handheld and desktop alone
    fs::path handheld; // the handheld: db.pdb and nothing else
    fs::path user;     // the user's desktop folder: captures and backups
};

const Folders& TheFolders()
{
    static const Folders folders = [] {
        std::string pattern = (fs::temp_directory_path() / "korvane-hotsync-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Folders f;
        f.outer = pattern;
        f.root = f.outer / "root";
        f.handheld = f.root / "handheld";
        f.user = f.root / "desktop" / "User";
        fs::create_directories(f.handheld);
        fs::create_directories(f.user);
        std::atexit([] { fs::remove_all(TheFolders().outer); });
        return f;
    }();
    return folders;
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<char> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "hotsync fuzz: %s\n", what);
        std::abort();
    }
}

void IgnoreProgress(const char*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Folders& f = TheFolders();
    fs::remove_all(f.user);
    fs::create_directories(f.user);
    {
        std::ofstream out(f.handheld / "db.pdb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    SyncProperties properties;
    properties.syncType = SyncType::kHandheldOverwritesDesktop;
    std::strncpy(properties.desktopFolder, f.user.c_str(), sizeof properties.desktopFolder - 1);
    SyncSetHandheldFolder(f.handheld.string());
    LogReset();
    ConduitOpen(&IgnoreProgress, properties);
    SyncEndSession();
    SyncSetHandheldFolder({});
    LogReset();

    Require(Names(f.outer) == std::set<std::string>{"root"}, "something was written beside the HotSync root");
    Require(Names(f.root) == (std::set<std::string>{"handheld", "desktop"}), "something was written into the root");
    Require(Names(f.root / "desktop") == std::set<std::string>{"User"}, "something was written beside the user's folder");
    Require(Names(f.handheld) == std::set<std::string>{"db.pdb"}, "the handheld folder holds a stray file");
    for (const auto& entry : fs::directory_iterator(f.user)) {
        const fs::path& path = entry.path();
        Require(entry.is_regular_file(), "the user's folder holds something other than files");
        // By the name's end: a database without a name gives ".kcd", which has no extension.
        const std::string name = path.filename().string();
        const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
        Require(ext == ".kcd" || ext == ".BAK", "the user's folder holds a stray file");
        if (ext != ".kcd")
            continue;
        std::uint32_t format = 0;
        std::vector<CDataPoint> samples;
        CNotesArray notes;
        CMainUnit unit;
        std::string error;
        Require(LoadCaptureFile(path.string(), format, samples, notes, unit, error), "a written capture does not read back");
        const fs::path backup = f.user / (name.substr(0, name.size() - 4) + ".BAK");
        Require(fs::exists(backup) && Bytes(backup) == Bytes(path), "a capture's backup differs from it");
    }
    return 0;
}
