// hotsync: the HotSync Manager's part, on this machine. It loads a conduit, asks it for its
// default action, runs a HotSync against a handheld kept as a folder of .pdb files, and prints
// the HotSync log; or it shows the conduit's action dialog and keeps the user's choice; or it
// adds and lists the HotSync users.
#include "platform/palm/HotSyncActions.h"
#include "platform/palm/InstallAide.h"
#include "platform/sync/ConduitInterface.h"
#include "platform/sync/HandheldFiles.h"
#include "platform/sync/HotSyncLog.h"
#include "platform/sync/PdbDatabase.h"
#include "platform/sync/SyncManager.h"
#include "tools/hotsync/ConduitRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr const char* kUsage =
    "usage: hotsync sync --handheld DIR --desktop DIR [--user NAME] [--action N] [--conduit FILE]\n"
    "       hotsync configure [--user NAME] [--action N] [--conduit FILE]\n"
    "       hotsync adduser NAME\n"
    "       hotsync users\n";

constexpr const char* kKorvaneCreatorCode = "Kvne";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "hotsync: %s\n", message.c_str());
    return 2;
}

struct Options {
    std::string command;
    std::map<std::string, std::string> values;
    std::string Get(const std::string& key) const
    {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    bool Has(const std::string& key) const { return values.count(key) != 0; }
};

bool Parse(int argc, char** argv, Options& options, std::string& error)
{
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    options.command = argv[1];
    if (options.command == "adduser" || options.command == "users") {
        const int operands = options.command == "adduser" ? 1 : 0;
        if (argc != 2 + operands) {
            error = options.command == "adduser" ? "adduser needs one NAME" : "users takes no arguments";
            return false;
        }
        if (operands == 1)
            options.values["NAME"] = argv[2];
        return true;
    }
    if (options.command != "sync" && options.command != "configure") {
        error = "unknown command '" + options.command + "'";
        return false;
    }
    static const char* const kKnown[] = {"--handheld", "--desktop", "--user", "--action", "--conduit"};
    for (int i = 2; i < argc; i += 2) {
        const std::string key = argv[i];
        bool known = false;
        for (const char* k : kKnown)
            known = known || key == k;
        if (!known) {
            error = "unknown option '" + key + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + key + " needs a value";
            return false;
        }
        options.values[key] = argv[i + 1];
    }
    return true;
}

bool ParseAction(const std::string& text, std::int32_t& action)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || value < 0 || value > 0x7FFFFFFF)
        return false;
    action = std::int32_t(value);
    return true;
}

// Why a name cannot be a HotSync user's (it names the user's desktop folder), or empty when it can.
std::string UserNameProblem(const std::string& user)
{
    if (user.empty())
        return "a HotSync user name must not be empty";
    if (user.size() >= 64)
        return "a HotSync user name must be shorter than 64 bytes";
    if (user == "." || user == ".." || user.find('/') != std::string::npos)
        return "a HotSync user name must not be \".\", \"..\" or hold \"/\"";
    for (const char c : user)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "a HotSync user name must not hold control characters";
    return {};
}

bool ValidUserName(const std::string& user)
{
    return UserNameProblem(user).empty();
}

// The user a command acts for: --user NAME, else the first HotSync user; empty when there is none.
std::string ActingUser(const Options& options)
{
    if (options.Has("--user"))
        return options.Get("--user");
    std::string user;
    CInstallAide().GetUserName(0, user);
    return user;
}

int AddUser(const Options& options)
{
    const std::string user = options.Get("NAME");
    if (const std::string problem = UserNameProblem(user); !problem.empty())
        return Fail(problem);
    CInstallAide aide;
    for (const std::string& existing : aide.ReadUsers())
        if (existing == user)
            return Fail("a HotSync user named \"" + user + "\" exists already");
    if (aide.AddUser(user) != kPalmOk)
        return Fail("cannot add the user to " + aide.UsersPath());
    std::printf("added HotSync user \"%s\"\n", user.c_str());
    return 0;
}

int ListUsers()
{
    for (const std::string& user : CInstallAide().ReadUsers())
        std::printf("%s\n", LogEscape(user).c_str());
    return 0;
}

struct Conduit {
    void* module = nullptr;
    OpenConduitFn open = nullptr;
    GetConduitNameFn name = nullptr;
    GetConduitVersionFn version = nullptr;
    GetConduitInfoFn info = nullptr;
    ConfigureConduitFn configure = nullptr;
    CfgConduitFn cfg = nullptr;
};

bool LoadConduit(const Options& options, Conduit& conduit, std::string& error)
{
    std::string path = options.Get("--conduit");
    if (path.empty()) {
        path = FindRegisteredConduit(ConduitRegistry::kKorvaneCreator, error);
        if (path.empty()) {
            error = "no conduit given and none registered for creator \"Kvne\" (" + error + "); use --conduit FILE";
            return false;
        }
    }
    // dlopen would wait for ever on a FIFO put where the library should be.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot load conduit " + path + ": not a regular file";
        return false;
    }
    conduit.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!conduit.module) {
        const char* why = dlerror();
        error = "cannot load conduit " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    conduit.open = reinterpret_cast<OpenConduitFn>(dlsym(conduit.module, "OpenConduit"));
    conduit.name = reinterpret_cast<GetConduitNameFn>(dlsym(conduit.module, "GetConduitName"));
    conduit.version = reinterpret_cast<GetConduitVersionFn>(dlsym(conduit.module, "GetConduitVersion"));
    conduit.info = reinterpret_cast<GetConduitInfoFn>(dlsym(conduit.module, "GetConduitInfo"));
    conduit.configure = reinterpret_cast<ConfigureConduitFn>(dlsym(conduit.module, "ConfigureConduit"));
    conduit.cfg = reinterpret_cast<CfgConduitFn>(dlsym(conduit.module, "CfgConduit"));
    if (!conduit.open || !conduit.name || !conduit.version || !conduit.info || !conduit.configure || !conduit.cfg) {
        error = path + " is not a HotSync conduit: an export is missing";
        return false;
    }
    return true;
}

// The conduit's proposed action, or handheld overwrites desktop when it does not say.
std::int32_t DefaultAction(const Conduit& conduit)
{
    std::uint32_t action = SyncType::kHandheldOverwritesDesktop;
    std::uint32_t length = sizeof action;
    if (conduit.info(ConduitInfoKind::kDefaultAction, nullptr, &action, &length) != 0)
        return SyncType::kHandheldOverwritesDesktop;
    return std::int32_t(action);
}

void PrintLogEntry(const HotSyncLogEntry& entry)
{
    std::string raw = entry.text;
    while (!raw.empty() && (raw.front() == '\n' || raw.front() == '\r'))
        raw.erase(raw.begin());
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r'))
        raw.pop_back();
    if (raw.empty())
        return;
    // Lines and tabs are the log's own; any other control character is shown escaped, so no
    // text from a database reaches the terminal raw.
    std::string text;
    for (const char c : raw)
        text += c == '\n' || c == '\t' || c == '\\' ? std::string(1, c) : LogEscape(std::string(1, c));
    std::printf("%s\n", text.c_str());
}

void IgnoreProgress(const char*) {}

// Copies the files queued for the user's next HotSync into the handheld folder, as the HotSync
// Manager installs them on the handheld; a file that cannot be copied stays queued.
void InstallQueuedFiles(const std::string& handheld, std::string user)
{
    CInstallAide aide;
    if (user.empty() && aide.GetUserName(0, user) != kPalmOk)
        return;
    std::vector<CQueuedFile> files;
    if (aide.TakeQueuedFiles(user, files) != kPalmOk)
        return;
    for (const CQueuedFile& file : files) {
        const std::string name = fs::path(file.strPath).filename().string();
        std::vector<std::uint8_t> bytes;
        std::string error;
        bool installed = false;
        if (name.empty() || name == "." || name == "..")
            error = file.strPath + ": not a file name";
        else if (ReadRegularFile(file.strPath, CPdbDatabase::kMaxFileSize, bytes, error))
            installed = ReplaceFileBytes((fs::path(handheld) / name).string(), bytes, error);
        if (installed) {
            std::printf("Installed %s\n", LogEscape(name).c_str());
        } else {
            // Still queued if it is still a file to install; the next HotSync tries again.
            std::printf("Could not install %s\n", LogEscape(error).c_str());
            aide.QueueFile(file.strUser, file.strPath);
        }
    }
}

int RunSync(const Options& options, const Conduit& conduit)
{
    const std::string handheld = options.Get("--handheld");
    const std::string desktop = options.Get("--desktop");
    std::error_code ec;
    if (handheld.empty() || !fs::is_directory(handheld, ec))
        return Fail("--handheld must name an existing folder");
    if (desktop.empty() || !fs::is_directory(desktop, ec))
        return Fail("--desktop must name an existing folder");
    std::string folder = desktop;
    if (options.Has("--user")) {
        const std::string user = options.Get("--user");
        if (!ValidUserName(user))
            return Fail("--user must be a plain name");
        folder = (fs::path(desktop) / user).string();
        fs::create_directories(folder, ec);
        if (ec)
            return Fail("cannot make the user's folder " + folder + ": " + ec.message());
    }
    if (folder.size() >= sizeof(SyncProperties{}.desktopFolder))
        return Fail("the desktop folder's path is too long");

    // The action: --action N, else the user's stored choice, else the conduit's own proposal.
    std::int32_t action = DefaultAction(conduit);
    const std::string user = ActingUser(options);
    CHotSyncActions actions;
    const bool useStored = !options.Has("--action");
    if (!useStored && !ParseAction(options.Get("--action"), action))
        return Fail("--action must be a number");
    if (useStored && !user.empty())
        if (const auto stored = actions.Find(user, kKorvaneCreatorCode))
            action = stored->nNext;

    SyncProperties properties;
    properties.syncType = action;
    std::strncpy(properties.desktopFolder, folder.c_str(), sizeof properties.desktopFolder - 1);
    properties.creator = ConduitRegistry::kKorvaneCreator;

    InstallQueuedFiles(handheld, options.Get("--user"));
    SyncSetHandheldFolder(handheld);
    LogReset();
    LogSetSink(&PrintLogEntry);
    const std::int32_t result = conduit.open(&IgnoreProgress, properties);
    LogSetSink(nullptr);
    if (useStored && !user.empty() && actions.HotSyncDone(user, kKorvaneCreatorCode) != kPalmOk)
        std::fprintf(stderr, "hotsync: cannot update %s\n", actions.ActionsPath().c_str());
    SyncEndSession();
    SyncSetHandheldFolder({});
    std::fflush(stdout);
    if (result != 0) {
        std::fprintf(stderr, "hotsync: OpenConduit returned 0x%x\n", unsigned(result));
        return 1;
    }
    return 0;
}

int RunConfigure(const Options& options, const Conduit& conduit)
{
    // The dialog shows the user's stored default and next action; --action N shows N as next.
    if (options.Has("--user") && !ValidUserName(options.Get("--user")))
        return Fail("--user must be a plain name");
    const std::int32_t proposed = DefaultAction(conduit);
    const std::string user = ActingUser(options);
    CHotSyncActions actions;
    const CHotSyncAction stored = user.empty() ? CHotSyncAction{proposed, proposed}
                                               : actions.Find(user, kKorvaneCreatorCode).value_or(CHotSyncAction{proposed, proposed});
    std::int32_t action = stored.nNext;
    if (options.Has("--action") && !ParseAction(options.Get("--action"), action))
        return Fail("--action must be a number");
    std::uint32_t chosen = 0;
    std::uint32_t permanence = 0;
    std::int32_t result = 0;
    if (options.Has("--user")) {
        ConduitConfigRecord record;
        record.creator = ConduitRegistry::kKorvaneCreator;
        std::strncpy(record.userName, options.Get("--user").c_str(), sizeof record.userName - 1);
        record.permanentAction = std::uint32_t(stored.nDefault);
        record.nextAction = record.chosenAction = std::uint32_t(action);
        record.permanence = 0; // OK writes 1 or 2; CfgConduit answers 0 after Cancel as well
        std::uint32_t length = sizeof record;
        result = conduit.cfg(0, &record, &length);
        if (result == 0 && record.permanence == 0)
            result = -1;
        chosen = record.chosenAction;
        permanence = record.permanence;
    } else {
        ConduitPreferenceRecord preferences;
        preferences.action = std::uint32_t(action);
        result = conduit.configure(preferences);
        chosen = preferences.action;
        permanence = preferences.permanence;
    }
    if (result != 0) {
        std::printf("cancelled\n");
        return 1;
    }
    const bool asDefault = permanence == ActionPermanence::kDefault;
    std::printf("action %u, %s\n", unsigned(chosen), asDefault ? "set as default" : "this HotSync only");
    if (user.empty()) {
        std::printf("not stored: there is no HotSync user (add one with: hotsync adduser NAME)\n");
        return 0;
    }
    if (actions.Choose(user, kKorvaneCreatorCode, std::int32_t(chosen), asDefault, stored.nDefault) != kPalmOk)
        return Fail("cannot store the choice in " + actions.ActionsPath());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "hotsync: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.command == "adduser")
        return AddUser(options);
    if (options.command == "users")
        return ListUsers();
    Conduit conduit;
    if (!LoadConduit(options, conduit, error))
        return Fail(error);
    return options.command == "sync" ? RunSync(options, conduit) : RunConfigure(options, conduit);
}
