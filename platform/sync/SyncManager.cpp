#include "platform/sync/SyncManager.h"

#include "platform/sync/HandheldFiles.h"
#include "platform/sync/HotSyncLog.h"
#include "platform/sync/PdbDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int kMaxOpenDatabases = 32;

constexpr std::size_t kMaxNameLength = 31;

struct OpenDatabase {
    std::string path;
    CPdbDatabase db;
    std::vector<std::uint8_t> image; // the database's file image as last read or written
    std::uint8_t mode = 0;
    std::size_t nextModified = 0; // where SyncReadNextModifiedRec goes on
};

struct Session {
    std::string folder;
    std::map<std::uint8_t, OpenDatabase> open;
    std::uint32_t lastConduitHandle = 0;
    std::uint32_t registered = 0;
    std::vector<SyncDbEntry> found;
    std::size_t foundCursor = 0;
    int yields = 0;
    std::set<std::string> announced; // files whose database goes by another name, logged once
    std::string lastError;
};

struct ListedDatabase {
    std::string path;
    CPdbDatabase db;  // the header only
    std::string name; // the name the database goes by in this session
};

Session& TheSession()
{
    static Session session;
    return session;
}

bool FolderReachable()
{
    std::error_code ec;
    const Session& s = TheSession();
    return !s.folder.empty() && fs::is_directory(s.folder, ec);
}

bool HasPdbExtension(const fs::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".pdb";
}

// What a listing of the folder holds: every .pdb file whose database header could be read, and
// every other .pdb file with the reason it could not.
struct FolderListing {
    std::vector<ListedDatabase> databases;
    std::vector<SyncUnreadableFile> unreadable;
};

// Reads the header of the database in path into db; the reason when there is none to read. A
// file that is not a regular one is judged by its type alone, so a FIFO or a device is never
// opened.
std::string ReadDatabaseHeader(const std::string& path, CPdbDatabase& db)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return "not a database: not a regular file";
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadRegularFileStart(path, CPdbDatabase::kHeaderSize, bytes, error)) {
        const std::string prefix = path + ": "; // the reader names the file; the listing names it itself
        return "cannot be read: " + (error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error);
    }
    if (bytes.empty())
        return "not a database: the file is empty";
    if (!db.ParseHeader(bytes, error))
        return "not a database: " + error;
    return {};
}

// Every .pdb file of the folder, in file-name order, with its header read and the name its
// database goes by. A handheld holds one database of a name; when two files of the folder hold
// databases of one name, the first (in file-name order) keeps it and each further one goes by the
// name with " (2)", " (3)", ... appended (shortened to fit), the first such name no other
// database has.
FolderListing ListDatabases()
{
    FolderListing listing;
    std::error_code ec;
    std::vector<std::string> paths;
    for (fs::directory_iterator it(TheSession().folder, ec), end; !ec && it != end; it.increment(ec))
        if (HasPdbExtension(it->path()))
            paths.push_back(it->path().string());
    std::sort(paths.begin(), paths.end());
    std::set<std::string> stored;
    for (const std::string& path : paths) {
        ListedDatabase listed;
        const std::string reason = ReadDatabaseHeader(path, listed.db);
        if (!reason.empty()) {
            listing.unreadable.push_back({fs::path(path).filename().string(), reason, kSyncErrCorrupt});
            continue;
        }
        listed.path = path;
        stored.insert(listed.db.m_strName);
        listing.databases.push_back(std::move(listed));
    }
    std::set<std::string> taken;
    for (ListedDatabase& listed : listing.databases) {
        listed.name = listed.db.m_strName;
        for (int n = 2; taken.count(listed.name) != 0; ++n) {
            const std::string suffix = " (" + std::to_string(n) + ")";
            listed.name = listed.db.m_strName.substr(0, kMaxNameLength - suffix.size()) + suffix;
            if (stored.count(listed.name) != 0)
                listed.name = listed.db.m_strName; // a database of its own has that name: go on counting
        }
        taken.insert(listed.name);
    }
    return listing;
}

// Tells the HotSync log, once a session, of each database that goes by another name.
void AnnounceRenamed(const std::vector<ListedDatabase>& list)
{
    for (const ListedDatabase& listed : list) {
        if (listed.name == listed.db.m_strName || !TheSession().announced.insert(listed.path).second)
            continue;
        const std::string text = "Another database is named \"" + LogEscape(listed.db.m_strName) + "\": the one in " +
                                 LogEscape(fs::path(listed.path).filename().string()) + " is synchronized as \"" +
                                 LogEscape(listed.name) + "\".";
        LogAddEntry(text.c_str(), -1, 0);
    }
}

std::string PathOfDatabase(const char* name)
{
    for (const ListedDatabase& listed : ListDatabases().databases)
        if (listed.name == name)
            return listed.path;
    return {};
}

bool NameTaken(const std::string& name)
{
    for (const ListedDatabase& listed : ListDatabases().databases)
        if (listed.name == name || listed.db.m_strName == name)
            return true;
    return false;
}

// A file name for a new database that keeps its name readable but can never leave the folder.
std::string FileNameFor(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool plain = std::isalnum(c) || c == ' ' || c == '-' || c == '_' || (c == '.' && i > 0);
        if (plain) {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out.empty() ? "%00" : out;
}

SyncResult Failed(SyncResult code, const std::string& reason)
{
    TheSession().lastError = reason;
    return code;
}

SyncResult Lookup(std::uint8_t handle, OpenDatabase*& out)
{
    if (!FolderReachable())
        return kSyncErrNoHandheld;
    auto it = TheSession().open.find(handle);
    if (it == TheSession().open.end())
        return kSyncErrNotOpen;
    out = &it->second;
    return kSyncOk;
}

SyncResult LookupForWrite(std::uint8_t handle, OpenDatabase*& out)
{
    const SyncResult result = Lookup(handle, out);
    if (result == kSyncOk && !(out->mode & kSyncModeWrite))
        return kSyncErrReadOnly;
    return result;
}

SyncResult FillBlock(const CPdbRecord& record, std::size_t index, SyncRecordBlock& block)
{
    const bool deleted = (record.m_attributes & PdbAttr::kDelete) != 0;
    block.recordId = record.m_dwId;
    block.recordIndex = std::uint16_t(index);
    block.resourceType = record.m_dwResType;
    block.attributes = std::uint8_t(record.m_attributes & (PdbAttr::kDelete | PdbAttr::kDirty | PdbAttr::kBusy | PdbAttr::kSecret));
    if (deleted && (record.m_attributes & PdbAttr::kArchive))
        block.attributes |= SyncRecAttr::kArchive;
    block.category = deleted ? 0 : std::int16_t(record.m_attributes & PdbAttr::kCategoryMask);
    block.recordSize = std::uint32_t(record.m_data.size());
    if (record.m_data.size() > block.bufferSize || (!record.m_data.empty() && !block.buffer))
        return kSyncErrBufferTooSmall;
    std::copy(record.m_data.begin(), record.m_data.end(), block.buffer);
    return kSyncOk;
}

std::uint8_t PdbAttributesOf(const SyncRecordBlock& block)
{
    std::uint8_t attr = block.attributes & (SyncRecAttr::kDeleted | SyncRecAttr::kModified | SyncRecAttr::kPrivate);
    if (attr & SyncRecAttr::kDeleted)
        attr |= block.attributes & SyncRecAttr::kArchive;
    else
        attr |= std::uint8_t(block.category) & PdbAttr::kCategoryMask;
    return attr;
}

std::size_t IndexOfId(const CPdbDatabase& db, std::uint32_t id)
{
    for (std::size_t i = 0; i < db.m_records.size(); ++i)
        if (db.m_records[i].m_dwId == id)
            return i;
    return db.m_records.size();
}

std::uint32_t NewRecordId(CPdbDatabase& db)
{
    std::uint32_t highest = db.m_dwUniqueIdSeed & 0xFFFFFF;
    for (const CPdbRecord& r : db.m_records)
        highest = std::max(highest, r.m_dwId);
    db.m_dwUniqueIdSeed = (highest + 1) & 0xFFFFFF;
    return db.m_dwUniqueIdSeed == 0 ? (db.m_dwUniqueIdSeed = 1) : db.m_dwUniqueIdSeed;
}

SyncResult WriteRecordOrResource(SyncRecordBlock& block, bool resource)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = LookupForWrite(block.dbHandle, open))
        return result;
    if (open->db.IsResourceDatabase() != resource)
        return kSyncErrBadArgument;
    if (block.recordSize > block.bufferSize || (block.recordSize > 0 && !block.buffer))
        return kSyncErrBadArgument;
    CPdbDatabase& db = open->db;
    std::size_t index = db.m_records.size();
    if (resource) {
        for (std::size_t i = 0; i < db.m_records.size(); ++i)
            if (db.m_records[i].m_dwResType == block.resourceType && db.m_records[i].m_dwId == block.recordId)
                index = i;
    } else if (block.recordId != 0) {
        index = IndexOfId(db, block.recordId & 0xFFFFFF);
    }
    if (index == db.m_records.size()) {
        if (db.m_records.size() >= CPdbDatabase::kMaxRecords)
            return kSyncErrGeneral;
        CPdbRecord fresh;
        fresh.m_dwId = resource ? (block.recordId & 0xFFFF) : (block.recordId ? block.recordId & 0xFFFFFF : NewRecordId(db));
        fresh.m_dwResType = block.resourceType;
        db.m_records.push_back(std::move(fresh));
    }
    CPdbRecord& record = db.m_records[index];
    record.m_attributes = resource ? 0 : PdbAttributesOf(block);
    record.m_data.assign(block.buffer, block.buffer + block.recordSize);
    block.recordId = record.m_dwId;
    block.recordIndex = std::uint16_t(index);
    return kSyncOk;
}

SyncResult DeleteRecordOrResource(SyncRecordBlock& block, bool resource)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = LookupForWrite(block.dbHandle, open))
        return result;
    auto& records = open->db.m_records;
    const auto it = std::find_if(records.begin(), records.end(), [&](const CPdbRecord& r) {
        return r.m_dwId == block.recordId && (!resource || r.m_dwResType == block.resourceType);
    });
    if (it == records.end())
        return kSyncErrNotFound;
    records.erase(it);
    return kSyncOk;
}
} // namespace

void SyncSetHandheldFolder(const std::string& folder)
{
    SyncEndSession();
    TheSession().folder = folder;
    TheSession().yields = 0;
    TheSession().announced.clear();
}

void SyncEndSession()
{
    Session& s = TheSession();
    while (!s.open.empty()) {
        const std::uint8_t handle = s.open.begin()->first;
        SyncCloseDB(handle);
        s.open.erase(handle); // still there only when the folder had gone
    }
    s.registered = 0;
    s.found.clear();
    s.foundCursor = 0;
}

SyncResult SyncRegisterConduit(std::uint32_t& handle)
{
    if (!FolderReachable())
        return kSyncErrNoHandheld;
    Session& s = TheSession();
    if (s.registered != 0)
        return kSyncErrAlreadyOpen;
    handle = s.registered = ++s.lastConduitHandle;
    return kSyncOk;
}

SyncResult SyncUnregisterConduit(std::uint32_t handle)
{
    Session& s = TheSession();
    if (handle == 0 || handle != s.registered)
        return kSyncErrBadArgument;
    s.registered = 0;
    return kSyncOk;
}

SyncResult SyncReadSystemInfo(SyncSystemInfo& info)
{
    if (!FolderReachable())
        return kSyncErrNoHandheld;
    info.romVersion = 0x03503000;
    info.localizationId = 0;
    if (info.productText && info.productTextCapacity > 0) {
        const char* text = "Handheld folder";
        const std::size_t n = std::min<std::size_t>(std::strlen(text), info.productTextCapacity - 1u);
        std::memcpy(info.productText, text, n);
        info.productText[n] = '\0';
    }
    return kSyncOk;
}

SyncResult SyncFindDbByTypeCreator(const SyncFindParams& params, SyncFindResult& result)
{
    if (!FolderReachable())
        return kSyncErrNoHandheld;
    Session& s = TheSession();
    if (params.searchFlags & kSyncFindNewSearch) {
        s.found.clear();
        s.foundCursor = 0;
        const std::vector<ListedDatabase> list = ListDatabases().databases;
        AnnounceRenamed(list);
        for (const ListedDatabase& listed : list) {
            const CPdbDatabase& db = listed.db;
            if (db.m_dwType != params.type || db.m_dwCreator != params.creator)
                continue;
            SyncDbEntry entry;
            entry.flags = db.m_wAttributes;
            entry.type = db.m_dwType;
            std::memcpy(entry.name, listed.name.c_str(), std::min<std::size_t>(listed.name.size() + 1, sizeof entry.name));
            entry.creator = db.m_dwCreator;
            entry.version = db.m_wVersion;
            entry.modificationNumber = db.m_dwModificationNumber;
            entry.index = std::uint16_t(s.found.size());
            entry.creationDate = db.m_dwCreationDate;
            entry.modificationDate = db.m_dwModificationDate;
            entry.backupDate = db.m_dwBackupDate;
            s.found.push_back(entry);
        }
    }
    if (s.foundCursor >= s.found.size())
        return kSyncErrNotFound;
    result.entry = s.found[s.foundCursor++];
    return kSyncOk;
}

SyncResult SyncListUnreadableFiles(std::vector<SyncUnreadableFile>& files)
{
    files.clear();
    if (!FolderReachable())
        return kSyncErrNoHandheld;
    files = ListDatabases().unreadable;
    return kSyncOk;
}

SyncResult SyncOpenDB(const char* name, int cardNumber, std::uint8_t& handle, std::uint8_t mode)
{
    TheSession().lastError.clear();
    if (!FolderReachable())
        return kSyncErrNoHandheld;
    if (!name || cardNumber != 0 || !(mode & kSyncModeReadWrite))
        return kSyncErrBadArgument;
    const std::string path = PathOfDatabase(name);
    if (path.empty())
        return kSyncErrNotFound;
    Session& s = TheSession();
    for (const auto& [h, open] : s.open)
        if (open.path == path)
            return kSyncErrAlreadyOpen;
    OpenDatabase open;
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::string file = fs::path(path).filename().string();
    if (!ReadRegularFile(path, CPdbDatabase::kMaxFileSize, bytes, error))
        return Failed(kSyncErrCorrupt, file + error.substr(std::min(path.size(), error.size()))); // "<path>: why"
    if (!open.db.Parse(bytes, error))
        return Failed(kSyncErrCorrupt, file + ": " + error);
    open.image = open.db.Serialize();
    for (int h = 1; h <= kMaxOpenDatabases; ++h) {
        if (!s.open.count(std::uint8_t(h))) {
            open.path = path;
            open.mode = mode;
            s.open.emplace(std::uint8_t(h), std::move(open));
            handle = std::uint8_t(h);
            return kSyncOk;
        }
    }
    return kSyncErrTooManyOpen;
}

SyncResult SyncCreateDB(SyncCreateBlock& block)
{
    TheSession().lastError.clear();
    if (!FolderReachable())
        return kSyncErrNoHandheld;
    const std::string name(block.name, strnlen(block.name, sizeof block.name));
    if (name.empty() || name.size() > 31 || block.cardNumber != 0)
        return kSyncErrBadArgument;
    if (NameTaken(name))
        return kSyncErrExists;
    Session& s = TheSession();
    std::string path = (fs::path(s.folder) / (FileNameFor(name) + ".pdb")).string();
    std::error_code ec;
    for (int n = 2; fs::exists(path, ec); ++n)
        path = (fs::path(s.folder) / (FileNameFor(name) + "-" + std::to_string(n) + ".pdb")).string();
    OpenDatabase open;
    open.db.m_strName = name;
    open.db.m_wAttributes = block.flags;
    open.db.m_wVersion = block.version;
    open.db.m_dwType = block.type;
    open.db.m_dwCreator = block.creator;
    open.path = path;
    open.mode = kSyncModeReadWrite;
    open.image = open.db.Serialize();
    std::string error;
    if (!ReplaceFileBytes(path, open.image, error))
        return Failed(kSyncErrWriteFailed, error);
    for (int h = 1; h <= kMaxOpenDatabases; ++h) {
        if (!s.open.count(std::uint8_t(h))) {
            s.open.emplace(std::uint8_t(h), std::move(open));
            block.dbHandle = std::uint8_t(h);
            return kSyncOk;
        }
    }
    return kSyncErrTooManyOpen;
}

SyncResult SyncDeleteDB(const char* name, int cardNumber)
{
    if (!FolderReachable())
        return kSyncErrNoHandheld;
    if (!name || cardNumber != 0)
        return kSyncErrBadArgument;
    const std::string path = PathOfDatabase(name);
    if (path.empty())
        return kSyncErrNotFound;
    for (const auto& [h, open] : TheSession().open)
        if (open.path == path)
            return kSyncErrAlreadyOpen;
    return std::remove(path.c_str()) == 0 ? kSyncOk : kSyncErrWriteFailed;
}

SyncResult SyncCloseDB(std::uint8_t handle)
{
    TheSession().lastError.clear();
    OpenDatabase* open = nullptr;
    if (SyncResult result = Lookup(handle, open))
        return result;
    SyncResult result = kSyncOk;
    if (open->mode & kSyncModeWrite) {
        // Written back only when the bytes change, so a sync that changed nothing leaves the
        // user's file (and its mode and time) alone.
        const std::vector<std::uint8_t> image = open->db.Serialize();
        std::string error;
        if (image != open->image && !ReplaceFileBytes(open->path, image, error))
            result = Failed(kSyncErrWriteFailed, error);
    }
    TheSession().open.erase(handle);
    return result;
}

SyncResult SyncResetSyncFlags(std::uint8_t handle)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = LookupForWrite(handle, open))
        return result;
    for (CPdbRecord& record : open->db.m_records)
        record.m_attributes &= std::uint8_t(~PdbAttr::kDirty);
    open->nextModified = 0;
    return kSyncOk;
}

SyncResult SyncGetDBRecordCount(std::uint8_t handle, std::uint16_t& count)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = Lookup(handle, open))
        return result;
    count = std::uint16_t(open->db.m_records.size());
    return kSyncOk;
}

SyncResult SyncReadRecordById(SyncRecordBlock& block)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = Lookup(block.dbHandle, open))
        return result;
    const std::size_t index = IndexOfId(open->db, block.recordId);
    if (index == open->db.m_records.size())
        return kSyncErrNotFound;
    return FillBlock(open->db.m_records[index], index, block);
}

SyncResult SyncReadRecordByIndex(SyncRecordBlock& block)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = Lookup(block.dbHandle, open))
        return result;
    if (block.recordIndex >= open->db.m_records.size())
        return kSyncErrNotFound;
    return FillBlock(open->db.m_records[block.recordIndex], block.recordIndex, block);
}

SyncResult SyncReadNextModifiedRec(SyncRecordBlock& block)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = Lookup(block.dbHandle, open))
        return result;
    auto& records = open->db.m_records;
    while (open->nextModified < records.size()) {
        const std::size_t i = open->nextModified++;
        if (records[i].m_attributes & (PdbAttr::kDirty | PdbAttr::kDelete))
            return FillBlock(records[i], i, block);
    }
    return kSyncErrNotFound;
}

SyncResult SyncWriteRec(SyncRecordBlock& block)
{
    return WriteRecordOrResource(block, false);
}

SyncResult SyncWriteResourceRec(SyncRecordBlock& block)
{
    return WriteRecordOrResource(block, true);
}

SyncResult SyncDeleteRec(SyncRecordBlock& block)
{
    return DeleteRecordOrResource(block, false);
}

SyncResult SyncDeleteResourceRec(SyncRecordBlock& block)
{
    return DeleteRecordOrResource(block, true);
}

SyncResult SyncPurgeDeletedRecs(std::uint8_t handle)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = LookupForWrite(handle, open))
        return result;
    auto& records = open->db.m_records;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const CPdbRecord& r) { return (r.m_attributes & PdbAttr::kDelete) != 0; }),
                  records.end());
    return kSyncOk;
}

SyncResult SyncReadPositionXMap(SyncPositionMap& map)
{
    OpenDatabase* open = nullptr;
    if (SyncResult result = Lookup(map.dbHandle, open))
        return result;
    if (!map.ids && map.idCapacity > 0)
        return kSyncErrBadArgument;
    const auto& records = open->db.m_records;
    std::size_t n = 0;
    for (std::size_t i = map.firstPosition; i < records.size() && n < map.wanted && n < map.idCapacity; ++i, ++n) {
        const std::uint32_t id = records[i].m_dwId;
        const std::uint8_t bytes[4] = {std::uint8_t(id >> 24), std::uint8_t(id >> 16), std::uint8_t(id >> 8), std::uint8_t(id)};
        std::memcpy(&map.ids[n], bytes, 4);
    }
    map.delivered = std::uint16_t(n);
    return kSyncOk;
}

SyncResult SyncYieldCycles(std::uint16_t)
{
    ++TheSession().yields;
    return kSyncOk;
}

const std::string& SyncLastErrorText()
{
    return TheSession().lastError;
}

int SyncYieldCount()
{
    return TheSession().yields;
}
