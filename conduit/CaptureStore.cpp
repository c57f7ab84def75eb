#include "conduit/CaptureStore.h"

#include "capture/DataPoint.h"
#include "capture/NotesArray.h"
#include "conduit/CaptureFileWriter.h"
#include "conduit/CaptureRecords.h"
#include "conduit/ConduitCodes.h"
#include "conduit/ConduitLog.h"
#include "platform/sync/HotSyncLog.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncProperties.h"

#include <cstdio>

using namespace ConduitCode;

CCaptureStore::CCaptureStore(CConduitLog* log, std::uint32_t flags, const char* dbName, const char* fileName,
                             const char* folder, std::int32_t syncType)
    : CDesktopStore(log, flags, dbName, fileName, folder, syncType)
{
}

namespace {
bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool MustEscape(const std::string& name, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
        return true;
    // Only a "%" that reads like an escape is one: "100%" keeps its name.
    return c == '%' && i + 2 < name.size() && IsHexDigit(name[i + 1]) && IsHexDigit(name[i + 2]);
}
} // namespace

std::string CCaptureStore::FileNameFor(const char* dbName)
{
    const std::string name = dbName ? dbName : "";
    std::string file;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (MustEscape(name, i)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(name[i]));
            file += hex;
        } else {
            file += name[i];
        }
    }
    return file + ".kcd";
}

std::int32_t CCaptureStore::OpenFileForSync()
{
    switch (m_nSyncType) {
    case SyncType::kHandheldOverwritesDesktop:
    case SyncType::kInstall:
        SetDirty(true);
        return kOk;
    default:
        return CDesktopStore::OpenFileForSync();
    }
}

std::int32_t CCaptureStore::CollectSamples(std::vector<CDataPoint>& samples)
{
    samples.clear();
    CSyncRecord record;
    std::int32_t status = FirstRecord(record); // the header
    if (status == kOk)
        status = NextRecord(record);
    CDataPoint last; // repeated for a record of an unknown version; zero before the first
    int sinceYield = 0;
    while (status == kOk) {
        const std::uint32_t version = SampleRecordVersion(record);
        LogAddFormattedEntry(-1, 0, "\nVersion: %u\n", unsigned(version));
        if (version == 2)
            DecodeSampleV2(record, last);
        else if (version == 3)
            DecodeSampleV3(record, last);
        samples.push_back(last);
        if (++sinceYield > m_nYieldInterval) {
            SyncYieldCycles(100);
            sinceYield = 0;
        }
        status = NextRecord(record);
    }
    return status == kNoMoreRecords ? kOk : status;
}

std::int32_t CCaptureStore::CollectNotes(const CSyncRecord& header, CNotesArray& notes) const
{
    const CaptureStartText start = FormatCaptureStart(RecordLong(header, CaptureHeader::kStart));
    notes.RemoveAll();
    notes.m_nVersion = 1;
    notes.Add("Date", start.date);
    notes.Add("Time", start.time);
    return kOk;
}

std::int32_t CCaptureStore::StoreCaptureFile()
{
    m_bSaved = false;
    if (!IsDirty())
        return kOk;
    if (HeldRecords() == 0) {
        if (m_pLog)
            m_pLog->LogMessage("Database " + LogEscape(m_strDbName) + " holds no records; no captured-data file was written.");
        SetDirty(false);
        return kOk;
    }
    CSyncRecord header;
    if (std::int32_t result = FirstRecord(header))
        return result;
    std::vector<CDataPoint> samples;
    if (std::int32_t result = CollectSamples(samples))
        return result;
    CNotesArray notes;
    CollectNotes(header, notes);
    std::string error;
    if (!WriteCaptureFile(m_strPath, samples, notes, header, error)) {
        m_strFailure = error;
        return kCannotWriteFile;
    }
    SetDirty(false);
    m_bSaved = true;
    return kOk;
}
