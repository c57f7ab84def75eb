#include "capture/DataPoint.h"
#include "conduit/CaptureBackupStore.h"
#include "conduit/CaptureRecords.h"
#include "conduit/CaptureStore.h"
#include "conduit/ConduitCodes.h"
#include "platform/sync/HotSyncLog.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncProperties.h"

#include <gtest/gtest.h>

#include <set>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
CSyncRecord RecordOf(std::vector<std::uint8_t> data)
{
    CSyncRecord r;
    r.SetData(std::int32_t(data.size()), data.data());
    return r;
}

std::vector<std::uint8_t> V2WithBoost(std::uint16_t boost)
{
    std::vector<std::uint8_t> data(48, 0);
    data[3] = 2;
    data[28] = std::uint8_t(boost >> 8);
    data[29] = std::uint8_t(boost);
    return data;
}
} // namespace

TEST(CaptureRecords, CaptureStartInEnglishWithoutTimeZone)
{
    struct Case {
        std::uint32_t seconds;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {2082844800u, "Thu, 01 Jan 1970", "12:00:00 AM"},
        {2082844800u + 13 * 3600 + 5 * 60 + 9, "Thu, 01 Jan 1970", "01:05:09 PM"},
        {2082844800u + 951782400u, "Tue, 29 Feb 2000", "12:00:00 AM"},
        {0u, "Fri, 01 Jan 1904", "12:00:00 AM"}, // before 1970 still has a calendar date
        {0xFFFFFFFFu, "Mon, 06 Feb 2040", "06:28:15 AM"},
    };
    for (const Case& c : cases) {
        const CaptureStartText text = FormatCaptureStart(c.seconds);
        EXPECT_EQ(text.date, c.date) << c.seconds;
        EXPECT_EQ(text.time, c.time) << c.seconds;
    }
}

TEST(CaptureRecords, VersionTwoBoostAndVersionThreeVoltages)
{
    struct Case {
        std::uint16_t reading;
        float psi;
    };
    for (const Case& c : {Case{50, 0.0f}, Case{51, 0.0f}, Case{1023, 29.9687f}}) {
        CDataPoint point;
        DecodeSampleV2(RecordOf(V2WithBoost(c.reading)), point);
        EXPECT_NEAR(point.m_fBoost, c.psi, 1e-3) << c.reading;
        EXPECT_EQ(point.m_nVersion, 2u);
    }
    std::vector<std::uint8_t> packet(64, 0);
    packet[3] = 3;
    packet[18] = 0x03; // word 9, front O2: 1023
    packet[19] = 0xFF;
    packet[28] = 0x12; // word 14, boost: not converted here
    CDataPoint point;
    DecodeSampleV3(RecordOf(packet), point);
    EXPECT_EQ(point.m_fO2Front, 5.0f);
    EXPECT_EQ(point.m_fBoost, 0.0f);
    EXPECT_EQ(point.m_fTime, 0.0f);
    EXPECT_EQ(SampleRecordVersion(RecordOf(packet)), 3u);
}

TEST(CaptureRecords, ShortRecordsReadAsZeroPadded)
{
    const CSyncRecord shortRecord = RecordOf({0x00, 0x00, 0x00, 0x02, 0x12});
    EXPECT_EQ(RecordWord(shortRecord, 4), 0x1200);
    EXPECT_EQ(RecordWord(shortRecord, 40), 0);
    CDataPoint point;
    DecodeSampleV2(shortRecord, point);
    EXPECT_EQ(point.m_wTicks, 0x1200);
    EXPECT_EQ(point.m_wSpare2, 0);
}

TEST(CaptureStore, FileNamesStayInTheUsersFolder)
{
    struct Case {
        const char* db;
        const char* capture;
        const char* backup;
    };
    const Case cases[] = {
        {"Run1", "/u/Run1.kcd", "/u/Run1.BAK"},
        {"Run.1", "/u/Run.1.kcd", "/u/Run.1.BAK"},
        {"../x/y", "/u/..%2Fx%2Fy.kcd", "/u/..%2Fx%2Fy.BAK"},
        {"a\\b", "/u/a%5Cb.kcd", "/u/a%5Cb.BAK"},
        {"a_b", "/u/a_b.kcd", "/u/a_b.BAK"},
        {"tab\there\x1b", "/u/tab%09here%1B.kcd", "/u/tab%09here%1B.BAK"},
        {"100%", "/u/100%.kcd", "/u/100%.BAK"},
        {"%2F", "/u/%252F.kcd", "/u/%252F.BAK"},
    };
    for (const Case& c : cases) {
        const std::string file = CCaptureStore::FileNameFor(c.db);
        CCaptureStore store(nullptr, 0, c.db, file.c_str(), "/u", SyncType::kHandheldOverwritesDesktop);
        CCaptureBackupStore backup(nullptr, 0, c.db, file.c_str(), "/u/", SyncType::kHandheldOverwritesDesktop, &store);
        EXPECT_EQ(store.GetPath(), c.capture);
        EXPECT_EQ(backup.GetPath(), c.backup);
        EXPECT_EQ(backup.GetSourcePath(), c.capture);
    }
}

// Two databases never share a captured-data file (nor a backup), and names made only of ordinary
// characters keep their file name.
TEST(CaptureStore, NoTwoDatabaseNamesShareAFile)
{
    const std::vector<std::string> names = {"a/b", "a_b", "a\\b", "a%2Fb", "a%2fb", "a%5Cb", "a%", "a%%2F", "%",
                                            "%%", "%2", "%2F", "%252F", "a\x01", "a%01", "a\x7f", "A/B", "a b", "a.b"};
    std::set<std::string> files;
    for (const std::string& name : names) {
        const std::string file = CCaptureStore::FileNameFor(name.c_str());
        EXPECT_EQ(file.find('/'), std::string::npos) << name;
        for (const char c : file)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << name;
        EXPECT_TRUE(files.insert(file).second) << name << " gives " << file << " as another name does";
    }
    for (const char* plain : {"a_b", "a b", "a.b", "a%", "%", "%%", "%2", "100% Run", "Run #3"})
        EXPECT_EQ(CCaptureStore::FileNameFor(plain), std::string(plain) + ".kcd");
}

TEST(CaptureStore, YieldsToHotSyncAfterEvery101Records)
{
    const fs::path dir = fs::temp_directory_path() / ("capture-store-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SyncSetHandheldFolder(dir.string()); // resets the yield count
    CCaptureStore store(nullptr, 0, "Run1", "Run1.kcd", dir.c_str(), SyncType::kHandheldOverwritesDesktop);
    ASSERT_EQ(store.OpenForSync(), ConduitCode::kOk);
    CSyncRecord header = RecordOf(std::vector<std::uint8_t>(532, 0));
    store.AddRecord(header);
    std::vector<std::uint8_t> packet(64, 0);
    packet[3] = 3;
    for (int i = 0; i < 250; ++i) {
        CSyncRecord sample = RecordOf(packet);
        store.AddRecord(sample);
    }
    LogReset();
    ASSERT_EQ(store.EndSync(), ConduitCode::kOk);
    EXPECT_EQ(SyncYieldCount(), 2);
    EXPECT_EQ(LogEntries().size(), 250u); // one "Version" line a sample
    EXPECT_TRUE(store.SavedThisSync());
    // format word, count, samples, notes (two pairs), a version-0 configuration with 33-word maps
    EXPECT_EQ(fs::file_size(dir / "Run1.kcd"), 4 + 2 + 250 * 106 + 47 + 138u);
    SyncSetHandheldFolder({});
    fs::remove_all(dir);
}
