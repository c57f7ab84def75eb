// CMainUnit's reads and writes over the link, against the simulated head unit.
#include "capture/MainUnit.h"

#include "headunit/tests/SimLinkFixture.h"

#include <gtest/gtest.h>

namespace {

using L = HeadUnitLayout;

HeadUnitOptions Firmware(std::uint16_t wFirmware, bool bInterleaved = false)
{
    HeadUnitOptions options;
    options.wFirmware = wFirmware;
    options.bInterleavedMaps = bInterleaved;
    return options;
}

// A head unit that reports an address at every position, so that what the desktop keeps shows
// which positions the firmware version lets it take.
void ReportEveryPosition(CHeadUnitModel& model)
{
    const std::uint16_t addresses[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L::kInjector, L::kLoadSwitch,
                                       L::kIdleSmoothing, L::kDecelSmoothing, L::kMasClampLow,
                                       L::kAnalogOut, L::kMasTranslation, L::kKnock, L::kCapabilities};
    for (int nPosition = 11; nPosition < 20; ++nPosition)
        model.SetInfoWord(nPosition, addresses[nPosition]);
}

std::vector<std::uint16_t> Addresses(const std::vector<CHeadUnitModel::CommandWords>& commands)
{
    std::vector<std::uint16_t> addresses;
    for (const auto& words : commands)
        addresses.push_back(words[2]);
    return addresses;
}

TEST(MainUnitLinkTest, TheIdentityBlockFollowsTheFirmwareVersion)
{
    struct Case {
        std::uint16_t wFirmware;
        std::uint32_t nRpmStep;
        std::uint32_t nMapSize;
        std::vector<int> keptPositions;  // of 11 to 19
    } cases[] = {
        {98, 1000, 33, {11}},
        {10001, 1000, 33, {11}},
        {10003, 250, 117, {11, 12, 13, 14}},
        {10005, 250, 117, {11, 12, 13, 14, 15}},
        {20000, 250, 117, {11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wFirmware);
        CSimLink link(Firmware(c.wFirmware));
        ReportEveryPosition(link.m_model);
        ASSERT_TRUE(link.m_pComms->Connect());
        CMainUnit unit;
        ASSERT_TRUE(unit.ReadInfo(link.m_pComms.get()));
        EXPECT_EQ(unit.m_Info.m_wFirmwareVersion, c.wFirmware);
        EXPECT_EQ(unit.m_Info.m_wIdentity, L::kIdentityMark);
        for (int nPosition = 0; nPosition <= 10; ++nPosition)
            EXPECT_EQ(unit.m_Info.Word(nPosition), link.m_model.GetInfoWord(nPosition));
        for (int nPosition = 11; nPosition < 20; ++nPosition) {
            const bool bKept = std::count(c.keptPositions.begin(), c.keptPositions.end(), nPosition) > 0;
            EXPECT_EQ(unit.m_Info.Word(nPosition), bKept ? link.m_model.GetInfoWord(nPosition) : 0)
                << "position " << nPosition;
        }
        EXPECT_EQ(unit.m_nRpmStep, c.nRpmStep);
        EXPECT_EQ(unit.m_nFuelMapSize, c.nMapSize);
        EXPECT_EQ(unit.m_nTimingMapSize, c.nMapSize);
    }
}

TEST(MainUnitLinkTest, TheIdentityBlockIsReadOncePerRecord)
{
    CSimLink link;
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    ASSERT_TRUE(unit.ReadSerialNumber(link.m_pComms.get()));
    ASSERT_TRUE(unit.ReadSerialNumber(link.m_pComms.get()));
    EXPECT_EQ(unit.m_wSerialNumber, 12345);
    EXPECT_EQ(link.Commands(CMD_GET_INFO).size(), 1u);
    EXPECT_EQ(Addresses(link.Commands(CMD_READ_MEMORY)), (std::vector<std::uint16_t>{L::kSerialNumber, L::kSerialNumber}));
}

TEST(MainUnitLinkTest, AHeadUnitReportingZeroIdentityIsAskedAgain)
{
    CSimLink link;
    link.m_model.SetInfoWord(0, 0);
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    EXPECT_TRUE(unit.ReadInfo(link.m_pComms.get()));
    EXPECT_TRUE(unit.ReadInfo(link.m_pComms.get()));
    EXPECT_EQ(link.Commands(CMD_GET_INFO).size(), 2u);
}

TEST(MainUnitLinkTest, SeparateMapsAreReadFromTheirOwnAddresses)
{
    for (std::uint16_t wFirmware : {std::uint16_t{10001}, std::uint16_t{20000}}) {
        SCOPED_TRACE(wFirmware);
        CSimLink link(Firmware(wFirmware));
        ASSERT_TRUE(link.m_pComms->Connect());
        CMainUnit unit;
        unit.m_wFuelMap.fill(77);
        ASSERT_TRUE(unit.ReadMaps(link.m_pComms.get()));
        const int nSize = static_cast<int>(unit.m_nFuelMapSize);
        for (int i = 0; i < nSize; ++i) {
            EXPECT_EQ(unit.m_wFuelMap[i], static_cast<std::int16_t>(link.m_model.GetWord(L::kFuelMap + i)));
            EXPECT_EQ(unit.m_wTimingMap[i], static_cast<std::int16_t>(link.m_model.GetWord(L::kTimingMap + i)));
        }
        for (int i = nSize; i < CMainUnit::kMapWords; ++i)
            EXPECT_EQ(unit.m_wFuelMap[i], 77) << "words past the size in use are not read";
    }
}

TEST(MainUnitLinkTest, MapsReadThroughLateRepliesHoldTheHeadUnitsCells)
{
    CSimLink link(Firmware(20000));
    ASSERT_TRUE(link.m_pComms->Connect());
    link.m_model.SetReplyDelay(std::chrono::milliseconds(3200));
    CMainUnit unit;
    ASSERT_TRUE(unit.ReadMaps(link.m_pComms.get()));
    const int nSize = static_cast<int>(unit.m_nFuelMapSize);
    ASSERT_GT(nSize, 28);
    for (int i = 0; i < nSize; ++i) {
        ASSERT_EQ(unit.m_wFuelMap[i], static_cast<std::int16_t>(link.m_model.GetWord(L::kFuelMap + i))) << i;
        ASSERT_EQ(unit.m_wTimingMap[i], static_cast<std::int16_t>(link.m_model.GetWord(L::kTimingMap + i))) << i;
    }
}

TEST(MainUnitLinkTest, InterleavedMapsSplitIntoSignedBytesAndWriteBackTheSameWords)
{
    CSimLink link(Firmware(20000, true));
    link.m_model.SetWord(L::kFuelMap + 5, 0xF503);
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    ASSERT_TRUE(unit.ReadMaps(link.m_pComms.get()));
    EXPECT_EQ(unit.m_wFuelMap[5], -11);
    EXPECT_EQ(unit.m_wTimingMap[5], 3);
    EXPECT_EQ(link.Commands(CMD_READ_MEMORY).size(), 5u) << "one array of 117 words";

    // Writing only the fuel map still writes the timing cells that share its words.
    unit.m_wTimingMap[6] = -7;
    unit.m_wFuelMap[6] = 20;
    ASSERT_TRUE(unit.WriteMaps(link.m_pComms.get(), true, false));
    EXPECT_EQ(link.m_model.GetWord(L::kFuelMap + 5), 0xF503);
    EXPECT_EQ(link.m_model.GetWord(L::kFuelMap + 6), 0x14F9);
    const auto writes = link.Commands(CMD_WRITE_MEMORY);
    EXPECT_EQ(writes.size(), 10u);
    EXPECT_EQ(writes.front()[2], L::kFuelMap);
}

TEST(MainUnitLinkTest, SeparateMapWritesFollowTheirFlags)
{
    CSimLink link(Firmware(20000));
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    ASSERT_TRUE(unit.ReadMaps(link.m_pComms.get()));
    unit.m_wFuelMap[116] = -25;
    unit.m_wTimingMap[116] = 9;
    ASSERT_TRUE(unit.WriteMaps(link.m_pComms.get(), false, false));
    EXPECT_TRUE(link.Commands(CMD_WRITE_MEMORY).empty());
    ASSERT_TRUE(unit.WriteMaps(link.m_pComms.get(), false, true));
    EXPECT_EQ(link.m_model.GetWord(L::kTimingMap + 116), 9);
    EXPECT_NE(link.m_model.GetWord(L::kFuelMap + 116), 0xFFE7) << "the fuel map was not asked for";
    ASSERT_TRUE(unit.WriteMaps(link.m_pComms.get(), true, false));
    EXPECT_EQ(link.m_model.GetWord(L::kFuelMap + 116), 0xFFE7);
}

TEST(MainUnitLinkTest, ParametersOfAnEarlyFirmwareTakeTheDefaultsOfTheMissingBlocks)
{
    CSimLink link(Firmware(98));
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    unit.m_wIdleSmoothing = 9;
    unit.m_wAnalogOut = {1, 2, 3, 4};
    ASSERT_TRUE(unit.ReadParameters(link.m_pComms.get()));
    EXPECT_EQ(Addresses(link.Commands(CMD_READ_MEMORY)),
              (std::vector<std::uint16_t>{L::kMasClampHigh, L::kInputCamType, L::kOutputCamType,
                                          L::kForceMasBypass, L::kForceCamBypass, L::kInjector}));
    EXPECT_EQ(unit.m_wMasClampHigh, 200);
    EXPECT_EQ(unit.m_wInjectorScale, 40960);
    EXPECT_EQ(unit.m_wCurrentInjectorCc, 560);
    EXPECT_EQ(unit.m_wLowMedSwitch, 1250);
    EXPECT_EQ(unit.m_wMedHighSwitch, 625);
    EXPECT_EQ(unit.m_wIdleSmoothing, 0);
    EXPECT_EQ(unit.m_wDecelSmoothing, 0);
    EXPECT_EQ(unit.m_wMasClampLow, 0);
    EXPECT_EQ(unit.m_wAnalogOut, (std::array<std::uint16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(unit.m_wMasTranslation, 0);
    EXPECT_EQ(unit.m_wKnockThreshold, 0);
    EXPECT_EQ(unit.m_wCapabilities, (std::array<std::uint16_t, 4>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
}

TEST(MainUnitLinkTest, WordsReadAsUnsetBecomeDefaultsOnlyWhereTheTableSaysSo)
{
    CSimLink link(Firmware(20000));
    link.m_model.SetWord(L::kInjector, 0xFFFF);
    link.m_model.SetWord(L::kInjector + 1, 0xFFFF);
    link.m_model.SetWord(L::kInjector + 2, 600);
    link.m_model.SetWord(L::kLoadSwitch + 1, 0xFFFF);
    link.m_model.SetWord(L::kIdleSmoothing, 0xFFFF);
    link.m_model.SetWord(L::kMasTranslation, 0xFFFF);
    link.m_model.SetWord(L::kAnalogOut + 2, 0xFFFF);
    link.m_model.SetWord(L::kKnock + 4, 0xFFFF);
    link.m_model.SetWord(L::kMasClampHigh, 0xFFFF);
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    ASSERT_TRUE(unit.ReadParameters(link.m_pComms.get()));
    EXPECT_EQ(unit.m_wInjectorScale, 32768);
    EXPECT_EQ(unit.m_wStockInjectorCc, 450);
    EXPECT_EQ(unit.m_wCurrentInjectorCc, 600);
    EXPECT_EQ(unit.m_wLowMedSwitch, 1250);
    EXPECT_EQ(unit.m_wMedHighSwitch, 625);
    EXPECT_EQ(unit.m_wIdleSmoothing, 0);
    EXPECT_EQ(unit.m_wMasTranslation, 0);
    EXPECT_EQ(unit.m_wAnalogOut[2], 0xFFFF) << "analogue outputs keep what they read";
    EXPECT_EQ(unit.m_wKnockRetard, 0xFFFF);
    EXPECT_EQ(unit.m_wMasClampHigh, 0xFFFF);
    EXPECT_EQ(unit.m_wCapabilities[0], 3);
    EXPECT_EQ(unit.m_wDecelSmoothing, 2);
}

TEST(MainUnitLinkTest, AReadFailingPartWayKeepsEarlierBlocksAndLeavesTheFailedOne)
{
    CSimLink link(Firmware(20000));
    link.m_model.m_onCommand = [&](const CHeadUnitModel::CommandWords& words) {
        if (words[1] == CMD_READ_MEMORY && words[2] == L::kLoadSwitch)
            link.m_model.SetAnswersPaused(true);
    };
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    unit.m_wLowMedSwitch = 111;
    unit.m_wMedHighSwitch = 222;
    unit.m_wIdleSmoothing = 333;
    EXPECT_FALSE(unit.ReadParameters(link.m_pComms.get()));
    EXPECT_EQ(unit.m_wInjectorScale, 40960) << "blocks before the failure keep what was read";
    EXPECT_EQ(unit.m_wLowMedSwitch, 111);
    EXPECT_EQ(unit.m_wMedHighSwitch, 222);
    EXPECT_EQ(unit.m_wIdleSmoothing, 333) << "nothing after the failure is touched";
    EXPECT_EQ(link.Commands(CMD_READ_MEMORY).size(), 6u + 5u);
}

TEST(MainUnitLinkTest, AnInterleavedMapIsSplitOnlyAfterTheWholeRead)
{
    CSimLink link(Firmware(20000, true));
    int nReads = 0;
    link.m_model.m_onCommand = [&](const CHeadUnitModel::CommandWords& words) {
        if (words[1] == CMD_READ_MEMORY && ++nReads == 3)
            link.m_model.SetAnswersPaused(true);
    };
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    unit.m_wFuelMap.fill(42);
    EXPECT_FALSE(unit.ReadMaps(link.m_pComms.get()));
    for (std::int16_t cell : unit.m_wFuelMap)
        EXPECT_EQ(cell, 42);
}

TEST(MainUnitLinkTest, WithoutAnIdentityBlockEveryOperationFails)
{
    CSimLink link;
    link.m_model.SetAnswersPaused(true);
    ASSERT_TRUE(link.m_pComms->Connect());
    CMainUnit unit;
    CComms* pComms = link.m_pComms.get();
    EXPECT_FALSE(unit.ReadMaps(pComms));
    EXPECT_FALSE(unit.ReadSerialNumber(pComms));
    EXPECT_FALSE(unit.ReadParameters(pComms));
    EXPECT_FALSE(unit.WriteParameters(pComms));
    EXPECT_FALSE(unit.WriteSerialNumber(pComms));
    EXPECT_FALSE(unit.CommitChanges(pComms));
    EXPECT_FALSE(unit.WriteMaps(pComms, true, true));
    EXPECT_TRUE(unit.WriteMaps(pComms, false, false)) << "nothing to send needs no identity";
    EXPECT_TRUE(link.Commands(CMD_WRITE_MEMORY).empty());
    EXPECT_TRUE(link.Commands(CMD_READ_MEMORY).empty());
}

TEST(MainUnitLinkTest, ParametersSerialNumberAndCommitAreWrittenWhereTheHeadUnitSays)
{
    for (std::uint16_t wFirmware : {std::uint16_t{98}, std::uint16_t{10003}, std::uint16_t{20000}}) {
        SCOPED_TRACE(wFirmware);
        CSimLink link(Firmware(wFirmware));
        ASSERT_TRUE(link.m_pComms->Connect());
        CMainUnit unit;
        ASSERT_TRUE(unit.ReadParameters(link.m_pComms.get()));
        unit.m_wMasClampHigh = 210;
        unit.m_wCurrentInjectorCc = 720;
        unit.m_wMedHighSwitch = 700;
        unit.m_wKnockRetard = 6;
        unit.m_wCapabilities = {0, 0, 0, 0};
        unit.m_wSerialNumber = 54321;
        link.m_model.ClearCommandLog();
        ASSERT_TRUE(unit.WriteParameters(link.m_pComms.get()));
        ASSERT_TRUE(unit.WriteSerialNumber(link.m_pComms.get()));
        ASSERT_TRUE(unit.CommitChanges(link.m_pComms.get()));
        link.m_clock.Advance(std::chrono::milliseconds(10));
        link.m_pComms->ReceiveBytes(true, false);

        const CHeadUnitModel& model = link.m_model;
        EXPECT_EQ(model.GetWord(L::kMasClampHigh), 210);
        EXPECT_EQ(model.GetWord(L::kInjector + 2), 720);
        EXPECT_EQ(model.GetWord(L::kCapabilities), 3) << "capability words are never written";
        EXPECT_EQ(model.GetWord(L::kSerialNumber), 54321);
        EXPECT_EQ(model.GetWord(L::kCommit), 1);
        EXPECT_EQ(model.GetWord(L::kLoadSwitch + 1), wFirmware >= 10003 ? 700 : 625);
        EXPECT_EQ(model.GetWord(L::kKnock + 4), wFirmware >= 20000 ? 6 : 4);

        std::vector<std::uint16_t> expected = {L::kMasClampHigh, L::kInputCamType, L::kOutputCamType,
                                               L::kForceMasBypass, L::kForceCamBypass, L::kInjector};
        if (wFirmware >= 10003)
            expected.insert(expected.end(), {L::kLoadSwitch, L::kIdleSmoothing, L::kDecelSmoothing});
        if (wFirmware >= 20000)
            expected.insert(expected.end(), {L::kMasClampLow, L::kAnalogOut, L::kMasTranslation, L::kKnock});
        expected.insert(expected.end(), {L::kSerialNumber, L::kCommit});
        EXPECT_EQ(Addresses(link.Commands(CMD_WRITE_MEMORY)), expected);
    }
}

TEST(MainUnitLinkTest, AWholeConfigurationRoundTripsThroughTheHeadUnit)
{
    for (bool bInterleaved : {false, true}) {
        SCOPED_TRACE(bInterleaved);
        CSimLink link(Firmware(20000, bInterleaved));
        ASSERT_TRUE(link.m_pComms->Connect());
        CMainUnit unit;
        ASSERT_TRUE(unit.ReadMaps(link.m_pComms.get()));
        ASSERT_TRUE(unit.ReadSerialNumber(link.m_pComms.get()));
        ASSERT_TRUE(unit.ReadParameters(link.m_pComms.get()));
        for (int i = 0; i < CMainUnit::kMapWords; ++i) {
            unit.m_wFuelMap[i] = static_cast<std::int16_t>(i % 50 - 25);
            unit.m_wTimingMap[i] = static_cast<std::int16_t>(10 - i % 20);
        }
        unit.m_wIdleSmoothing = 7;
        ASSERT_TRUE(unit.WriteMaps(link.m_pComms.get(), true, true));
        ASSERT_TRUE(unit.WriteParameters(link.m_pComms.get()));

        CMainUnit reread;
        ASSERT_TRUE(reread.ReadMaps(link.m_pComms.get()));
        ASSERT_TRUE(reread.ReadParameters(link.m_pComms.get()));
        EXPECT_EQ(reread.m_wFuelMap, unit.m_wFuelMap);
        EXPECT_EQ(reread.m_wTimingMap, unit.m_wTimingMap);
        EXPECT_EQ(reread.m_wIdleSmoothing, 7);
    }
}

}  // namespace
