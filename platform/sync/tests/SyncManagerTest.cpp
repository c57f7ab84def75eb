#include "platform/sync/HotSyncLog.h"
#include "platform/sync/PdbDatabase.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/tests/FifoGuard.h"
#include "platform/sync/tests/PdbTestWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
class SyncManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("sync-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        TestPdbWriter a;
        a.name = "Run1";
        a.Add({1, 2, 3}, 0, 0x11).Add({4, 5}, PdbAttr::kDirty | 2, 0x12).Add({}, PdbAttr::kDelete, 0x13);
        a.Save((m_dir / "a.pdb").string());
        TestPdbWriter other;
        other.name = "Memo";
        other.creator = PdbFourCC("memo");
        other.Save((m_dir / "b.pdb").string());
        TestPdbWriter b;
        b.name = "Run2";
        b.Save((m_dir / "c.PDB").string());
        SyncSetHandheldFolder(m_dir.string());
    }
    void TearDown() override
    {
        SyncSetHandheldFolder({});
        fs::remove_all(m_dir);
    }
    std::uint8_t Open(const char* name, std::uint8_t mode)
    {
        std::uint8_t handle = 0;
        EXPECT_EQ(SyncOpenDB(name, 0, handle, mode), kSyncOk);
        return handle;
    }
    CPdbDatabase Reread(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        CPdbDatabase db;
        std::string error;
        EXPECT_TRUE(db.Parse(bytes, error)) << error;
        return db;
    }

    fs::path m_dir;
    std::uint8_t m_buffer[256] = {};
};
} // namespace

TEST_F(SyncManagerTest, FindsDatabasesByTypeAndCreatorThenSaysNoMore)
{
    SyncFindParams params;
    params.type = PdbFourCC("Data");
    params.creator = PdbFourCC("Kvne");
    SyncFindResult result;
    ASSERT_EQ(SyncFindDbByTypeCreator(params, result), kSyncOk);
    EXPECT_STREQ(result.entry.name, "Run1");
    params.searchFlags = 0;
    ASSERT_EQ(SyncFindDbByTypeCreator(params, result), kSyncOk);
    EXPECT_STREQ(result.entry.name, "Run2");
    EXPECT_EQ(SyncFindDbByTypeCreator(params, result), kSyncErrNotFound);
}

TEST_F(SyncManagerTest, ReadsRecordsByIndexByIdAndModified)
{
    const std::uint8_t h = Open("Run1", kSyncModeRead);
    std::uint16_t count = 0;
    ASSERT_EQ(SyncGetDBRecordCount(h, count), kSyncOk);
    EXPECT_EQ(count, 3);

    SyncRecordBlock block{h, 0, 1, 0, 0, 0, 0, sizeof m_buffer, m_buffer};
    ASSERT_EQ(SyncReadRecordByIndex(block), kSyncOk);
    EXPECT_EQ(block.recordId, 0x12u);
    EXPECT_EQ(block.recordSize, 2u);
    EXPECT_EQ(block.attributes, SyncRecAttr::kModified);
    EXPECT_EQ(block.category, 2);

    block.recordId = 0x11;
    ASSERT_EQ(SyncReadRecordById(block), kSyncOk);
    EXPECT_EQ(block.recordIndex, 0);
    EXPECT_EQ(m_buffer[2], 3);
    block.recordId = 0x99;
    EXPECT_EQ(SyncReadRecordById(block), kSyncErrNotFound);

    ASSERT_EQ(SyncReadNextModifiedRec(block), kSyncOk);
    EXPECT_EQ(block.recordIndex, 1);
    ASSERT_EQ(SyncReadNextModifiedRec(block), kSyncOk);
    EXPECT_EQ(block.recordIndex, 2);
    EXPECT_EQ(block.attributes, SyncRecAttr::kDeleted);
    EXPECT_EQ(SyncReadNextModifiedRec(block), kSyncErrNotFound);

    block.recordIndex = 0;
    block.bufferSize = 2;
    EXPECT_EQ(SyncReadRecordByIndex(block), kSyncErrBufferTooSmall);
    EXPECT_EQ(SyncCloseDB(h), kSyncOk);
}

TEST_F(SyncManagerTest, WritesPurgesAndResetsThenSavesOnClose)
{
    const std::uint8_t h = Open("Run1", kSyncModeReadWrite);
    std::uint8_t data[] = {7, 7};
    SyncRecordBlock block{h, 0, 0, 0, 3, 0, 2, 2, data};
    ASSERT_EQ(SyncWriteRec(block), kSyncOk);
    EXPECT_EQ(block.recordIndex, 3);
    EXPECT_NE(block.recordId, 0u);
    EXPECT_EQ(SyncPurgeDeletedRecs(h), kSyncOk);
    EXPECT_EQ(SyncResetSyncFlags(h), kSyncOk);
    ASSERT_EQ(SyncCloseDB(h), kSyncOk);

    const CPdbDatabase db = Reread(m_dir / "a.pdb");
    ASSERT_EQ(db.m_records.size(), 3u);
    EXPECT_EQ(db.m_records[1].m_attributes, 2); // dirty bit cleared, category kept
    EXPECT_EQ(db.m_records[2].m_attributes, 3);
    EXPECT_EQ(db.m_records[2].m_data, (std::vector<std::uint8_t>{7, 7}));
}

TEST_F(SyncManagerTest, ReadOnlyDatabaseRefusesChangesAndStaysUntouched)
{
    const auto before = fs::last_write_time(m_dir / "a.pdb");
    const std::uint8_t h = Open("Run1", kSyncModeRead);
    SyncRecordBlock block{h, 0x11, 0, 0, 0, 0, 0, 0, nullptr};
    EXPECT_EQ(SyncDeleteRec(block), kSyncErrReadOnly);
    EXPECT_EQ(SyncResetSyncFlags(h), kSyncErrReadOnly);
    EXPECT_EQ(SyncCloseDB(h), kSyncOk);
    EXPECT_EQ(fs::last_write_time(m_dir / "a.pdb"), before);
    EXPECT_EQ(SyncCloseDB(h), kSyncErrNotOpen);
}

TEST_F(SyncManagerTest, CreatedDatabaseWithSeparatorInNameStaysInTheFolder)
{
    SyncCreateBlock create;
    std::strcpy(create.name, "../up/Run");
    create.type = PdbFourCC("Data");
    create.creator = PdbFourCC("Kvne");
    create.version = 4;
    ASSERT_EQ(SyncCreateDB(create), kSyncOk);
    EXPECT_EQ(SyncCloseDB(create.dbHandle), kSyncOk);
    int inFolder = 0;
    for (const auto& entry : fs::directory_iterator(m_dir))
        inFolder += entry.path().filename().string().find("up") != std::string::npos;
    EXPECT_EQ(inFolder, 1);
    EXPECT_FALSE(fs::exists(m_dir.parent_path() / "up"));
    const std::uint8_t h = Open("../up/Run", kSyncModeRead);
    EXPECT_EQ(SyncCloseDB(h), kSyncOk);
    EXPECT_EQ(SyncCreateDB(create), kSyncErrExists);
    EXPECT_EQ(SyncDeleteDB("../up/Run", 0), kSyncOk);
    EXPECT_EQ(SyncDeleteDB("../up/Run", 0), kSyncErrNotFound);
}

TEST_F(SyncManagerTest, MissingOrCorruptDatabasesAndMissingFolder)
{
    std::uint8_t handle = 0;
    EXPECT_EQ(SyncOpenDB("Nope", 0, handle, kSyncModeRead), kSyncErrNotFound);
    auto bytes = TestPdbWriter{}.Add({1}).Bytes();
    bytes[0] = 'X';
    TestPdbWriter::Set16(bytes, 76, 40); // a record list longer than the file
    std::ofstream(m_dir / "bad.pdb", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(SyncOpenDB("Xest", 0, handle, kSyncModeRead), kSyncErrCorrupt);

    SyncSetHandheldFolder((m_dir / "gone").string());
    std::uint32_t conduit = 0;
    const SyncResult code = SyncRegisterConduit(conduit);
    EXPECT_NE(code, kSyncOk);
    EXPECT_TRUE(code & kSyncCommErrorBit);
}

TEST_F(SyncManagerTest, PositionMapDeliversIdsAsHandheldBytes)
{
    const std::uint8_t h = Open("Run1", kSyncModeRead);
    std::uint32_t ids[3] = {};
    SyncPositionMap map{h, 0, 3, 0, 3, ids};
    ASSERT_EQ(SyncReadPositionXMap(map), kSyncOk);
    EXPECT_EQ(map.delivered, 3);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&ids[1]);
    EXPECT_EQ(bytes[3], 0x12);
    EXPECT_EQ(bytes[0], 0);
    SyncCloseDB(h);
}

TEST(HotSyncLog, KeepsEntriesAndNotesTheHeader)
{
    LogReset();
    EXPECT_EQ(LogHeaderShown(), 0);
    LogAddFormattedEntry(-1, 0, "\nVersion: %u\n", 3u);
    LogAddEntry("-- Korvane", -1, 0);
    ASSERT_EQ(LogEntries().size(), 2u);
    EXPECT_EQ(LogEntries()[0].text, "\nVersion: 3\n");
    EXPECT_EQ(LogHeaderShown(), 1);
    LogReset();
    EXPECT_TRUE(LogEntries().empty());
}

namespace {
std::string FilesOf(const fs::path& dir)
{
    std::string names;
    for (const auto& entry : fs::directory_iterator(dir))
        names += entry.path().filename().string() + " ";
    return names;
}
} // namespace

TEST_F(SyncManagerTest, WritesBackOnlyChangedBytesAndKeepsTheMode)
{
    // Run1 has a modified record, so clearing the flags changes it; Run2 has nothing to clear.
    struct Case {
        const char* name;
        const char* file;
        bool rewritten;
    };
    for (const Case& c : {Case{"Run1", "a.pdb", true}, Case{"Run2", "c.PDB", false}}) {
        fs::permissions(m_dir / c.file, fs::perms::owner_read | fs::perms::owner_write);
        struct stat before {};
        ASSERT_EQ(::stat((m_dir / c.file).c_str(), &before), 0);
        const std::uint8_t h = Open(c.name, kSyncModeReadWrite);
        ASSERT_EQ(SyncResetSyncFlags(h), kSyncOk);
        ASSERT_EQ(SyncCloseDB(h), kSyncOk);
        struct stat after {};
        ASSERT_EQ(::stat((m_dir / c.file).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.rewritten) << c.name;
        EXPECT_EQ(after.st_mode & 07777, 0600u) << c.name;
    }
    EXPECT_EQ(Reread(m_dir / "a.pdb").m_records[1].m_attributes, 2);
    EXPECT_EQ(FilesOf(m_dir).find("XXX"), std::string::npos);
}

TEST_F(SyncManagerTest, APlantedLinkBesideTheDatabaseIsNeverWrittenThrough)
{
    const fs::path victim = m_dir.string() + "-victim";
    std::ofstream(victim) << "someone else's file";
    fs::create_symlink(victim, m_dir / "a.pdb.tmp-sync");
    const std::uint8_t h = Open("Run1", kSyncModeReadWrite);
    ASSERT_EQ(SyncResetSyncFlags(h), kSyncOk);
    ASSERT_EQ(SyncCloseDB(h), kSyncOk);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
    EXPECT_EQ(Reread(m_dir / "a.pdb").m_records[1].m_attributes, 2);
    fs::remove(victim);
}

TEST_F(SyncManagerTest, ASymlinkedDatabaseStaysALinkAndItsTargetIsUpdated)
{
    fs::create_directories(m_dir / "kept");
    fs::rename(m_dir / "a.pdb", m_dir / "kept" / "run1.pdb");
    fs::create_symlink("kept/run1.pdb", m_dir / "a.pdb");
    const std::uint8_t h = Open("Run1", kSyncModeReadWrite);
    ASSERT_EQ(SyncResetSyncFlags(h), kSyncOk);
    ASSERT_EQ(SyncCloseDB(h), kSyncOk);
    EXPECT_TRUE(fs::is_symlink(m_dir / "a.pdb"));
    EXPECT_EQ(Reread(m_dir / "kept" / "run1.pdb").m_records[1].m_attributes, 2);
}

TEST_F(SyncManagerTest, DatabasesOfOneNameGoByDistinctNames)
{
    const std::string longName(31, 'L');
    struct File {
        const char* file;
        std::string name;
    };
    const File files[] = {{"a2.pdb", "Run1"}, {"a3.pdb", "Run1"}, {"a4.pdb", "Run1 (2)"},
                          {"l1.pdb", longName}, {"l2.pdb", longName}};
    std::uint8_t seed = 10;
    for (const File& f : files) {
        TestPdbWriter db;
        db.name = f.name;
        db.Add({seed++});
        db.Save((m_dir / f.file).string());
    }
    LogReset();
    SyncFindParams params;
    params.type = PdbFourCC("Data");
    params.creator = PdbFourCC("Kvne");
    std::vector<std::string> names;
    for (SyncFindResult result; SyncFindDbByTypeCreator(params, result) == kSyncOk; params.searchFlags = 0)
        names.push_back(result.entry.name);
    // File-name order: a, a2, a3, a4, c, l1, l2; a4's own name is taken, so a3 counts on.
    EXPECT_EQ(names, (std::vector<std::string>{"Run1", "Run1 (3)", "Run1 (4)", "Run1 (2)", "Run2", longName,
                                               std::string(27, 'L') + " (2)"}));
    // Each opens its own file.
    const std::uint8_t h = Open("Run1 (3)", kSyncModeRead);
    SyncRecordBlock block{h, 0, 0, 0, 0, 0, 0, sizeof m_buffer, m_buffer};
    ASSERT_EQ(SyncReadRecordByIndex(block), kSyncOk);
    EXPECT_EQ(m_buffer[0], 10);
    SyncCloseDB(h);
    std::string log;
    for (const HotSyncLogEntry& entry : LogEntries())
        log += entry.text + "\n";
    EXPECT_NE(log.find("Another database is named \"Run1\": the one in a2.pdb is synchronized as \"Run1 (3)\"."),
              std::string::npos)
        << log;
    // Said once a session, however often the handheld is searched.
    params.searchFlags = kSyncFindNewSearch;
    SyncFindResult again;
    SyncFindDbByTypeCreator(params, again);
    std::size_t said = 0;
    for (const HotSyncLogEntry& entry : LogEntries())
        said += entry.text.find("a2.pdb") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

TEST_F(SyncManagerTest, AFailedOpenSaysWhichFileAndWhy)
{
    TestPdbWriter db;
    db.name = "Short";
    auto bytes = db.Add({1}).Bytes();
    TestPdbWriter::Set16(bytes, 76, 40); // a record list longer than the file
    std::ofstream(m_dir / "short.pdb", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    TestPdbWriter big;
    big.name = "Big";
    big.Save((m_dir / "big.pdb").string());
    fs::resize_file(m_dir / "big.pdb", CPdbDatabase::kMaxFileSize + 1);

    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& c : {Case{"Short", "short.pdb: "}, Case{"Big", "big.pdb: larger than"}}) {
        std::uint8_t handle = 0;
        EXPECT_EQ(SyncOpenDB(c.name, 0, handle, kSyncModeRead), kSyncErrCorrupt) << c.name;
        EXPECT_NE(SyncLastErrorText().find(c.reason), std::string::npos) << SyncLastErrorText();
    }
    Open("Run1", kSyncModeRead);
    EXPECT_EQ(SyncLastErrorText(), "");
}

TEST_F(SyncManagerTest, FifosInTheFolderAreLeftAlone)
{
    ASSERT_TRUE(MakeFifo((m_dir / "f.pdb").string()));
    fs::create_symlink("f.pdb", m_dir / "g.pdb");
    std::vector<std::string> names;
    ASSERT_TRUE(FinishesWithoutBlocking((m_dir / "f.pdb").string(), [&] {
        SyncFindParams params;
        params.type = PdbFourCC("Data");
        params.creator = PdbFourCC("Kvne");
        for (SyncFindResult result; SyncFindDbByTypeCreator(params, result) == kSyncOk; params.searchFlags = 0)
            names.push_back(result.entry.name);
    }));
    EXPECT_EQ(names, (std::vector<std::string>{"Run1", "Run2"}));
}

// Every .pdb file that holds no readable database is listed with the reason, in file-name order,
// and no search finds it; a readable database of another creator (b.pdb) is not among them.
TEST_F(SyncManagerTest, FilesThatHoldNoReadableDatabaseAreListedWithTheReason)
{
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const auto write = [](std::vector<std::uint8_t> bytes) {
        return [bytes](const fs::path& path) {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
    };
    std::vector<Case> cases = {
        {"F.pdb", write({}), "not a database: the file is empty"},
        {"G.pdb", write(std::vector<std::uint8_t>(40, 'g')), "not a database: the file is shorter than a database header"},
        {"H.pdb", [](const fs::path& path) { fs::create_directory(path); }, "not a database: not a regular file"},
        {"I.pdb", [](const fs::path& path) { fs::create_symlink("gone.pdb", path); },
         "cannot be read: No such file or directory"},
        {"K.pdb", write(std::vector<std::uint8_t>(78, 'k')), "not a database: the database name is not terminated"},
        {"P.pdb", [](const fs::path& path) { ASSERT_TRUE(MakeFifo(path.string())); }, "not a database: not a regular file"},
        {"Z.pdb", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "not a database: not a regular file"},
    };
    // Permissions do not stop root; there the dangling link above stands for a file that cannot be read.
    if (::geteuid() != 0)
        cases.push_back({"J.pdb",
                         [&](const fs::path& path) {
                             TestPdbWriter{}.Save(path.string());
                             fs::permissions(path, fs::perms::none);
                         },
                         "cannot be read: Permission denied"});
    for (const Case& c : cases)
        c.make(m_dir / c.file);

    std::vector<SyncUnreadableFile> files;
    std::vector<std::string> names;
    ASSERT_TRUE(FinishesWithoutBlocking((m_dir / "P.pdb").string(), [&] {
        EXPECT_EQ(SyncListUnreadableFiles(files), kSyncOk);
        SyncFindParams params;
        params.type = PdbFourCC("Data");
        params.creator = PdbFourCC("Kvne");
        for (SyncFindResult result; SyncFindDbByTypeCreator(params, result) == kSyncOk; params.searchFlags = 0)
            names.push_back(result.entry.name);
    }));
    std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return std::strcmp(a.file, b.file) < 0; });
    ASSERT_EQ(files.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(files[i].fileName, cases[i].file);
        EXPECT_EQ(files[i].reason, cases[i].reason) << cases[i].file;
        EXPECT_EQ(files[i].code, kSyncErrCorrupt) << cases[i].file;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Run1", "Run2"}));

    SyncSetHandheldFolder((m_dir / "gone").string());
    EXPECT_EQ(SyncListUnreadableFiles(files), kSyncErrNoHandheld);
    EXPECT_TRUE(files.empty());
}
