#include "conduit/SyncEngine.h"

#include "conduit/ConduitCodes.h"
#include "conduit/ConduitStrings.h"
#include "conduit/DesktopStore.h"
#include "conduit/HandheldStore.h"
#include "conduit/ResultText.h"

#include "platform/sync/HotSyncLog.h"

#include <cstdio>
#include <cstring>
#include <new>

using namespace ConduitCode;

namespace {
namespace Bit {
constexpr std::uint32_t kDeleteDesktop = 0x1;
constexpr std::uint32_t kArchiveDesktop = 0x2;
constexpr std::uint32_t kDeleteHandheld = 0x4;
constexpr std::uint32_t kArchiveHandheld = 0x8;
constexpr std::uint32_t kDesktopToHandheld = 0x10;
constexpr std::uint32_t kHandheldToDesktop = 0x20;
constexpr std::uint32_t kHandheldReplacesDesktop = 0x40;
constexpr std::uint32_t kDesktopReplacesHandheld = 0x80;
constexpr std::uint32_t kDuplicateIfDifferent = 0x100;
constexpr std::uint32_t kKeepBothArchivedOnHandheld = 0x200;
constexpr std::uint32_t kKeepBothArchivedOnDesktop = 0x400;
constexpr std::uint32_t kArchiveChangedOnBoth = 0x800;
constexpr std::uint32_t kDuplicateConflict = 0x2000;
constexpr std::uint32_t kDeleteIdOnHandheld = 0x10000;
constexpr std::uint32_t kLogModifiedAndDeleted = 0x1000000;
} // namespace Bit

bool IsFastOrSlow(std::int32_t type)
{
    return type == SyncType::kFast || type == SyncType::kSlow;
}
} // namespace

CSyncEngine::CSyncEngine(const SyncProperties& properties, std::uint32_t flags)
    : m_properties(properties), m_nDatabases(properties.dbCount), m_dwFlags(flags)
{
    const char* name = LoadConduitString(ConduitString::kName);
    m_pLog = std::make_unique<CConduitLog>(name ? std::string(name).substr(0, 256).c_str() : "");
}

CSyncEngine::~CSyncEngine()
{
    DeleteHandheldStore();
    DeleteDesktopStore();
    DeleteBackupStore();
    CloseArchiveStores();
    if (m_dwConduitHandle != 0)
        UnregisterConduit(true);
}

std::int32_t CSyncEngine::Run()
{
    if (m_properties.syncType > SyncType::kHighest || m_properties.syncType < 0)
        return kBadSyncType;
    if (m_properties.syncType == SyncType::kDoNothing)
        return kOk;

    m_productText.assign(255, 0);
    m_systemInfo = SyncSystemInfo{};
    m_systemInfo.productTextCapacity = 255;
    m_systemInfo.productText = m_productText.data();
    if (std::int32_t result = SyncReadSystemInfo(m_systemInfo))
        return result;
    if (std::int32_t result = RegisterConduit())
        return result;

    // Count the capture databases, then collect them in a second search.
    SyncFindParams params;
    params.type = kCaptureType;
    params.creator = kCaptureCreator;
    SyncFindResult hit;
    std::int32_t count = 0;
    params.searchFlags = kSyncFindNewSearch;
    while (SyncFindDbByTypeCreator(params, hit) == kSyncOk) {
        ++count;
        params.searchFlags = 0;
    }
    m_aEntries.clear();
    params.searchFlags = kSyncFindNewSearch;
    while (std::int32_t(m_aEntries.size()) < count && SyncFindDbByTypeCreator(params, hit) == kSyncOk) {
        auto entry = std::make_unique<SyncDbEntry>(hit.entry);
        entry->cardNumber = 0;
        m_aEntries.push_back(std::move(entry));
        params.searchFlags = 0;
    }
    m_apEntryList.clear();
    for (auto& entry : m_aEntries)
        m_apEntryList.push_back(entry.get());
    m_nDatabases = std::int32_t(m_apEntryList.size());
    m_properties.dbList = m_apEntryList.data();
    m_properties.dbCount = std::uint16_t(m_nDatabases);

    // One database that fails keeps none of the others off the desktop: each failure is logged
    // and the HotSync goes on, returning the first failure. Only a handheld that can no longer be
    // reached ends it early, as every later database would fail the same way. Files that hold no
    // readable database are named first and count as failures too: one of them may have been a
    // capture that an interrupted copy cut short.
    std::int32_t firstFailure = ReportUnreadableFiles();
    for (int i = 0; i < m_nDatabases; ++i) {
        if (SelectDatabase(i) != kOk)
            break;
        std::int32_t result = kOk;
        switch (m_properties.syncType) {
        case SyncType::kFast:
        case SyncType::kSlow:
            result = m_properties.syncType == SyncType::kFast ? FastSync() : SlowSync();
            if (result == kRunAgain)
                result = m_properties.syncType == SyncType::kHandheldOverwritesDesktop ? SyncHandheldToDesktop()
                                                                                        : SyncDesktopToHandheld();
            break;
        case SyncType::kHandheldOverwritesDesktop:
        case SyncType::kInstall:
            result = SyncHandheldToDesktop();
            break;
        case SyncType::kDoNothing:
            break;
        case SyncType::kDesktopOverwritesHandheld:
        case SyncType::kBackup:
        case SyncType::kRestore:
            result = SyncDesktopToHandheld();
            break;
        default:
            result = kBadSyncTypeInFlow;
            break;
        }
        if (result != kOk)
            LogDatabaseFailed(result);
        DeleteHandheldStore();
        DeleteDesktopStore();
        DeleteBackupStore();
        CloseArchiveStores();
        if (result != kOk && firstFailure == kOk)
            firstFailure = result;
        if (IsCommunicationError(result))
            break;
    }

    m_pCurrentEntry = nullptr;
    m_properties.dbList = nullptr;
    m_apEntryList.clear();
    m_aEntries.clear();
    const std::int32_t unregistered = UnregisterConduit(firstFailure != kOk);
    return firstFailure != kOk ? firstFailure : unregistered;
}

std::int32_t CSyncEngine::ReportUnreadableFiles()
{
    std::vector<SyncUnreadableFile> files;
    if (const std::int32_t listed = SyncListUnreadableFiles(files)) {
        LogFailure("The handheld's files could not be listed", DescribeResult(listed), listed);
        return listed;
    }
    for (const SyncUnreadableFile& file : files)
        LogFailure("File \"" + LogEscape(file.fileName) + "\" was not synchronized", file.reason, file.code);
    return files.empty() ? kOk : files.front().code;
}

void CSyncEngine::LogFailure(const std::string& what, const std::string& reason, std::int32_t code)
{
    char codeText[16];
    std::snprintf(codeText, sizeof codeText, "%x", unsigned(code));
    m_pLog->LogMessage(what + ": " + LogEscape(reason) + ". Error Code " + codeText);
}

void CSyncEngine::LogDatabaseFailed(std::int32_t code)
{
    std::string reason;
    for (const CSyncStore* store : {static_cast<const CSyncStore*>(m_pHandheldStore.get()),
                                    static_cast<const CSyncStore*>(m_pDesktopStore.get()),
                                    static_cast<const CSyncStore*>(m_pBackupStore.get())})
        if (reason.empty() && store)
            reason = store->FailureText();
    if (reason.empty())
        reason = DescribeResult(code);
    std::string name;
    if (m_pCurrentEntry)
        name.assign(m_pCurrentEntry->name, strnlen(m_pCurrentEntry->name, sizeof m_pCurrentEntry->name));
    LogFailure("Database \"" + LogEscape(name) + "\" was not synchronized", reason, code);
}

std::int32_t CSyncEngine::SelectDatabase(int index)
{
    if (m_properties.dbList) {
        if (index < 0 || index >= m_properties.dbCount)
            return kNoSuchRecord;
        m_pCurrentEntry = m_properties.dbList[index];
        return kOk;
    }
    auto entry = std::make_unique<SyncDbEntry>();
    entry->creator = m_properties.creator;
    entry->type = m_properties.type;
    if (index >= 0 && index < 32 && m_properties.remoteNames[index])
        std::strncpy(entry->name, m_properties.remoteNames[index], sizeof entry->name - 1);
    m_pOwnEntry = std::move(entry);
    m_pCurrentEntry = m_pOwnEntry.get();
    return kOk;
}

std::int32_t CSyncEngine::RegisterConduit()
{
    const std::int32_t result = SyncRegisterConduit(m_dwConduitHandle);
    if (result != kOk) {
        m_dwConduitHandle = 0;
        return result;
    }
    m_pLog->LogStart();
    return kOk;
}

std::int32_t CSyncEngine::UnregisterConduit(bool failed)
{
    if (m_dwConduitHandle == 0)
        return kOk;
    m_pLog->LogEnd(failed);
    const std::int32_t result = SyncUnregisterConduit(m_dwConduitHandle);
    m_dwConduitHandle = 0;
    return result;
}

std::int32_t CSyncEngine::CreateHandheldStore()
{
    DeleteHandheldStore();
    const SyncDbEntry& e = *m_pCurrentEntry;
    m_pHandheldStore.reset(new (std::nothrow) CHandheldStore(m_pLog.get(), m_dwFlags, e.name, e.creator, e.type,
                                                             e.flags, 0, std::uint8_t(e.cardNumber),
                                                             m_properties.syncType));
    if (!m_pHandheldStore)
        return kOutOfMemory;
    return m_pHandheldStore->OpenForSync();
}

std::int32_t CSyncEngine::CreateDesktopStore()
{
    DeleteDesktopStore();
    m_pDesktopStore.reset(new (std::nothrow) CDesktopStore(m_pLog.get(), m_dwFlags, m_pCurrentEntry->name,
                                                           m_properties.localFileName, m_properties.desktopFolder,
                                                           m_properties.syncType));
    if (!m_pDesktopStore)
        return kOutOfMemory;
    return m_pDesktopStore->OpenForSync();
}

std::int32_t CSyncEngine::CreateBackupStore()
{
    // The generic engine keeps no backup; the product's engine makes one.
    DeleteBackupStore();
    return kOk;
}

std::int32_t CSyncEngine::OpenStores()
{
    m_bCategoriesChanged = false;
    for (std::int32_t& entry : m_aCategoryMap)
        entry = -1;
    if (!m_pCurrentEntry)
        return kNullArgument;

    std::int32_t result = CreateHandheldStore();
    if (result == kHandheldDbMissing && IsFastOrSlow(m_properties.syncType)) {
        m_properties.syncType = SyncType::kDesktopOverwritesHandheld;
        return kRunAgain;
    }
    if (result != kOk)
        return result;
    result = CreateDesktopStore();
    if (result == kDesktopFileMissing && IsFastOrSlow(m_properties.syncType)) {
        m_properties.syncType = SyncType::kHandheldOverwritesDesktop;
        return kRunAgain;
    }
    if (result != kOk)
        return result;
    return CreateBackupStore();
}

std::int32_t CSyncEngine::EndStores()
{
    // Every store is ended even after one has failed: a handheld database that cannot be closed
    // must not cost the capture its save. The backup store copies only a save that succeeded.
    std::int32_t first = kOk;
    for (CSyncStore* store : {m_pHandheldStore.get(), m_pDesktopStore.get(), m_pBackupStore.get()}) {
        if (!store)
            continue;
        const std::int32_t result = store->EndSync();
        if (first == kOk)
            first = result;
    }
    return first;
}

std::int32_t CSyncEngine::SyncHandheldToDesktop()
{
    if (std::int32_t result = OpenStores())
        return result;
    const SyncDbEntry& e = *m_pCurrentEntry;
    m_pDesktopStore->SetDatabaseInfo(e.name, e.flags, e.type, e.creator, e.version, e.modificationNumber,
                                     e.creationDate, e.modificationDate, e.backupDate);
    if (std::int32_t result = m_pHandheldStore->BeginSync())
        return result;
    if (std::int32_t result = m_pDesktopStore->BeginSync())
        return result;
    if (std::int32_t result = CopyAppInfoToDesktop())
        return result;

    CSyncRecord h;
    std::int32_t result = m_pHandheldStore->FirstRecord(h);
    while (result == kOk) {
        CSyncRecord none;
        result = ExecuteAction(LookupHandheldToDesktopAction(h.GetStatus() << 16), h, none);
        if (result == kOk)
            result = m_pHandheldStore->NextRecord(h);
    }
    if (result != kNoMoreRecords)
        return result;
    return EndStores();
}

std::int32_t CSyncEngine::SyncDesktopToHandheld()
{
    if (std::int32_t result = OpenStores())
        return result;
    if (std::int32_t result = m_pHandheldStore->BeginSync())
        return result;
    if (std::int32_t result = m_pDesktopStore->BeginSync())
        return result;
    if (std::int32_t result = CopyAppInfoToHandheld())
        return result;

    CSyncRecord d;
    std::int32_t result = m_pDesktopStore->FirstRecord(d);
    while (result == kOk) {
        CSyncRecord none;
        result = ExecuteAction(LookupDesktopToHandheldAction(d.GetStatus() & 0xFFFF), none, d);
        if (result == kOk)
            result = m_pDesktopStore->NextRecord(d);
    }
    if (result != kNoMoreRecords)
        return result;
    return EndStores();
}

std::int32_t CSyncEngine::FastSync()
{
    return TwoWaySync(&CSyncStore::FirstModified, &CSyncStore::FirstModified);
}

std::int32_t CSyncEngine::SlowSync()
{
    return TwoWaySync(&CSyncStore::FirstRecord, &CSyncStore::FirstUnvisited);
}

std::int32_t CSyncEngine::TwoWaySync(FirstRecordCall firstHandheld, FirstRecordCall firstDesktop)
{
    if (std::int32_t result = OpenStores())
        return result;
    if (std::int32_t result = SyncAppInfo())
        return result;
    if (std::int32_t result = m_pHandheldStore->BeginSync())
        return result;
    if (std::int32_t result = m_pDesktopStore->BeginSync())
        return result;

    CSyncRecord record;
    std::int32_t result = (m_pHandheldStore.get()->*firstHandheld)(record);
    while (result == kOk) {
        result = SyncHandheldRecord(record);
        if (result == kOk)
            result = m_pHandheldStore->NextRecord(record);
    }
    if (result == kNoMoreRecords) {
        result = (m_pDesktopStore.get()->*firstDesktop)(record);
        while (result == kOk) {
            result = SyncDesktopRecord(record);
            if (result == kOk)
                result = m_pDesktopStore->NextRecord(record);
        }
    }
    if (result != kNoMoreRecords)
        return result;
    if (std::int32_t finished = FinishSync())
        return finished;
    return EndStores();
}

std::int32_t CSyncEngine::SyncHandheldRecord(CSyncRecord& h)
{
    CSyncRecord d;
    const bool onDesktop = m_pDesktopStore->ReadById(h.GetId(), d, false) == kOk;
    const std::uint32_t desktopStatus = onDesktop ? d.GetStatus() : RecordStatus::kAbsent;
    std::uint32_t handheldStatus = h.GetStatus() << 16;
    std::uint32_t action = 0;
    if (m_properties.syncType == SyncType::kSlow) {
        std::uint32_t sameness = 0;
        if (!h.IsDeleted() && onDesktop) {
            sameness = CompareRecords(h, d) != 0 ? 0x10000000 : 0x20000000;
            if (!h.IsModified()) {
                CSyncRecord backup;
                const bool inBackup = m_pBackupStore && m_pBackupStore->ReadById(h.GetId(), backup, false) == kOk;
                if (!inBackup || CompareRecords(h, backup) != 0) {
                    h.SetModified(true);
                    handheldStatus = h.GetStatus() << 16;
                }
            }
        }
        action = LookupSlowHandheldAction(handheldStatus | desktopStatus | sameness);
    } else {
        action = LookupFastHandheldAction(handheldStatus | desktopStatus);
    }
    return ExecuteAction(action, h, d);
}

std::int32_t CSyncEngine::SyncDesktopRecord(CSyncRecord& d)
{
    CSyncRecord h;
    const std::int32_t found = m_pHandheldStore->ReadById(d.GetId(), h, false);
    if (found == kSyncErrNotFound)
        d.SetNotOnHandheld(true);
    else if (found != kOk)
        return found;
    const std::uint32_t action = m_properties.syncType == SyncType::kSlow ? LookupSlowDesktopAction(d.GetStatus())
                                                                           : LookupFastDesktopAction(d.GetStatus());
    return ExecuteAction(action, h, d);
}

std::int32_t CSyncEngine::SyncCategories()
{
    return kOk; // the category merge is not used by this conduit
}

std::int32_t CSyncEngine::SyncAppInfo()
{
    if (!m_pHandheldStore->HasAppInfo() || !m_pDesktopStore->HasAppInfo())
        return kOk;
    return SyncCategories();
}

std::int32_t CSyncEngine::CopyAppInfoToDesktop()
{
    return kOk; // stores of this conduit carry no application information
}

std::int32_t CSyncEngine::CopyAppInfoToHandheld()
{
    return kOk;
}

std::int32_t CSyncEngine::ArchiveRecord(CSyncRecord&)
{
    return kNotSupported;
}

std::int32_t CSyncEngine::ExecuteAction(std::uint32_t action, CSyncRecord& h, CSyncRecord& d)
{
    std::int32_t result = kOk;
    for (std::uint32_t bit = 1; bit != 0 && result == kOk; bit <<= 1) {
        if (!(action & bit))
            continue;
        switch (bit) {
        case Bit::kDeleteDesktop:
            result = m_pDesktopStore->DeleteRecord(d);
            break;
        case Bit::kArchiveDesktop:
            result = ArchiveRecord(d);
            if (result == kOk)
                result = m_pDesktopStore->DeleteRecord(d);
            break;
        case Bit::kArchiveHandheld:
            result = ArchiveRecord(h);
            if (result != kOk)
                break;
            [[fallthrough]];
        case Bit::kDeleteHandheld:
            if (!h.IsArchived() && !h.IsDeleted())
                result = m_pHandheldStore->DeleteRecord(h);
            break;
        case Bit::kDesktopToHandheld: {
            const std::int32_t oldId = d.GetId();
            const std::int32_t position = d.GetPosition();
            result = m_pHandheldStore->AddRecord(d);
            if (result != kOk)
                m_pLog->LogAddFailed(result, d, true);
            else if (d.GetId() != oldId)
                result = m_pDesktopStore->ReplaceRecordAt(position, d);
            break;
        }
        case Bit::kHandheldToDesktop:
            result = m_pDesktopStore->AddRecord(h);
            if (result != kOk)
                m_pLog->LogAddFailed(result, h, false);
            break;
        case Bit::kHandheldReplacesDesktop:
            result = m_pDesktopStore->ReplaceRecordAt(d.GetPosition(), h);
            break;
        case Bit::kDesktopReplacesHandheld:
            result = m_pHandheldStore->ReplaceRecordAt(h.GetPosition(), d);
            break;
        case Bit::kDuplicateIfDifferent:
            result = DuplicateIfDifferent(h, d);
            break;
        case Bit::kKeepBothArchivedOnHandheld:
            result = KeepBothArchivedOnHandheld(h, d);
            break;
        case Bit::kKeepBothArchivedOnDesktop:
            result = KeepBothArchivedOnDesktop(h, d);
            break;
        case Bit::kArchiveChangedOnBoth:
            result = ArchiveChangedOnBoth(h, d);
            break;
        case Bit::kDuplicateConflict:
            result = DuplicateConflict(h, d);
            break;
        case Bit::kDeleteIdOnHandheld:
            result = m_pHandheldStore->DeleteRecord(d);
            if (!IsCommunicationError(result))
                result = kOk;
            break;
        case Bit::kLogModifiedAndDeleted:
            m_pLog->LogModifiedAndDeleted(h);
            break;
        default:
            break; // a known state that needs nothing, or a bit that does nothing
        }
    }
    return result;
}

std::int32_t CSyncEngine::DuplicateOnBoth(CSyncRecord& h, CSyncRecord& d)
{
    h.SetPosition(d.GetPosition());
    h.ClearStatus();
    if (std::int32_t result = m_pDesktopStore->ReplaceRecordAt(d.GetPosition(), h))
        return result;
    d.SetId(0);
    if (std::int32_t result = m_pHandheldStore->AddRecord(d)) {
        m_pLog->LogAddFailed(result, d, true);
        return result;
    }
    const std::int32_t result = m_pDesktopStore->AddRecord(d);
    if (result != kOk)
        m_pLog->LogAddFailed(result, d, false);
    else
        m_pLog->LogDuplicated(h);
    return result;
}

std::int32_t CSyncEngine::ArchiveChangedOnBoth(CSyncRecord& h, CSyncRecord& d)
{
    if (CompareRecords(h, d) != 0) {
        if (std::int32_t result = ArchiveRecord(d))
            return result;
        if (std::int32_t result = ArchiveRecord(h))
            return result;
        return m_pDesktopStore->DeleteRecord(d);
    }
    if (std::int32_t result = ArchiveRecord(d))
        return result;
    return m_pDesktopStore->DeleteRecord(h);
}

std::int32_t CSyncEngine::KeepBothArchivedOnDesktop(CSyncRecord& h, CSyncRecord& d)
{
    if (CompareRecords(h, d) == 0) {
        if (std::int32_t result = ArchiveRecord(d))
            return result;
        return m_pDesktopStore->DeleteRecord(h);
    }
    return DuplicateOnBoth(h, d);
}

std::int32_t CSyncEngine::KeepBothArchivedOnHandheld(CSyncRecord& h, CSyncRecord& d)
{
    if (CompareRecords(h, d) == 0)
        return KeepBothArchivedOnDesktop(h, d);
    h.ClearStatus();
    m_pHandheldStore->ReplaceRecordAt(h.GetPosition(), h);
    return DuplicateOnBoth(h, d);
}

std::int32_t CSyncEngine::DuplicateConflict(CSyncRecord& h, CSyncRecord& d)
{
    return DuplicateOnBoth(h, d);
}

std::int32_t CSyncEngine::DuplicateIfDifferent(CSyncRecord& h, CSyncRecord& d)
{
    return CompareRecords(h, d) != 0 ? DuplicateOnBoth(h, d) : kOk;
}

bool CSyncEngine::ConsumeId(std::int32_t* list, std::int32_t count, std::int32_t id)
{
    for (std::int32_t i = 0; i < count; ++i) {
        if (list[i] == id) {
            list[i] = -1;
            return true;
        }
    }
    return false;
}

std::int32_t CSyncEngine::FinishSync()
{
    if (std::int32_t result = m_pHandheldStore->PurgeDeleted())
        return result;
    if (std::int32_t result = m_pDesktopStore->PurgeDeleted()) {
        m_pLog->LogPurgeFailed(result, false);
        return result;
    }
    std::int32_t handheldCount = 0;
    std::int32_t desktopCount = 0;
    if (std::int32_t result = m_pHandheldStore->GetRecordCount(handheldCount))
        return result;
    if (std::int32_t result = m_pDesktopStore->GetRecordCount(desktopCount))
        return result;
    if (handheldCount == desktopCount && m_wCheckCounts == 0)
        return kOk;

    std::vector<std::int32_t> handheldIds(std::size_t(handheldCount) + 1);
    std::vector<std::int32_t> desktopIds(std::size_t(desktopCount) + 1);
    if (std::int32_t result = m_pHandheldStore->GetRecordIds(handheldIds.data(), handheldCount))
        return result;
    if (std::int32_t result = m_pDesktopStore->GetRecordIds(desktopIds.data(), desktopCount))
        return result;
    for (std::int32_t i = 0; i < handheldCount; ++i) {
        if (ConsumeId(desktopIds.data(), desktopCount, handheldIds[std::size_t(i)]))
            continue;
        CSyncRecord record;
        if (std::int32_t result = m_pHandheldStore->ReadById(handheldIds[std::size_t(i)], record, true))
            return result;
        if (std::int32_t result = m_pDesktopStore->AddRecord(record))
            return result;
    }
    for (std::int32_t i = 0; i < desktopCount; ++i) {
        const std::int32_t id = desktopIds[std::size_t(i)];
        if (id == -1)
            continue;
        CSyncRecord record;
        if (std::int32_t result = m_pDesktopStore->ReadById(id, record, true))
            return result;
        const std::int32_t position = record.GetPosition();
        if (std::int32_t result = m_pHandheldStore->AddRecord(record))
            return result;
        if (record.GetId() != id)
            if (std::int32_t result = m_pDesktopStore->ReplaceRecordAt(position, record))
                return result;
    }
    return kOk;
}

void CSyncEngine::CloseArchiveStores()
{
    for (auto& store : m_apArchiveStores) {
        if (store) {
            store->EndSync();
            store.reset();
        }
    }
}
