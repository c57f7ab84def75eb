#pragma once
// The record synchroniser of the conduit: for every handheld capture database it makes a handheld
// store, a desktop store and a backup store, runs the flow the HotSync action asks for, looks up
// what each record pair needs in the state tables and carries it out.
#include "conduit/ConduitLog.h"
#include "conduit/SyncStore.h"
#include "platform/sync/SyncProperties.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSyncEngine {
public:
    // Handheld capture databases: type 'Data', creator 'Kvne'.
    static constexpr std::uint32_t kCaptureType = 0x44617461;
    static constexpr std::uint32_t kCaptureCreator = 0x4B766E65;

    CSyncEngine(const SyncProperties& properties, std::uint32_t flags);
    virtual ~CSyncEngine();
    CSyncEngine(const CSyncEngine&) = delete;
    CSyncEngine& operator=(const CSyncEngine&) = delete;

    virtual std::int32_t Run();
    virtual std::int32_t SyncHandheldToDesktop();
    virtual std::int32_t SyncDesktopToHandheld();
    virtual std::int32_t SlowSync();
    virtual std::int32_t FastSync();

    // Conflict handlers of the action executor.
    virtual std::int32_t DuplicateIfDifferent(CSyncRecord& h, CSyncRecord& d);
    virtual std::int32_t KeepBothArchivedOnHandheld(CSyncRecord& h, CSyncRecord& d);
    virtual std::int32_t KeepBothArchivedOnDesktop(CSyncRecord& h, CSyncRecord& d);
    virtual std::int32_t ArchiveChangedOnBoth(CSyncRecord& h, CSyncRecord& d);
    virtual std::int32_t DuplicateConflict(CSyncRecord& h, CSyncRecord& d);

    virtual std::int32_t SyncCategories();
    virtual std::int32_t SyncAppInfo();
    virtual std::int32_t SyncHandheldRecord(CSyncRecord& h);
    virtual std::int32_t SyncDesktopRecord(CSyncRecord& d);
    // Archiving into per-category archive files is not offered by the generic engine.
    virtual std::int32_t ArchiveRecord(CSyncRecord& record);

    void DeleteDesktopStore() { m_pDesktopStore.reset(); }
    void DeleteHandheldStore() { m_pHandheldStore.reset(); }
    void DeleteBackupStore() { m_pBackupStore.reset(); }
    virtual std::int32_t CreateHandheldStore();
    virtual std::int32_t CreateDesktopStore();
    virtual std::int32_t CreateBackupStore();
    virtual std::int32_t OpenStores();
    virtual std::int32_t SelectDatabase(int index);
    virtual std::int32_t RegisterConduit();
    virtual std::int32_t UnregisterConduit(bool failed);

    virtual std::int32_t ExecuteAction(std::uint32_t action, CSyncRecord& h, CSyncRecord& d);
    static std::uint32_t LookupSlowHandheldAction(std::uint32_t key);
    static std::uint32_t LookupFastHandheldAction(std::uint32_t key);
    static std::uint32_t LookupSlowDesktopAction(std::uint32_t key);
    static std::uint32_t LookupFastDesktopAction(std::uint32_t key);
    static std::uint32_t LookupDesktopToHandheldAction(std::uint32_t key);
    static std::uint32_t LookupHandheldToDesktopAction(std::uint32_t key);
    // Marks id as seen in the list (-1); false when the list does not hold it.
    static bool ConsumeId(std::int32_t* list, std::int32_t count, std::int32_t id);
    virtual std::int32_t FinishSync();
    void CloseArchiveStores();
    virtual std::int32_t CopyAppInfoToDesktop();
    virtual std::int32_t CopyAppInfoToHandheld();
    virtual int CompareRecords(const CSyncRecord& a, const CSyncRecord& b) const { return a.Compare(b); }

    std::int32_t GetSyncType() const { return m_properties.syncType; }
    const SyncDbEntry* CurrentEntry() const { return m_pCurrentEntry; }
    CConduitLog& Log() { return *m_pLog; }
    CSyncStore* HandheldStore() { return m_pHandheldStore.get(); }
    CSyncStore* DesktopStore() { return m_pDesktopStore.get(); }
    CSyncStore* BackupStore() { return m_pBackupStore.get(); }

protected:
    // Fast and slow sync walk both stores the same way; they differ in where each walk starts
    // (modified records only, or every record and then the desktop records not yet visited).
    using FirstRecordCall = std::int32_t (CSyncStore::*)(CSyncRecord&);
    std::int32_t TwoWaySync(FirstRecordCall firstHandheld, FirstRecordCall firstDesktop);

    // The record duplication that several conflict handlers end with.
    std::int32_t DuplicateOnBoth(CSyncRecord& h, CSyncRecord& d);
    // EndSync of handheld, desktop and backup store, all three; the first failure is the result.
    std::int32_t EndStores();
    // One line in the HotSync log for a database whose synchronisation failed: its name and what
    // went wrong, with the code.
    void LogDatabaseFailed(std::int32_t code);
    // Names each .pdb file of the handheld that holds no readable database (a capture an
    // interrupted copy may have cut short) with its reason. The result is the first one's code,
    // or the listing's own when the handheld cannot be listed; 0 when there is none.
    std::int32_t ReportUnreadableFiles();
    // "<what>: <reason>. Error Code <hex>", as in: Database "Run3" was not synchronized: R3.pdb:
    // the file is shorter than a database header. Error Code 4005. What is shown as given, the
    // reason escaped.
    void LogFailure(const std::string& what, const std::string& reason, std::int32_t code);

    std::unique_ptr<CSyncStore> m_pHandheldStore;
    std::unique_ptr<CSyncStore> m_pDesktopStore;
    std::unique_ptr<CSyncStore> m_pBackupStore;
    std::unique_ptr<CSyncStore> m_apArchiveStores[16];
    SyncProperties m_properties;
    std::int32_t m_nDatabases = 0;
    SyncSystemInfo m_systemInfo;
    std::vector<char> m_productText;
    std::uint32_t m_dwConduitHandle = 0;
    std::uint32_t m_dwFlags = 0;
    std::unique_ptr<CConduitLog> m_pLog;
    std::int32_t m_aCategoryMap[32] = {};
    bool m_bCategoriesChanged = false;
    std::uint16_t m_wCheckCounts = 0;
    SyncDbEntry* m_pCurrentEntry = nullptr;
    std::vector<std::unique_ptr<SyncDbEntry>> m_aEntries;
    std::vector<SyncDbEntry*> m_apEntryList;
    std::unique_ptr<SyncDbEntry> m_pOwnEntry; // made by SelectDatabase when there is no list
};
