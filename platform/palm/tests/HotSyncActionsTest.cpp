#include "platform/palm/HotSyncActions.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace {
class HotSyncActionsTest : public ::testing::Test {
protected:
    CTempFolder m_folder;
    CHotSyncActions m_actions{m_folder / "hotsync"};
};

// Each step is a choice (action, set as default) or, with action -1, a HotSync that has run.
TEST_F(HotSyncActionsTest, ChoicesForOneHotSyncFallBackToTheDefault)
{
    struct Step {
        int nAction;
        bool bDefault;
        CHotSyncAction expected;
    };
    const Step aSteps[] = {
        {6, false, {2, 6}}, // this HotSync only, beside the conduit's own default 2
        {-1, false, {2, 2}},
        {0, true, {0, 0}},  // set as default
        {3, false, {0, 3}},
        {6, false, {0, 6}}, // a second one-time choice replaces the first
        {-1, false, {0, 0}},
        {-1, false, {0, 0}},
    };
    int nStep = 0;
    for (const Step& step : aSteps) {
        ASSERT_EQ(step.nAction < 0 ? m_actions.HotSyncDone("Ann", "Kvne")
                                   : m_actions.Choose("Ann", "Kvne", step.nAction, step.bDefault, 2),
                  kPalmOk);
        EXPECT_EQ(m_actions.Find("Ann", "Kvne"), step.expected) << "step " << nStep++;
    }
}

TEST_F(HotSyncActionsTest, KeptApartPerUserAndConduit)
{
    ASSERT_EQ(m_actions.Choose("Ann", "Kvne", 6, true, 2), kPalmOk);
    ASSERT_EQ(m_actions.Choose("Bo", "Kvne", 0, false, 2), kPalmOk);
    ASSERT_EQ(m_actions.Choose("Ann", "Othr", 3, true, 2), kPalmOk);
    EXPECT_EQ(m_actions.Find("Ann", "Kvne"), (CHotSyncAction{6, 6}));
    EXPECT_EQ(m_actions.Find("Bo", "Kvne"), (CHotSyncAction{2, 0}));
    EXPECT_EQ(m_actions.Find("Ann", "Othr"), (CHotSyncAction{3, 3}));
    EXPECT_EQ(m_actions.Find("Cy", "Kvne"), std::nullopt);
    EXPECT_EQ(m_actions.HotSyncDone("Cy", "Kvne"), kPalmOk);
    EXPECT_EQ(m_actions.Find("Cy", "Kvne"), std::nullopt);
}

TEST_F(HotSyncActionsTest, HandEditsThatDoNotParseAreIgnored)
{
    m_folder.Write("hotsync/conduit-actions", "Ann\tKvne\tx\t2\nAnn\tKvne\t-1\t2\nAnn\tKvne\t3\n");
    EXPECT_EQ(m_actions.Find("Ann", "Kvne"), std::nullopt);
    EXPECT_EQ(m_actions.Choose("", "Kvne", 2, true, 2), kPalmBadArgument);
    EXPECT_EQ(m_actions.Choose("Ann", "Kv", 2, true, 2), kPalmBadArgument);
}
} // namespace
