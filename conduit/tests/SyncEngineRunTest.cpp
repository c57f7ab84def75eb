#include "conduit/ConduitCodes.h"
#include "conduit/SyncEngine.h"
#include "platform/sync/HotSyncLog.h"
#include "platform/sync/PdbDatabase.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/tests/PdbTestWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ConduitCode;

namespace {
// The generic engine over real stores: the handheld folder and generic desktop files.
class SyncEngineRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("engine-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "handheld");
        fs::create_directories(m_dir / "desktop");
        SyncSetHandheldFolder((m_dir / "handheld").string());
        LogReset();
    }
    void TearDown() override
    {
        SyncSetHandheldFolder({});
        fs::remove_all(m_dir);
    }
    SyncProperties Properties(std::int32_t type, const char* localFile = "")
    {
        SyncProperties p;
        p.syncType = type;
        std::strcpy(p.desktopFolder, (m_dir / "desktop").c_str());
        std::strcpy(p.localFileName, localFile);
        return p;
    }
    void AddDb(const std::string& name, bool broken = false)
    {
        TestPdbWriter db;
        db.name = name;
        db.Add({1, 2, 3}, PdbAttr::kDirty);
        auto bytes = db.Bytes();
        if (broken)
            TestPdbWriter::Set32(bytes, 78, 0x00FFFFFF); // a record offset past the end
        std::ofstream(m_dir / "handheld" / (name + ".pdb"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    bool DirtyMarkOf(const char* name)
    {
        std::uint8_t handle = 0;
        EXPECT_EQ(SyncOpenDB(name, 0, handle, kSyncModeRead), kSyncOk);
        std::uint8_t buffer[16];
        SyncRecordBlock block;
        block.dbHandle = handle;
        block.buffer = buffer;
        block.bufferSize = sizeof buffer;
        EXPECT_EQ(SyncReadRecordByIndex(block), kSyncOk);
        SyncCloseDB(handle);
        return block.attributes & SyncRecAttr::kModified;
    }

    fs::path m_dir;
};
} // namespace

TEST_F(SyncEngineRun, DoNothingAndInvalidActions)
{
    std::uint32_t handle = 0;
    CSyncEngine nothing(Properties(SyncType::kDoNothing), 0);
    EXPECT_EQ(nothing.Run(), kOk);
    EXPECT_TRUE(LogEntries().empty());
    ASSERT_EQ(SyncRegisterConduit(handle), kSyncOk); // nothing stayed registered
    SyncUnregisterConduit(handle);
    CSyncEngine invalid(Properties(8), 0);
    EXPECT_EQ(invalid.Run(), kBadSyncType);
}

TEST_F(SyncEngineRun, NoCaptureDatabaseLogsStartAndEndOnly)
{
    CSyncEngine engine(Properties(SyncType::kHandheldOverwritesDesktop), 0);
    EXPECT_EQ(engine.Run(), kOk);
    ASSERT_EQ(LogEntries().size(), 4u);
    EXPECT_EQ(LogEntries()[3].text, "Korvane");
    EXPECT_EQ(LogEntries()[3].activity, 20);
}

TEST_F(SyncEngineRun, FastSyncWithoutDesktopFileRunsAsHandheldOverwritesDesktopForTheRest)
{
    AddDb("A");
    AddDb("B");
    CSyncEngine engine(Properties(SyncType::kFast, "a.dat"), 0);
    EXPECT_EQ(engine.Run(), kOk);
    EXPECT_EQ(engine.GetSyncType(), SyncType::kHandheldOverwritesDesktop);
    EXPECT_TRUE(fs::exists(m_dir / "desktop" / "a.dat"));
}

TEST_F(SyncEngineRun, SlowSyncWithoutHandheldDatabaseTurnsToDesktopOverwritesHandheld)
{
    CSyncEngine engine(Properties(SyncType::kSlow, "a.dat"), 0);
    engine.SelectDatabase(0); // a name of the properties that the handheld does not hold
    EXPECT_EQ(engine.OpenStores(), kRunAgain);
    EXPECT_EQ(engine.GetSyncType(), SyncType::kDesktopOverwritesHandheld);
}

// A damaged database is logged and skipped; the ones after it are still synchronised, and the
// HotSync ends with the first failure.
TEST_F(SyncEngineRun, AnErrorIsLoggedAndTheNextDatabasesAreStillSynchronised)
{
    AddDb("A");
    AddDb("B", true);
    AddDb("C");
    AddDb("D", true);
    AddDb("E");
    CSyncEngine engine(Properties(SyncType::kHandheldOverwritesDesktop, "x.dat"), 0);
    EXPECT_EQ(engine.Run(), kSyncErrCorrupt);
    EXPECT_EQ(LogEntries().back().activity, 21); // the end entry says it failed
    for (const char* synchronised : {"A", "C", "E"})
        EXPECT_FALSE(DirtyMarkOf(synchronised)) << synchronised; // its modified mark was reset
    int failures = 0;
    for (const auto& entry : LogEntries()) {
        for (const char* damaged : {"\"B\"", "\"D\""})
            if (entry.text.find(std::string("Database ") + damaged + " was not synchronized: ") != std::string::npos)
                ++failures;
    }
    EXPECT_EQ(failures, 2);
}

// Files that hold no readable database are named with their reason before the databases; the
// databases are all still synchronised, and the HotSync ends as failed with the first code.
TEST_F(SyncEngineRun, FilesThatHoldNoDatabaseAreNamedAndFailTheHotSync)
{
    AddDb("A");
    AddDb("C");
    std::ofstream(m_dir / "handheld" / "B.pdb").flush();                        // an interrupted copy
    std::ofstream(m_dir / "handheld" / "B\x1b[2J.pdb") << std::string(40, 'b'); // shorter than a header
    CSyncEngine engine(Properties(SyncType::kHandheldOverwritesDesktop, "x.dat"), 0);
    EXPECT_EQ(engine.Run(), kSyncErrCorrupt);
    EXPECT_EQ(LogEntries().back().activity, 21);
    for (const char* synchronised : {"A", "C"})
        EXPECT_FALSE(DirtyMarkOf(synchronised)) << synchronised;
    std::vector<std::string> lines;
    for (const auto& entry : LogEntries())
        if (entry.text.rfind("File ", 0) == 0)
            lines.push_back(entry.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "File \"B\\x1b[2J.pdb\" was not synchronized: not a database: the file is shorter than a "
                         "database header. Error Code 4005",
                         "File \"B.pdb\" was not synchronized: not a database: the file is empty. Error Code 4005"}));
}

namespace {
// Takes the handheld away (its folder moves elsewhere) once the first database is done, as a
// handheld lifted from its cradle mid-sync; notes which databases the run went on to.
class HandheldGoneAfterFirst : public CSyncEngine {
public:
    HandheldGoneAfterFirst(const SyncProperties& properties, fs::path handheld)
        : CSyncEngine(properties, 0), m_handheld(std::move(handheld))
    {
    }
    std::int32_t SelectDatabase(int index) override
    {
        if (index == 1)
            fs::rename(m_handheld, m_handheld.string() + "-away");
        m_selected.push_back(index);
        return CSyncEngine::SelectDatabase(index);
    }
    std::vector<int> m_selected;

private:
    fs::path m_handheld;
};
} // namespace

// A handheld that can no longer be reached ends the HotSync at the database that found it gone,
// with the communication error's code: every later one would fail the same way. An ordinary
// failure does not end it (AnErrorIsLoggedAndTheNextDatabasesAreStillSynchronised).
TEST_F(SyncEngineRun, ACommunicationErrorEndsTheHotSyncThere)
{
    for (const char* name : {"A", "B", "C"})
        AddDb(name);
    HandheldGoneAfterFirst engine(Properties(SyncType::kHandheldOverwritesDesktop, "x.dat"), m_dir / "handheld");
    const std::int32_t result = engine.Run();
    EXPECT_EQ(result, kSyncErrNoHandheld);
    EXPECT_TRUE(IsCommunicationError(result));
    EXPECT_EQ(engine.m_selected, (std::vector<int>{0, 1}));
    std::vector<std::string> failed;
    for (const auto& entry : LogEntries())
        if (entry.text.rfind("Database ", 0) == 0)
            failed.push_back(entry.text);
    EXPECT_EQ(failed, (std::vector<std::string>{
                          "Database \"B\" was not synchronized: the handheld cannot be reached. Error Code 6001"}));
    EXPECT_EQ(LogEntries().back().activity, 21);
    fs::rename(m_dir / "handheld-away", m_dir / "handheld");
    EXPECT_FALSE(DirtyMarkOf("A")); // the database before it was synchronised
    EXPECT_TRUE(DirtyMarkOf("C"));  // the one after it was never touched
}
