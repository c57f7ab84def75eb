#pragma once
// The desktop store of a handheld capture: it collects the database's records like any desktop
// store, and its save turns them into a captured-data file named after the database. The file is
// written beside the old one and renamed into place only when complete.
#include "conduit/DesktopStore.h"

#include <string>
#include <vector>

class CDataPoint;
class CNotesArray;

class CCaptureStore : public CDesktopStore {
public:
    CCaptureStore(CConduitLog* log, std::uint32_t flags, const char* dbName, const char* fileName,
                  const char* folder, std::int32_t syncType);

    // The file is written whole at the end of the sync, so nothing is opened (or emptied) now.
    std::int32_t OpenFileForSync() override;
    std::int32_t Store() override { return StoreCaptureFile(); }
    std::int32_t StoreCaptureFile();
    // True once this sync has saved a complete file.
    bool SavedThisSync() const { return m_bSaved; }

    // The file name for a database: its name and ".kcd". Path separators and control characters
    // become "%" and two hex digits ("a/b" gives "a%2Fb.kcd"), and so does a "%" that two hex
    // digits follow; other names stay as they are. No two names give one file name.
    static std::string FileNameFor(const char* dbName);

protected:
    // The samples of the records after the header, one for each record.
    std::int32_t CollectSamples(std::vector<CDataPoint>& samples);
    std::int32_t CollectNotes(const CSyncRecord& header, CNotesArray& notes) const;

    bool m_bSaved = false;
};
