#include "conduit/DesktopStore.h"

#include "conduit/ConduitCodes.h"
#include "conduit/ConduitLog.h"
#include "platform/sync/SyncProperties.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ConduitCode;

namespace {
std::uint32_t Le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
void PutLe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

namespace FileStatus {
constexpr std::uint32_t kModified = 0x1;
constexpr std::uint32_t kDeleted = 0x2;
constexpr std::uint32_t kArchived = 0x4;
constexpr std::uint32_t kNotOnHandheld = 0x8;
constexpr std::uint32_t kPrivate = 0x10;
} // namespace FileStatus
} // namespace

CDesktopStore::CDesktopStore(CConduitLog* log, std::uint32_t flags, const char* dbName, const char* fileName,
                             const char* folder, std::int32_t syncType)
    : CSyncStore(log, flags, syncType), m_strDbName(dbName ? dbName : "")
{
    const std::string dir = folder ? folder : "";
    const std::string file = fileName ? fileName : "";
    if (!dir.empty()) {
        m_strPath = dir;
        if (m_strPath.back() != '/')
            m_strPath += '/';
        m_strPath += file.empty() ? "GenericDB.DAT" : file;
    } else {
        m_strPath = file;
    }
}

CDesktopStore::~CDesktopStore()
{
    CloseFile();
}

std::int32_t CDesktopStore::CloseFile()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
    return kOk;
}

std::int32_t CDesktopStore::Open(int mode)
{
    Close(false);
    m_strFailure.clear();
    if (m_strPath.empty())
        return kCannotOpenFile;
    // The desktop folder is outside input: a FIFO or a device there must neither block the open
    // nor be read as a store.
    constexpr int kOutside = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
    case 0:
        m_nFd = ::open(m_strPath.c_str(), O_RDONLY | kOutside);
        break;
    case 1:
        m_nFd = ::open(m_strPath.c_str(), O_WRONLY | kOutside);
        break;
    case 2:
        m_nFd = ::open(m_strPath.c_str(), O_RDWR | kOutside);
        if (m_nFd < 0)
            return Open(3);
        break;
    case 3:
        m_nFd = ::open(m_strPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | kOutside, 0666);
        break;
    default:
        break;
    }
    struct stat info {};
    if (m_nFd < 0) {
        m_strFailure = m_strPath + ": " + std::strerror(errno);
    } else if (::fstat(m_nFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        CloseFile();
        m_strFailure = m_strPath + ": not a regular file";
    }
    return m_nFd >= 0 ? kOk : kCannotOpenFile;
}

std::int32_t CDesktopStore::OpenForSync()
{
    return OpenFileForSync();
}

std::int32_t CDesktopStore::OpenFileForSync()
{
    switch (m_nSyncType) {
    case SyncType::kFast:
    case SyncType::kSlow:
        if (m_bLoadPhase) {
            const std::int32_t result = Open(0);
            return result == kCannotOpenFile ? kDesktopFileMissing : result;
        }
        return Open(2);
    case SyncType::kHandheldOverwritesDesktop:
    case SyncType::kInstall: {
        const std::int32_t result = Open(3);
        if (result == kOk)
            SetDirty(true);
        return result;
    }
    case SyncType::kDesktopOverwritesHandheld:
        if (!m_bLoadPhase) {
            const std::int32_t result = Open(3);
            if (result == kOk)
                SetDirty(true);
            return result;
        }
        return Open(0);
    case SyncType::kBackup:
    case SyncType::kRestore:
        return Open(0);
    case SyncType::kDoNothing:
        return kOk;
    default:
        return kBadSyncTypeInFlow;
    }
}

std::int32_t CDesktopStore::Close(bool)
{
    return CloseFile();
}

std::int32_t CDesktopStore::BeginSync()
{
    if (m_bBegun)
        return kOk;
    m_bBegun = true;
    switch (m_nSyncType) {
    case SyncType::kFast:
    case SyncType::kSlow: {
        const std::int32_t result = Load();
        return result == kFileNotOpen ? kDesktopFileMissing : result;
    }
    case SyncType::kDesktopOverwritesHandheld:
    case SyncType::kBackup:
    case SyncType::kRestore:
        return Load();
    default:
        return kOk;
    }
}

std::int32_t CDesktopStore::EndSync()
{
    m_bLoadPhase = false;
    ClearChangedStatus();
    switch (m_nSyncType) {
    case SyncType::kFast:
    case SyncType::kSlow:
    case SyncType::kHandheldOverwritesDesktop:
    case SyncType::kDesktopOverwritesHandheld:
    case SyncType::kInstall: {
        const std::int32_t result = Store();
        if (result != kOk && m_pLog)
            m_pLog->LogSaveFailed(result);
        return result;
    }
    default:
        return kOk;
    }
}

std::int32_t CDesktopStore::Store()
{
    return kOk;
}

void CDesktopStore::ClearChangedStatus()
{
    for (auto& record : m_apRecords) {
        if (record && record->IsChanged()) {
            record->ClearFlags();
            m_bDirty = true;
        }
    }
}

std::int32_t CDesktopStore::GetRecordCount(std::int32_t& count)
{
    count = m_nRecordCount;
    return kOk;
}

std::int32_t CDesktopStore::ReadById(std::int32_t id, CSyncRecord& record, bool)
{
    const std::int32_t position = FindIndexById(id);
    if (position < 0)
        return kNoMoreRecords;
    CSyncRecord& held = *m_apRecords[std::size_t(position)];
    record.Assign(held);
    held.SetPending(false);
    return kOk;
}

std::int32_t CDesktopStore::WriteRecord(CSyncRecord& record)
{
    const std::int32_t result = CSyncStore::WriteRecord(record);
    if (result == kOk)
        m_bDirty = true;
    return result;
}

std::int32_t CDesktopStore::DeleteRecord(CSyncRecord& record)
{
    const std::int32_t position = record.GetId() != 0 ? FindIndexById(record.GetId()) : record.GetPosition();
    if (!RecordAt(position))
        return kNoSuchRecord;
    m_apRecords[std::size_t(position)].reset();
    --m_nRecordCount;
    m_bDirty = true;
    return kOk;
}

std::int32_t CDesktopStore::ReplaceRecordAt(std::int32_t position, CSyncRecord& record)
{
    if (position == -1 || !RecordAt(position))
        return kNoSuchRecord;
    CSyncRecord& held = *m_apRecords[std::size_t(position)];
    held.Assign(record);
    held.SetPosition(position);
    held.ClearFlags();
    m_bDirty = true;
    return kOk;
}

std::int32_t CDesktopStore::PurgeDeleted()
{
    bool any = false;
    for (auto& record : m_apRecords) {
        if (record && record->IsDeleted()) {
            record.reset();
            --m_nRecordCount;
            any = true;
        }
    }
    if (any)
        m_bDirty = true;
    return kOk;
}

std::int32_t CDesktopStore::SetDatabaseInfo(const char* name, std::uint16_t flags, std::uint32_t type,
                                            std::uint32_t creator, std::uint16_t version,
                                            std::uint32_t modificationNumber, std::uint32_t creationDate,
                                            std::uint32_t modificationDate, std::uint32_t backupDate)
{
    m_header.assign(kHeaderSize, 0);
    std::uint8_t* h = m_header.data();
    PutLe32(h, kHeaderSize);
    PutLe16(h + 4, 1);
    if (name)
        std::memcpy(h + 6, name, std::min<std::size_t>(std::strlen(name), 31));
    PutLe32(h + 40, version);
    PutLe32(h + 44, creator);
    PutLe32(h + 48, type);
    PutLe16(h + 52, flags);
    PutLe32(h + 56, modificationDate);
    PutLe32(h + 60, modificationNumber);
    PutLe32(h + 64, creationDate);
    PutLe32(h + 68, backupDate);
    m_bDirty = true;
    return kOk;
}

std::int32_t CDesktopStore::ReadBytes(std::uint8_t* buffer, std::size_t& length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(m_nFd, buffer + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            length = done;
            return kReadFailed;
        }
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    const std::size_t asked = length;
    length = done;
    if (done == asked)
        return kOk;
    return done == 0 ? kReadNothing : kReadShort;
}

std::int32_t CDesktopStore::ReadExact(std::uint8_t* buffer, std::size_t n)
{
    return ReadBytes(buffer, n);
}

std::int32_t CDesktopStore::Load()
{
    m_bDirty = false;
    if (m_strPath.empty())
        return kEmptyPath;
    if (m_nFd < 0)
        return kFileNotOpen;
    const auto finish = [this](std::int32_t code) {
        CloseFile();
        m_bDirty = false;
        return code;
    };
    // What the file holds bounds every size that it claims.
    struct stat info {};
    if (::fstat(m_nFd, &info) != 0)
        return finish(kReadFailed);
    std::uint64_t remaining = std::uint64_t(info.st_size);

    m_header.assign(kHeaderSize, 0);
    PutLe32(m_header.data(), kHeaderSize);
    const std::int32_t headerResult = ReadExact(m_header.data(), kHeaderSize);
    if (headerResult == kReadNothing)
        return finish(kOk);
    if (headerResult != kOk)
        return finish(kHeaderUnreadable);
    remaining = remaining > kHeaderSize ? remaining - kHeaderSize : 0;

    // A block size larger than the bytes left cannot be right; refuse it before allocating.
    const auto readBlock = [&](std::uint32_t size, std::vector<std::uint8_t>& block) {
        if (size > remaining)
            return false;
        block.assign(size, 0);
        remaining -= size;
        return ReadExact(block.data(), size) == kOk;
    };
    const std::uint32_t appInfoSize = Le32(m_header.data() + 76);
    if (appInfoSize > 0 && !readBlock(appInfoSize, m_appInfo))
        return finish(kAppInfoUnreadable);
    const std::uint32_t sortInfoSize = Le32(m_header.data() + 80);
    if (sortInfoSize > 0 && !readBlock(sortInfoSize, m_sortInfo))
        return finish(kSortInfoUnreadable);

    const std::uint32_t wanted = Le32(m_header.data() + 72);
    std::vector<std::uint8_t> buffer(kRecordBufferSize);
    std::int32_t loaded = 0;
    while (std::uint32_t(loaded) < wanted) {
        std::fill(buffer.begin(), buffer.end(), 0);
        if (ReadExact(buffer.data(), kRecordHeaderSize) != kOk)
            return finish(kRecordUnreadable);
        const std::uint32_t total = Le32(buffer.data());
        if (total < kRecordHeaderSize || total > kRecordBufferSize)
            return finish(kRecordUnreadable);
        const std::size_t dataBytes = total - kRecordHeaderSize;
        if (dataBytes > 0)
            if (std::int32_t result = ReadExact(buffer.data() + kRecordHeaderSize, dataBytes))
                return finish(result);
        PutLe32(buffer.data() + 36, std::uint32_t(dataBytes));
        if (std::int32_t result = AddLoadedRecord(buffer.data(), total))
            return finish(result);
        ++loaded;
    }
    return finish(kOk);
}

std::int32_t CDesktopStore::AddLoadedRecord(const std::uint8_t* buffer, std::size_t size)
{
    CSyncRecord record;
    record.SetId(std::int32_t(Le32(buffer + 16)));
    record.SetCategory(std::int32_t(Le32(buffer + 28)));
    const std::uint32_t length = Le32(buffer + 36);
    const std::uint32_t offset = Le32(buffer + 8);
    if (length > 0) {
        if (offset > size || length > size - offset)
            return kRecordUnreadable;
        record.SetData(std::int32_t(length), buffer + offset);
    }
    record.SetPosition(-1);
    const std::uint32_t status = Le32(buffer + 24);
    record.SetModified(status & FileStatus::kModified);
    record.SetDeleted(status & FileStatus::kDeleted);
    record.SetArchived(status & FileStatus::kArchived);
    record.SetNotOnHandheld(status & FileStatus::kNotOnHandheld);
    record.SetPrivate(status & FileStatus::kPrivate);
    if (m_nSyncType == SyncType::kSlow)
        record.SetPending(true);
    return WriteRecord(record);
}
