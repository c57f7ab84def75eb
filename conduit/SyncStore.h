#pragma once
// One side of a synchronisation: an array of owned records with positions, iteration modes,
// lookup by id and the record operations the engine and the action executor call. The handheld
// store and the desktop stores derive from it; an operation a store does not offer answers
// ConduitCode::kNotSupported.
#include "conduit/SyncRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

class CConduitLog;

namespace IterationMode {
constexpr int kAll = 0;
constexpr int kChanged = 1;
constexpr int kPending = 7;
constexpr int kHighest = 9;
} // namespace IterationMode

class CSyncStore {
public:
    static constexpr int kGrowBy = 2000;

    CSyncStore(CConduitLog* log, std::uint32_t flags, std::int32_t syncType);
    virtual ~CSyncStore();
    CSyncStore(const CSyncStore&) = delete;
    CSyncStore& operator=(const CSyncStore&) = delete;

    virtual std::int32_t Open(int mode);
    virtual std::int32_t OpenForSync();
    virtual std::int32_t Close(bool keepFlags);
    virtual std::int32_t GetRecordCount(std::int32_t& count);
    virtual std::int32_t FindIndexById(std::int32_t id) const;
    virtual std::int32_t ReadById(std::int32_t id, CSyncRecord& record, bool log);
    virtual std::int32_t FirstRecord(CSyncRecord& record);
    virtual std::int32_t NextRecord(CSyncRecord& record);
    virtual std::int32_t FirstUnvisited(CSyncRecord& record);
    virtual std::int32_t FirstModified(CSyncRecord& record);
    virtual std::int32_t AddRecord(CSyncRecord& record);
    virtual std::int32_t WriteRecord(CSyncRecord& record);
    virtual std::unique_ptr<CSyncRecord> CloneRecord(const CSyncRecord& record) const;
    virtual std::int32_t DeleteRecord(CSyncRecord& record);
    virtual std::int32_t ReplaceRecordAt(std::int32_t position, CSyncRecord& record);
    virtual std::int32_t PurgeDeleted();
    virtual std::int32_t Sort(int kind);
    virtual std::int32_t BeginSync();
    virtual std::int32_t EndSync();
    virtual std::int32_t SetDatabaseInfo(const char* name, std::uint16_t flags, std::uint32_t type,
                                         std::uint32_t creator, std::uint16_t version, std::uint32_t modificationNumber,
                                         std::uint32_t creationDate, std::uint32_t modificationDate,
                                         std::uint32_t backupDate);
    virtual std::int32_t GetRecordIds(std::int32_t* ids, std::int32_t& count);
    virtual bool HasAppInfo() const { return (m_dwFlags & 2u) != 0; }

    // Steps of the iteration modes: the next matching record from the iteration position on.
    virtual std::int32_t NextInAll(CSyncRecord& record);
    virtual std::int32_t NextChanged(CSyncRecord& record);
    virtual std::int32_t NextPending(CSyncRecord& record);

    void ClearRecords();
    std::int32_t GrowRecords(std::int32_t positions);

    std::int32_t GetSyncType() const { return m_nSyncType; }
    std::int32_t GetCapacity() const { return std::int32_t(m_apRecords.size()); }
    std::int32_t GetHighWater() const { return m_nHighWater; }
    std::int32_t HeldRecords() const { return m_nRecordCount; }
    // The record held at a position, or nullptr.
    const CSyncRecord* RecordAt(std::int32_t position) const;

    std::int32_t m_nYieldInterval = 100;

    // What went wrong in the store's last failure, in words, when the store knows more than its
    // code says (the file and the system's reason); empty otherwise.
    const std::string& FailureText() const { return m_strFailure; }

protected:
    // Scans from the iteration position for a record that matches, copies it out and moves on.
    template <typename Match>
    std::int32_t NextMatching(CSyncRecord& record, Match match);
    // Puts an owned record at a position, growing the array as needed.
    std::int32_t PlaceRecord(std::int32_t position, std::unique_ptr<CSyncRecord> record);
    void SortChangedFirst();

    std::vector<std::unique_ptr<CSyncRecord>> m_apRecords;
    std::int32_t m_nRecordCount = 0;
    std::int32_t m_nHighWater = 0;
    std::int32_t m_nSyncType = 0;
    int m_nIterMode = IterationMode::kAll;
    std::int32_t m_nIterPos = 0;
    std::uint32_t m_dwFlags = 0;
    CConduitLog* m_pLog = nullptr;
    std::string m_strFailure;
};

template <typename Match>
std::int32_t CSyncStore::NextMatching(CSyncRecord& record, Match match)
{
    while (m_nIterPos < m_nHighWater && m_nIterPos < GetCapacity()) {
        const CSyncRecord* held = m_apRecords[std::size_t(m_nIterPos++)].get();
        if (held && match(*held)) {
            record.Assign(*held);
            return 0;
        }
    }
    return 0x110F;
}
