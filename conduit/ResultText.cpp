#include "conduit/ResultText.h"

#include "conduit/ConduitCodes.h"
#include "platform/sync/SyncManager.h"

using namespace ConduitCode;

std::string DescribeResult(std::int32_t code)
{
    struct Entry {
        std::int32_t code;
        const char* text;
    };
    static constexpr Entry kTexts[] = {
        {kSyncErrNotFound, "the database is not on the handheld"},
        {kSyncErrReadOnly, "the database could not be opened for writing"},
        {kSyncErrCorrupt, "the database is damaged or cannot be read"},
        {kSyncErrBufferTooSmall, "a record is larger than the conduit can read"},
        {kSyncErrWriteFailed, "the handheld database could not be written"},
        {kSyncErrAlreadyOpen, "the database is already open"},
        {kSyncErrTooManyOpen, "too many databases are open"},
        {kSyncErrNoHandheld, "the handheld cannot be reached"},
        {kOutOfMemory, "out of memory"},
        {kPositionBeyondArray, "the database holds more records than it reports"},
        {kBadSyncTypeInFlow, "the HotSync action is not known"},
        {kHandheldDbMissing, "the database is not on the handheld"},
        {kCannotWriteFile, "the captured-data file could not be written"},
        {kBackupFailed, "the backup copy could not be made"},
    };
    for (const Entry& entry : kTexts)
        if (entry.code == code)
            return entry.text;
    return "the synchronization stopped";
}
