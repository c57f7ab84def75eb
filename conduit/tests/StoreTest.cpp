#include "conduit/ConduitCodes.h"
#include "conduit/ConduitLog.h"
#include "conduit/DesktopStore.h"
#include "conduit/HandheldStore.h"
#include "platform/sync/HotSyncLog.h"
#include "platform/sync/PdbDatabase.h"
#include "platform/sync/SyncProperties.h"
#include "platform/sync/tests/FifoGuard.h"
#include "platform/sync/tests/PdbTestWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace ConduitCode;

namespace {
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("store-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        SyncSetHandheldFolder(m_dir.string());
        LogReset();
    }
    void TearDown() override
    {
        SyncSetHandheldFolder({});
        fs::remove_all(m_dir);
    }
    std::unique_ptr<CHandheldStore> Handheld(std::int32_t syncType, const char* name = "Run1", std::uint16_t version = 0)
    {
        return std::make_unique<CHandheldStore>(&m_log, 0, name, 0x4B766E65, 0x44617461, 0, version, 0, syncType);
    }
    CPdbDatabase Reread(const std::string& file)
    {
        std::ifstream in(m_dir / file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        CPdbDatabase db;
        std::string error;
        EXPECT_TRUE(db.Parse(bytes, error)) << error;
        return db;
    }
    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(m_dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path m_dir;
    CConduitLog m_log{"Korvane"};
};

// The generic desktop store file, little-endian.
struct GenericFile {
    std::vector<std::uint8_t> b;
    GenericFile& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    GenericFile& Header(std::uint32_t records, std::uint32_t appInfo = 0)
    {
        U32(84);
        b.resize(72, 0);
        return U32(records).U32(appInfo).U32(0);
    }
    GenericFile& Record(std::uint32_t id, std::uint32_t status, std::uint32_t category, std::vector<std::uint8_t> data,
                        std::uint32_t total = 0)
    {
        U32(total ? total : std::uint32_t(40 + data.size())).U32(0x1002).U32(40).U32(0).U32(id).U32(0).U32(status);
        U32(category).U32(0).U32(std::uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return *this;
    }
};
} // namespace

TEST_F(StoreTest, DesktopOverwritesHandheldRecreatesTheDatabaseFirst)
{
    TestPdbWriter old;
    old.name = "Run1";
    old.Add({1, 2}).Add({3});
    old.Save((m_dir / "Run1.pdb").string());
    auto store = Handheld(SyncType::kDesktopOverwritesHandheld, "Run1", 4);
    ASSERT_EQ(store->OpenForSync(), kOk);
    ASSERT_EQ(store->EndSync(), kOk);
    const CPdbDatabase db = Reread("Run1.pdb");
    EXPECT_TRUE(db.m_records.empty());
    EXPECT_EQ(db.m_wVersion, 4);
    EXPECT_EQ(db.m_dwCreator, 0x4B766E65u);
    EXPECT_EQ(db.m_dwType, 0x44617461u);
}

TEST_F(StoreTest, FastSyncReadsOnlyTheModifiedRecordsAtTheirPositions)
{
    TestPdbWriter db;
    db.name = "Run1";
    db.Add({0}).Add({1}, PdbAttr::kDirty).Add({2}).Add({3}, PdbAttr::kDirty);
    db.Save((m_dir / "Run1.pdb").string());
    auto store = Handheld(SyncType::kFast);
    ASSERT_EQ(store->OpenForSync(), kOk);
    ASSERT_EQ(store->BeginSync(), kOk);
    CSyncRecord record;
    ASSERT_EQ(store->FirstModified(record), kOk);
    EXPECT_EQ(record.GetPosition(), 1);
    ASSERT_EQ(store->NextRecord(record), kOk);
    EXPECT_EQ(record.GetPosition(), 3);
    EXPECT_EQ(store->NextRecord(record), kNoMoreRecords);

    std::int32_t ids[4];
    std::int32_t count = 4;
    ASSERT_EQ(store->GetRecordIds(ids, count), kOk);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(ids[3], 0x1003);
    count = 2;
    EXPECT_EQ(store->GetRecordIds(ids, count), kBufferTooSmall);
    EXPECT_EQ(count, 4);
}

TEST_F(StoreTest, HandheldRecordsUpToTheBufferSizeCanBeWritten)
{
    TestPdbWriter db;
    db.name = "Run1";
    db.Save((m_dir / "Run1.pdb").string());
    auto store = Handheld(SyncType::kHandheldOverwritesDesktop);
    ASSERT_EQ(store->OpenForSync(), kOk);
    std::vector<std::uint8_t> data(CHandheldStore::kBufferSize, 7);
    CSyncRecord fits;
    fits.SetId(0);
    fits.SetData(std::int32_t(data.size()), data.data());
    EXPECT_EQ(store->AddRecord(fits), kOk);
    EXPECT_NE(fits.GetId(), 0);
    data.push_back(7);
    CSyncRecord tooLong;
    tooLong.SetData(std::int32_t(data.size()), data.data());
    EXPECT_EQ(store->AddRecord(tooLong), kBufferTooSmall);
}

TEST_F(StoreTest, HandheldNamesCloseAndMissingDatabases)
{
    auto store = Handheld(SyncType::kFast, "Nowhere");
    EXPECT_EQ(store->Close(false), kHandheldNotOpen);
    EXPECT_TRUE(LogEntries().empty());
    EXPECT_EQ(store->OpenForSync(), kHandheldDbMissing);
    EXPECT_EQ(store->SetName(std::string(31, 'n').c_str()), kOk);
    EXPECT_EQ(store->SetName(std::string(32, 'n').c_str()), kTooLong);
    EXPECT_EQ(store->GetName(), "");
}

TEST_F(StoreTest, DesktopPathRule)
{
    struct Case {
        const char* folder;
        const char* file;
        const char* path;
    };
    const Case cases[] = {{"/data", "", "/data/GenericDB.DAT"},
                          {"/data/", "x.dat", "/data/x.dat"},
                          {"", "x.dat", "x.dat"},
                          {"", "", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CDesktopStore(nullptr, 0, "Run1", c.file, c.folder, 0).GetPath(), c.path);
}

TEST_F(StoreTest, MissingDesktopFileByAction)
{
    CDesktopStore fast(nullptr, 0, "Run1", "none.dat", m_dir.c_str(), SyncType::kFast);
    EXPECT_EQ(fast.OpenForSync(), kDesktopFileMissing);
    CDesktopStore overwrite(nullptr, 0, "Run1", "none.dat", m_dir.c_str(), SyncType::kDesktopOverwritesHandheld);
    EXPECT_EQ(overwrite.OpenForSync(), kCannotOpenFile);
}

TEST_F(StoreTest, DesktopLoadReadsRecordsAndRefusesDamagedFiles)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int32_t result;
        std::int32_t records;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, kOk, 0},
        {"two records", GenericFile().Header(2).Record(7, 0x1 | 0x10, 3, {1, 2}).Record(8, 0x2, 0, {}).b, kOk, 2},
        {"fewer records than claimed", GenericFile().Header(3).Record(7, 0, 0, {1}).Record(8, 0, 0, {2}).b,
         kRecordUnreadable, 2},
        {"record size below 40", GenericFile().Header(1).Record(7, 0, 0, {}, 39).b, kRecordUnreadable, 0},
        {"record size above the buffer", GenericFile().Header(1).Record(7, 0, 0, {}, 65521).b, kRecordUnreadable, 0},
        {"application block past the end", GenericFile().Header(0, 0x7FFFFFFF).b, kAppInfoUnreadable, 0},
        {"short header", std::vector<std::uint8_t>(20, 0), kHeaderUnreadable, 0},
    };
    for (const Case& c : cases) {
        WriteFile("generic.dat", c.bytes);
        CDesktopStore store(nullptr, 0, "Run1", "generic.dat", m_dir.c_str(), SyncType::kSlow);
        ASSERT_EQ(store.OpenForSync(), kOk) << c.what;
        EXPECT_EQ(store.BeginSync(), c.result) << c.what;
        EXPECT_EQ(store.HeldRecords(), c.records) << c.what;
        EXPECT_FALSE(store.IsFileOpen()) << c.what;
        if (c.records == 2 && c.result == kOk) {
            CSyncRecord first;
            ASSERT_EQ(store.ReadById(7, first, false), kOk);
            EXPECT_TRUE(first.IsModified());
            EXPECT_TRUE(first.IsPrivate());
            EXPECT_EQ(first.GetCategory(), 3);
            EXPECT_EQ(first.GetDataLength(), 2);
            EXPECT_TRUE(first.IsPending()); // loaded for a slow sync
            CSyncRecord again;
            store.ReadById(7, again, false);
            EXPECT_FALSE(again.IsPending()); // the read found its twin
        }
    }
}

TEST_F(StoreTest, DesktopEndSyncSavesOnlyForTheActionsThatSave)
{
    struct CountingStore : CDesktopStore {
        using CDesktopStore::CDesktopStore;
        std::int32_t Store() override
        {
            ++saves;
            return result;
        }
        int saves = 0;
        std::int32_t result = 0;
    };
    for (std::int32_t type : {0, 1, 2, 3, 5}) {
        CountingStore store(nullptr, 0, "Run1", "x.dat", m_dir.c_str(), type);
        EXPECT_EQ(store.EndSync(), kOk);
        EXPECT_EQ(store.saves, 1) << type;
    }
    for (std::int32_t type : {4, 6, 7}) {
        CountingStore store(nullptr, 0, "Run1", "x.dat", m_dir.c_str(), type);
        EXPECT_EQ(store.EndSync(), kOk);
        EXPECT_EQ(store.saves, 0) << type;
    }
    CountingStore failing(&m_log, 0, "Run1", "x.dat", m_dir.c_str(), SyncType::kHandheldOverwritesDesktop);
    failing.result = kCannotWriteFile;
    EXPECT_EQ(failing.EndSync(), kCannotWriteFile);
    ASSERT_FALSE(LogEntries().empty());
    EXPECT_EQ(LogEntries().back().text, " -- Could not save the local database. Error Code 1120");
}

TEST_F(StoreTest, DesktopFileThatIsAFifoIsRefusedWithoutBlocking)
{
    const std::string fifo = (m_dir / "generic.dat").string();
    ASSERT_TRUE(MakeFifo(fifo));
    for (const int mode : {0, 1, 2, 3}) {
        CDesktopStore store(nullptr, 0, "Run1", "generic.dat", m_dir.c_str(), SyncType::kSlow);
        std::int32_t result = kOk;
        ASSERT_TRUE(FinishesWithoutBlocking(fifo, [&] { result = store.Open(mode); })) << mode;
        EXPECT_EQ(result, kCannotOpenFile) << mode;
        EXPECT_NE(store.FailureText().find("generic.dat: "), std::string::npos) << mode;
    }
}

TEST(SyncStoreArray, GrowsBy2000AndSortsChangedRecordsFirst)
{
    struct Plain : CSyncStore {
        Plain() : CSyncStore(nullptr, 0, 0) {}
        void MarkModified(std::int32_t position) { m_apRecords[std::size_t(position)]->SetModified(true); }
    };
    Plain store;
    CSyncRecord record;
    record.SetId(1);
    ASSERT_EQ(store.AddRecord(record), kOk);
    EXPECT_EQ(store.GetCapacity(), 2000);
    for (int i = 1; i < 2001; ++i) {
        record.SetId(i + 1);
        store.AddRecord(record);
    }
    EXPECT_EQ(store.GetCapacity(), 4000);
    EXPECT_EQ(store.HeldRecords(), 2001);

    Plain small;
    for (int i = 0; i < 6; ++i) {
        CSyncRecord r;
        r.SetId(10 + i);
        small.WriteRecord(r);
    }
    small.MarkModified(3);
    small.MarkModified(5);
    CSyncRecord visited;
    ASSERT_EQ(small.FirstModified(visited), kOk);
    EXPECT_EQ(visited.GetId(), 13);
    EXPECT_EQ(visited.GetPosition(), 0);
    ASSERT_EQ(small.NextRecord(visited), kOk);
    EXPECT_EQ(visited.GetId(), 15);
    EXPECT_EQ(visited.GetPosition(), 1);
    EXPECT_EQ(small.NextRecord(visited), kNoMoreRecords);
}
