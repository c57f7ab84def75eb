#include "conduit/tests/MemoryStore.h"
#include "platform/sync/HotSyncLog.h"

#include <gtest/gtest.h>

using namespace RecordStatus;

namespace {
bool LogHas(const std::string& part)
{
    for (const auto& e : LogEntries())
        if (e.text.find(part) != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST(SyncStateTables, KeysGiveTheListedActions)
{
    struct Case {
        std::uint32_t (*lookup)(std::uint32_t);
        std::uint32_t key;
        std::uint32_t action;
    };
    const Case cases[] = {
        {CSyncEngine::LookupSlowHandheldAction, 0x20200020, 0},         // unchanged and identical
        {CSyncEngine::LookupSlowHandheldAction, 0x00010004, 0x1000080}, // deleted against modified
        {CSyncEngine::LookupSlowHandheldAction, 0x10060004, 0x1002000},
        {CSyncEngine::LookupSlowHandheldAction, 0x00020020, 0},         // not in the table
        {CSyncEngine::LookupSlowHandheldAction, 0x00400008, 0x10},
        {CSyncEngine::LookupFastHandheldAction, 0x00040004, 0x100},
        {CSyncEngine::LookupFastHandheldAction, 0x00060006, 0x800},
        {CSyncEngine::LookupFastHandheldAction, 0x00200008, 0x80},
        {CSyncEngine::LookupFastDesktopAction, 0x1, 0x10001},
        {CSyncEngine::LookupSlowDesktopAction, 0x20, 0x1},
        {CSyncEngine::LookupSlowDesktopAction, 0xC, 0x10},
        {CSyncEngine::LookupDesktopToHandheldAction, 0xE, 0x2},
        {CSyncEngine::LookupHandheldToDesktopAction, 0x2u << 16, 0x8},
        {CSyncEngine::LookupHandheldToDesktopAction, 0x9u << 16, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookup(c.key), c.action) << std::hex << c.key;
}

TEST(SyncEngineFlow, FastSyncDuplicatesRecordsModifiedDifferentlyOnBothSides)
{
    LogReset();
    CTestEngine engine(SyncType::kFast);
    engine.m_pHandheld->Put(1, {1, 1}, kModified).Put(2, {2}, kModified);
    engine.m_pDesktop->Put(1, {9, 9}, kModified).Put(2, {2}, kModified);
    ASSERT_EQ(engine.FastSync(), 0);

    // Record 2 was changed the same way on both sides: nothing to do. Record 1 now exists twice
    // on each side: the handheld version under its id and the desktop version under a new one.
    EXPECT_EQ(engine.m_pDesktop->HeldRecords(), 3);
    EXPECT_EQ(engine.m_pHandheld->HeldRecords(), 3);
    ASSERT_NE(engine.m_pDesktop->ById(1), nullptr);
    EXPECT_EQ(engine.m_pDesktop->ById(1)->GetDataLength(), 2);
    EXPECT_EQ(engine.m_pDesktop->ById(1)->GetData()[0], 1);
    ASSERT_NE(engine.m_pDesktop->ById(900), nullptr);
    EXPECT_EQ(engine.m_pDesktop->ById(900)->GetData()[0], 9);
    ASSERT_NE(engine.m_pHandheld->ById(900), nullptr);
    EXPECT_TRUE(LogHas("modified on both Palm organizer and the Desktop: Record ID 1."));
    EXPECT_EQ(engine.m_pHandheld->m_nEnded, 1);
    EXPECT_EQ(engine.m_pDesktop->m_nEnded, 1);
}

TEST(SyncEngineFlow, SlowSyncLetsAModifiedDesktopRecordReplaceADeletedOne)
{
    LogReset();
    CTestEngine engine(SyncType::kSlow);
    engine.m_pHandheld->Put(4, {1}, kDeleted);
    engine.m_pDesktop->Put(4, {5, 5}, kModified);
    ASSERT_EQ(engine.SlowSync(), 0);
    ASSERT_NE(engine.m_pHandheld->ById(4), nullptr);
    EXPECT_EQ(engine.m_pHandheld->ById(4)->GetDataLength(), 2);
    EXPECT_FALSE(engine.m_pHandheld->ById(4)->IsDeleted());
    EXPECT_TRUE(LogHas("Record ID 4,  was modified on one platform and deleted on the other"));
}

TEST(SyncEngineFlow, SlowSyncCopiesDesktopOnlyRecordsToTheHandheldUnderItsNewId)
{
    CTestEngine engine(SyncType::kSlow);
    engine.m_pHandheld->Put(1, {1});
    engine.m_pDesktop->Put(1, {1}).Put(0, {7, 7});
    ASSERT_EQ(engine.SlowSync(), 0);
    ASSERT_NE(engine.m_pHandheld->ById(900), nullptr);
    EXPECT_EQ(engine.m_pHandheld->ById(900)->GetData()[1], 7);
    ASSERT_NE(engine.m_pDesktop->ById(900), nullptr); // the desktop copy learnt the new id
    EXPECT_EQ(engine.m_pDesktop->ById(0), nullptr);
}

TEST(SyncEngineFlow, HandheldOverwritesDesktopCopiesLiveRecordsAndArchivesArchivedOnes)
{
    CTestEngine engine(SyncType::kHandheldOverwritesDesktop);
    engine.m_pHandheld->Put(1, {1}).Put(2, {2}, kModified).Put(3, {3}, kDeleted).Put(4, {4}, kArchived | kDeleted);
    ASSERT_EQ(engine.SyncHandheldToDesktop(), 0);
    EXPECT_EQ(engine.m_pDesktop->HeldRecords(), 2);
    EXPECT_NE(engine.m_pDesktop->ById(1), nullptr);
    EXPECT_NE(engine.m_pDesktop->ById(2), nullptr);
    EXPECT_EQ(engine.m_aArchived, std::vector<std::int32_t>{4});
    EXPECT_TRUE(engine.m_pHandheld->m_aDeleted.empty()); // marked archived: not deleted again
}

TEST(SyncEngineFlow, FailedDesktopDeleteKeepsTheHandheldRecordAndIsReturned)
{
    CTestEngine engine(SyncType::kFast);
    engine.m_pHandheld->Put(1, {1});
    engine.m_pDesktop->Put(1, {1}).m_nDeleteResult = 0x4321;
    CSyncRecord h(*engine.m_pHandheld->ById(1));
    CSyncRecord d(*engine.m_pDesktop->ById(1));
    engine.OpenStores();
    EXPECT_EQ(engine.ExecuteAction(0x5, h, d), 0x4321);
    EXPECT_TRUE(engine.m_pHandheld->m_aDeleted.empty());
}

TEST(SyncEngineFlow, FinishWithEqualCountsLeavesDifferentIdSetsAlone)
{
    CTestEngine engine(SyncType::kFast);
    engine.m_pHandheld->Put(1, {1});
    engine.m_pDesktop->Put(2, {2});
    engine.OpenStores();
    ASSERT_EQ(engine.FinishSync(), 0);
    EXPECT_EQ(engine.m_pHandheld->ById(2), nullptr);
    EXPECT_EQ(engine.m_pDesktop->ById(1), nullptr);
}

TEST(SyncEngineFlow, FinishWithDifferentCountsBringsBothSidesTogether)
{
    CTestEngine engine(SyncType::kFast);
    engine.m_pHandheld->Put(1, {1}).Put(3, {3});
    engine.m_pDesktop->Put(2, {2});
    engine.OpenStores();
    ASSERT_EQ(engine.FinishSync(), 0);
    EXPECT_NE(engine.m_pDesktop->ById(1), nullptr);
    EXPECT_NE(engine.m_pDesktop->ById(3), nullptr);
    EXPECT_NE(engine.m_pHandheld->ById(2), nullptr);
}

// A handheld database that cannot be closed must not cost the desktop its save.
TEST(SyncEngineFlow, EndOfSyncEndsEveryStoreAndGivesTheFirstFailure)
{
    struct Case {
        std::int32_t handheldEnd;
        std::int32_t desktopEnd;
        std::int32_t result;
    };
    const Case cases[] = {{0x4007, 0, 0x4007}, {0x4007, 0x1120, 0x4007}, {0, 0x1120, 0x1120}, {0, 0, 0}};
    for (const std::int32_t type : {SyncType::kFast, SyncType::kHandheldOverwritesDesktop}) {
        for (const Case& c : cases) {
            CTestEngine engine(type);
            engine.m_pHandheld->m_nEndResult = c.handheldEnd;
            engine.m_pDesktop->m_nEndResult = c.desktopEnd;
            EXPECT_EQ(type == SyncType::kFast ? engine.FastSync() : engine.SyncHandheldToDesktop(), c.result);
            EXPECT_EQ(engine.m_pHandheld->m_nEnded, 1);
            EXPECT_EQ(engine.m_pDesktop->m_nEnded, 1);
        }
    }
}
