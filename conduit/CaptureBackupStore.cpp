#include "conduit/CaptureBackupStore.h"

#include "capture/SafeFileWriter.h"
#include "conduit/ConduitCodes.h"
#include "platform/sync/HandheldFiles.h"
#include "platform/sync/SyncProperties.h"

#include <cstdint>
#include <vector>

using namespace ConduitCode;

namespace {
// Far above what a handheld database of 65535 records gives.
constexpr std::size_t kMaxCaptureFileSize = 64u << 20;

std::string BackupPathOf(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".BAK";
}

bool CopyFileSafely(const std::string& from, const std::string& to, std::string& error)
{
    // The capture was written moments ago, but the folder is the user's: read it as any file
    // from outside, never blocking on what may have been put in its place.
    std::vector<std::uint8_t> bytes;
    if (!ReadRegularFile(from, kMaxCaptureFileSize, bytes, error))
        return false;
    CSafeFileWriter writer;
    if (!writer.Open(to) || !writer.Write(bytes.data(), bytes.size()) || !writer.Commit()) {
        error = writer.Error();
        return false;
    }
    return true;
}
} // namespace

CCaptureBackupStore::CCaptureBackupStore(CConduitLog* log, std::uint32_t flags, const char* dbName,
                                         const char* fileName, const char* folder, std::int32_t syncType,
                                         const CCaptureStore* source)
    : CCaptureStore(log, flags, dbName, fileName, folder, syncType), m_strSource(m_strPath), m_pSource(source)
{
    m_strPath = BackupPathOf(m_strPath);
}

std::int32_t CCaptureBackupStore::OpenFileForSync()
{
    if (m_nSyncType != SyncType::kSlow || !m_bLoadPhase)
        return kOk;
    const std::int32_t result = Open(0);
    if (result == kCannotOpenFile)
        return kOk;
    if (result != kOk)
        return result;
    return BeginSync();
}

std::int32_t CCaptureBackupStore::BeginSync()
{
    if (m_bBegun)
        return kOk;
    m_bBegun = true;
    if (m_nSyncType != SyncType::kSlow)
        return kOk;
    const std::int32_t result = Load();
    return result == kFileNotOpen ? kOk : result;
}

std::int32_t CCaptureBackupStore::Close(bool)
{
    return CloseFile();
}

std::int32_t CCaptureBackupStore::EndSync()
{
    CloseFile();
    if (!m_pSource || !m_pSource->SavedThisSync())
        return kOk;
    std::string error;
    if (CopyFileSafely(m_strSource, m_strPath, error))
        return kOk;
    m_strFailure = "the backup copy " + m_strPath + " could not be made: " + error;
    return kBackupFailed;
}
