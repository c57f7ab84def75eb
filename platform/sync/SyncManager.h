#pragma once
// The Sync Manager calls a conduit makes while HotSync holds the connection, over a handheld kept
// as a folder of .pdb files. The HotSync host points the layer at the folder before it calls the
// conduit; every call answers 0 for success, kSyncErrNotFound for "not found" or "no more", and
// another nonzero code for a failure. A code with bit kSyncCommErrorBit set means the handheld
// itself cannot be reached (here: its folder has gone).
//
// The blocks that pass through these calls are our own layouts; none of them is written to a
// file, so only their fields matter.
#include <cstdint>
#include <string>
#include <vector>

using SyncResult = std::int32_t;

constexpr SyncResult kSyncOk = 0;
constexpr SyncResult kSyncErrGeneral = 0x4001;
constexpr SyncResult kSyncErrBadArgument = 0x4002;
constexpr SyncResult kSyncErrNotFound = 0x4003;
constexpr SyncResult kSyncErrReadOnly = 0x4004;
constexpr SyncResult kSyncErrCorrupt = 0x4005;
constexpr SyncResult kSyncErrBufferTooSmall = 0x4006;
constexpr SyncResult kSyncErrWriteFailed = 0x4007;
constexpr SyncResult kSyncErrAlreadyOpen = 0x4008;
constexpr SyncResult kSyncErrTooManyOpen = 0x4009;
constexpr SyncResult kSyncErrNotOpen = 0x400A;
constexpr SyncResult kSyncErrExists = 0x400B;
constexpr SyncResult kSyncCommErrorBit = 0x2000;
constexpr SyncResult kSyncErrNoHandheld = 0x6001;

// Open modes.
constexpr std::uint8_t kSyncModeRead = 0x80;
constexpr std::uint8_t kSyncModeWrite = 0x40;
constexpr std::uint8_t kSyncModeReadWrite = 0xC0;

// Attribute bits of a record as the calls carry them.
namespace SyncRecAttr {
constexpr std::uint8_t kDeleted = 0x80;
constexpr std::uint8_t kModified = 0x40;
constexpr std::uint8_t kBusy = 0x20;
constexpr std::uint8_t kPrivate = 0x10;
constexpr std::uint8_t kArchive = 0x08;
} // namespace SyncRecAttr

// One record in transfer. The caller owns the buffer; reads fill at most bufferSize bytes.
struct SyncRecordBlock {
    std::uint8_t dbHandle = 0;
    std::uint32_t recordId = 0;     // 0 on a write: the handheld assigns one
    std::uint16_t recordIndex = 0;  // in: where a by-index or next-modified read starts; out: the index
    std::uint8_t attributes = 0;    // SyncRecAttr bits
    std::int16_t category = 0;      // 0 to 15
    std::uint32_t resourceType = 0; // resource databases only
    std::uint32_t recordSize = 0;   // bytes of data (in for writes, out for reads)
    std::uint16_t bufferSize = 0;
    std::uint8_t* buffer = nullptr;
};

struct SyncCreateBlock {
    std::uint8_t dbHandle = 0; // out
    std::uint32_t creator = 0;
    std::uint16_t flags = 0;
    std::uint8_t cardNumber = 0;
    char name[32] = {};
    std::uint32_t type = 0;
    std::uint16_t version = 0;
};

// The ids of a database's records in handheld order, each as the handheld's four big-endian bytes
// (so on this machine the value reads byte-reversed).
struct SyncPositionMap {
    std::uint8_t dbHandle = 0;
    std::uint16_t firstPosition = 0;
    std::uint16_t wanted = 0;
    std::uint16_t delivered = 0; // out
    std::uint16_t idCapacity = 0;
    std::uint32_t* ids = nullptr;
};

// What the Sync Manager tells about one database on the handheld.
struct SyncDbEntry {
    std::uint32_t cardNumber = 0;
    std::uint16_t flags = 0;
    std::uint32_t type = 0;
    char name[32] = {};
    std::uint32_t creator = 0;
    std::uint16_t version = 0;
    std::uint32_t modificationNumber = 0;
    std::uint16_t index = 0;
    std::uint32_t creationDate = 0;
    std::uint32_t modificationDate = 0;
    std::uint32_t backupDate = 0;
};

constexpr std::uint8_t kSyncFindNewSearch = 0x80;
struct SyncFindParams {
    std::uint8_t options = 0x80;
    std::uint8_t searchFlags = kSyncFindNewSearch; // 0 continues the previous search
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
};
struct SyncFindResult {
    SyncDbEntry entry;
};

// A .pdb file of the handheld folder that holds no database the Sync Manager can read: an empty
// or cut-short file, a folder, FIFO or device of that name, a file that cannot be opened.
struct SyncUnreadableFile {
    std::string fileName; // as the folder holds it
    std::string reason;   // "not a database: the file is empty", "cannot be read: Permission denied"
    SyncResult code = kSyncErrCorrupt;
};

struct SyncSystemInfo {
    std::uint32_t romVersion = 0;
    std::uint32_t localizationId = 0;
    std::uint8_t productTextCapacity = 0;
    char* productText = nullptr; // filled with at most productTextCapacity - 1 bytes and a terminator
};

// --- The host's side ---
// Points the layer at the handheld folder; closes whatever was open. An empty path detaches it.
void SyncSetHandheldFolder(const std::string& folder);
// Closes every open database (writing back what changed) and forgets the registration.
void SyncEndSession();

// --- The conduit's side ---
SyncResult SyncRegisterConduit(std::uint32_t& handle);
SyncResult SyncUnregisterConduit(std::uint32_t handle);
SyncResult SyncReadSystemInfo(SyncSystemInfo& info);
SyncResult SyncFindDbByTypeCreator(const SyncFindParams& params, SyncFindResult& result);
// Every .pdb file of the handheld that no search can find because it holds no readable database,
// in file-name order. Of a file that is not a regular one only its type is looked at: it is
// never opened.
SyncResult SyncListUnreadableFiles(std::vector<SyncUnreadableFile>& files);
SyncResult SyncOpenDB(const char* name, int cardNumber, std::uint8_t& handle, std::uint8_t mode);
SyncResult SyncCreateDB(SyncCreateBlock& block);
SyncResult SyncDeleteDB(const char* name, int cardNumber);
SyncResult SyncCloseDB(std::uint8_t handle);
SyncResult SyncResetSyncFlags(std::uint8_t handle);
SyncResult SyncGetDBRecordCount(std::uint8_t handle, std::uint16_t& count);
SyncResult SyncReadRecordById(SyncRecordBlock& block);
SyncResult SyncReadRecordByIndex(SyncRecordBlock& block);
SyncResult SyncReadNextModifiedRec(SyncRecordBlock& block);
SyncResult SyncWriteRec(SyncRecordBlock& block);
SyncResult SyncWriteResourceRec(SyncRecordBlock& block);
SyncResult SyncDeleteRec(SyncRecordBlock& block);
SyncResult SyncDeleteResourceRec(SyncRecordBlock& block);
SyncResult SyncPurgeDeletedRecs(std::uint8_t handle);
SyncResult SyncReadPositionXMap(SyncPositionMap& map);
// Gives HotSync time to service its connection; here it only counts the calls.
SyncResult SyncYieldCycles(std::uint16_t cycles);
// Why the last SyncOpenDB, SyncCreateDB or SyncCloseDB failed, naming the file ("Run1.pdb: not a
// regular file"); empty after one that succeeded or failed for a reason its code tells.
const std::string& SyncLastErrorText();
// How many times SyncYieldCycles was called since the folder was set (for the host and tests).
int SyncYieldCount();
