#include "conduit/HandheldStore.h"

#include "conduit/ConduitCodes.h"
#include "conduit/ConduitLog.h"
#include "platform/sync/SyncProperties.h"

#include <cstring>

using namespace ConduitCode;

CHandheldStore::CHandheldStore(CConduitLog* log, std::uint32_t flags, const char* name, std::uint32_t creator,
                               std::uint32_t type, std::uint16_t dbFlags, std::uint16_t version,
                               std::uint8_t cardNumber, std::int32_t syncType)
    : CSyncStore(log, flags, syncType), m_dwCreator(creator), m_dwType(type), m_wDbFlags(dbFlags),
      m_wVersion(version), m_byCardNumber(cardNumber), m_bRecordDb((dbFlags & 1u) == 0)
{
    SetName(name);
}

CHandheldStore::~CHandheldStore()
{
    if (IsOpen())
        Close(true);
}

std::int32_t CHandheldStore::SetName(const char* name)
{
    if (IsOpen())
        return kNotWhileOpen;
    m_strName.clear();
    if (!name)
        return kOk;
    if (std::strlen(name) >= 32)
        return kTooLong;
    m_strName = name;
    return kOk;
}

std::int32_t CHandheldStore::OpenForSync()
{
    switch (m_nSyncType) {
    case SyncType::kFast:
    case SyncType::kSlow:
    case SyncType::kHandheldOverwritesDesktop:
    case SyncType::kInstall:
        return Open(2);
    case SyncType::kDoNothing:
        return kOk;
    case SyncType::kDesktopOverwritesHandheld:
    case SyncType::kBackup:
    case SyncType::kRestore:
        return Open(3);
    default:
        return kBadSyncTypeInFlow;
    }
}

std::int32_t CHandheldStore::Open(int mode)
{
    if (mode >= 0 && mode <= 2) {
        static constexpr std::uint8_t kModes[] = {kSyncModeRead, kSyncModeWrite, kSyncModeReadWrite};
        const std::int32_t result = SyncOpenDB(m_strName.c_str(), m_byCardNumber, m_byHandle, kModes[mode]);
        if (result != kOk) {
            m_byHandle = 0;
            m_strFailure = SyncLastErrorText();
        }
        return result == kSyncErrNotFound ? kHandheldDbMissing : result;
    }
    if (mode != 3)
        return kNotSupported;
    SyncDeleteDB(m_strName.c_str(), m_byCardNumber);
    SyncCreateBlock create;
    create.creator = m_dwCreator;
    create.flags = m_wDbFlags;
    create.cardNumber = m_byCardNumber;
    std::memcpy(create.name, m_strName.c_str(), m_strName.size() + 1);
    create.type = m_dwType;
    create.version = m_wVersion;
    const std::int32_t result = SyncCreateDB(create);
    if (result == kOk) {
        m_byHandle = create.dbHandle;
        return kOk;
    }
    if (m_pLog)
        m_pLog->LogCreateFailed(result,
                                m_pLog->FormatDatabaseInfo(m_strName.c_str(), m_dwCreator, m_dwType, m_wDbFlags, m_wVersion),
                                true);
    return result;
}

std::int32_t CHandheldStore::Close(bool keepFlags)
{
    if (!IsOpen())
        return kHandheldNotOpen;
    std::int32_t reset = kOk;
    if (!keepFlags) {
        reset = SyncResetSyncFlags(m_byHandle);
        if (reset != kOk && m_pLog)
            m_pLog->LogResetFlagsFailed(reset, true);
    }
    const std::int32_t closed = SyncCloseDB(m_byHandle);
    if (closed != kOk) {
        m_strFailure = SyncLastErrorText();
        if (m_pLog)
            m_pLog->LogCloseFailed(closed, true);
    }
    m_byHandle = 0;
    return reset != kOk ? reset : closed;
}

std::int32_t CHandheldStore::GetRecordCount(std::int32_t& count)
{
    std::uint16_t n = 0;
    const std::int32_t result = SyncGetDBRecordCount(m_byHandle, n);
    if (result != kOk)
        return result;
    m_nRecordCount = n;
    count = n;
    return kOk;
}

std::int32_t CHandheldStore::PrepareBuffer()
{
    m_raw = SyncRecordBlock{};
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    else
        std::fill(m_buffer.begin(), m_buffer.end(), 0);
    m_raw.dbHandle = m_byHandle;
    m_raw.buffer = m_buffer.data();
    m_raw.bufferSize = kBufferSize;
    return kOk;
}

std::int32_t CHandheldStore::ReadById(std::int32_t id, CSyncRecord& record, bool log)
{
    PrepareBuffer();
    m_raw.recordId = std::uint32_t(id);
    const std::int32_t result = SyncReadRecordById(m_raw);
    if (result == kOk) {
        record.FromRaw(m_raw);
        return kOk;
    }
    record.Clear();
    record.SetId(id);
    if (log && m_pLog)
        m_pLog->LogReadFailed(result, record, true);
    return result;
}

std::int32_t CHandheldStore::ReadByIndexInto(std::int32_t index, CSyncRecord& record)
{
    std::fill(m_buffer.begin(), m_buffer.end(), 0);
    m_raw = SyncRecordBlock{};
    m_raw.dbHandle = m_byHandle;
    m_raw.buffer = m_buffer.data();
    m_raw.bufferSize = kBufferSize;
    m_raw.recordIndex = std::uint16_t(index);
    const std::int32_t result = SyncReadRecordByIndex(m_raw);
    if (result == kOk)
        record.FromRaw(m_raw);
    return result;
}

std::int32_t CHandheldStore::BeginSync()
{
    switch (m_nSyncType) {
    case SyncType::kFast:
        return ReadModifiedRecords();
    case SyncType::kSlow:
    case SyncType::kHandheldOverwritesDesktop:
    case SyncType::kInstall:
        return ReadAllRecords();
    default:
        return kOk;
    }
}

std::int32_t CHandheldStore::ReadAllRecords()
{
    std::int32_t n = 0;
    if (std::int32_t result = GetRecordCount(n))
        return result;
    GrowRecords(2 * n);
    PrepareBuffer();
    std::int32_t i = 0;
    for (; i < n; ++i) {
        CSyncRecord record;
        const std::int32_t result = ReadByIndexInto(i, record);
        if (result == kSyncErrNotFound)
            continue;
        if (result != kOk) {
            CSyncRecord failed;
            failed.SetPosition(i);
            if (m_pLog)
                m_pLog->LogReadFailed(result, failed, true);
            m_nHighWater = i + 1;
            return result;
        }
        record.SetPosition(i);
        m_apRecords[std::size_t(i)] = std::make_unique<CSyncRecord>(record);
    }
    m_nHighWater = i;
    return kOk;
}

std::int32_t CHandheldStore::ReadModifiedRecords()
{
    std::int32_t n = 0;
    if (std::int32_t result = GetRecordCount(n))
        return result;
    GrowRecords(2 * n);
    PrepareBuffer();
    for (;;) {
        std::fill(m_buffer.begin(), m_buffer.end(), 0);
        const std::int32_t result = SyncReadNextModifiedRec(m_raw);
        if (result == kSyncErrNotFound)
            return kOk;
        if (result != kOk) {
            CSyncRecord failed;
            failed.SetPosition(m_raw.recordIndex);
            if (m_pLog)
                m_pLog->LogReadFailed(result, failed, true);
            return result;
        }
        const std::int32_t position = m_raw.recordIndex;
        if (position >= GetCapacity())
            return kPositionBeyondArray;
        auto record = std::make_unique<CSyncRecord>(m_raw);
        record->SetPosition(position);
        m_apRecords[std::size_t(position)] = std::move(record);
        if (position >= m_nHighWater)
            m_nHighWater = position + 1;
    }
}

std::int32_t CHandheldStore::NextInAll(CSyncRecord& record)
{
    if (m_nSyncType != SyncType::kFast) {
        if (m_nIterPos >= m_nRecordCount || m_nIterPos >= GetCapacity() || !m_apRecords[std::size_t(m_nIterPos)])
            return kNoMoreRecords;
        record.Assign(*m_apRecords[std::size_t(m_nIterPos++)]);
        return kOk;
    }
    if (m_nIterPos >= m_nHighWater)
        return kNoMoreRecords;
    const std::int32_t position = m_nIterPos;
    if (const CSyncRecord* held = RecordAt(position)) {
        record.Assign(*held);
        ++m_nIterPos;
        return kOk;
    }
    PrepareBuffer();
    const std::int32_t result = ReadByIndexInto(position, record);
    if (result != kOk) {
        record.Clear();
        record.SetPosition(position);
        if (m_pLog)
            m_pLog->LogReadFailed(result, record, true);
        return result;
    }
    record.SetPosition(position);
    PlaceRecord(position, std::make_unique<CSyncRecord>(record));
    m_nIterPos = position + 1;
    return kOk;
}

std::int32_t CHandheldStore::WriteExisting(CSyncRecord& record)
{
    PrepareBuffer();
    if (std::int32_t result = record.ToRaw(m_raw))
        return result;
    m_raw.dbHandle = m_byHandle;
    const std::int32_t result = m_bRecordDb ? SyncWriteRec(m_raw) : SyncWriteResourceRec(m_raw);
    if (result == kOk) {
        record.SetPosition(m_raw.recordIndex);
        record.SetId(std::int32_t(m_raw.recordId));
    }
    return result;
}

std::int32_t CHandheldStore::WriteRecord(CSyncRecord& record)
{
    record.ClearStatus();
    return WriteExisting(record);
}

std::int32_t CHandheldStore::ReplaceRecordAt(std::int32_t position, CSyncRecord& record)
{
    if (position == -1)
        return kNoSuchRecord;
    if (position < 0 || position >= GetCapacity())
        return kPositionBeyondArray;
    record.SetPosition(position);
    record.SetHandheldPosition(-1);
    if (std::int32_t result = WriteExisting(record))
        return result;
    auto& slot = m_apRecords[std::size_t(position)];
    if (slot)
        slot->Assign(record);
    else
        slot = std::make_unique<CSyncRecord>(record);
    slot->SetPosition(position);
    if (position >= m_nHighWater)
        m_nHighWater = position + 1;
    return kOk;
}

std::int32_t CHandheldStore::DeleteRecord(CSyncRecord& record)
{
    PrepareBuffer();
    if (std::int32_t result = record.ToRaw(m_raw))
        return result;
    m_raw.dbHandle = m_byHandle;
    return m_bRecordDb ? SyncDeleteRec(m_raw) : SyncDeleteResourceRec(m_raw);
}

std::int32_t CHandheldStore::PurgeDeleted()
{
    const std::int32_t result = SyncPurgeDeletedRecs(m_byHandle);
    if (result != kOk && m_pLog)
        m_pLog->LogPurgeFailed(result, true);
    return result;
}

std::int32_t CHandheldStore::EndSync()
{
    switch (m_nSyncType) {
    case SyncType::kInstall:
        return Close(true);
    case SyncType::kDoNothing:
        return kOk;
    default:
        return Close(false);
    }
}

std::int32_t CHandheldStore::GetRecordIds(std::int32_t* ids, std::int32_t& count)
{
    std::int32_t n = 0;
    if (std::int32_t result = GetRecordCount(n))
        return result;
    if (count < n) {
        count = n;
        return kBufferTooSmall;
    }
    if (!ids)
        return kNullArgument;
    std::vector<std::uint32_t> raw(std::size_t(n) + 1);
    SyncPositionMap map{m_byHandle, 0, std::uint16_t(n), 0, std::uint16_t(n), raw.data()};
    if (std::int32_t result = SyncReadPositionXMap(map))
        return result;
    for (std::uint16_t i = 0; i < map.delivered; ++i) {
        std::uint8_t b[4];
        std::memcpy(b, &raw[i], 4);
        ids[i] = std::int32_t((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3]);
    }
    count = map.delivered;
    return kOk;
}

std::int32_t CHandheldStore::Sort(int)
{
    return kNotSupported;
}
