// The link against the simulated head unit in process: connecting through faults of the line,
// chunked reads, late replies and a vanished port.
#include "capture/MainUnit.h"
#include "headunit/tests/SimLinkFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(CommsSimTest, ConnectsThroughGarbageAndADroppedByteAndStreamsSamples)
{
    CSimLink link;
    link.m_model.InjectGarbage(301);
    link.m_model.DropByteOfNextPacket();
    ASSERT_TRUE(link.m_pComms->Connect());
    EXPECT_TRUE(link.m_pComms->IsSyncAtHead());

    link.m_clock.Advance(std::chrono::seconds(2));
    ASSERT_TRUE(link.m_pComms->ReceiveBytes(true, false));
    CDataPoint previous, point;
    ASSERT_TRUE(link.m_pComms->FetchOneDataPoint(previous));
    int nSamples = 1;
    while (link.m_pComms->FetchOneDataPoint(point)) {
        EXPECT_EQ(static_cast<std::uint16_t>(point.m_wTicks - previous.m_wTicks), 25000)
            << "consecutive samples, none damaged";
        EXPECT_GT(point.m_wRpm, 900);
        previous = point;
        ++nSamples;
    }
    EXPECT_GE(nSamples, 45);
}

TEST(CommsSimTest, ReadsAreChunkedIntoTwentyEightWordsAtRisingAddresses)
{
    CSimLink link;
    ASSERT_TRUE(link.m_pComms->Connect());
    std::uint16_t words[117] = {};
    for (int i = 0; i < 117; ++i)
        link.m_model.SetWord(static_cast<std::uint16_t>(0xFFF0 + i), static_cast<std::uint16_t>(500 + i));
    ASSERT_TRUE(link.m_pComms->ReadMemoryBlock(0xFFF0, 117, words));
    for (int i = 0; i < 117; ++i)
        ASSERT_EQ(words[i], 500 + i);
    const auto reads = link.Commands(CMD_READ_MEMORY);
    ASSERT_EQ(reads.size(), 5u);
    const std::uint16_t counts[] = {28, 28, 28, 28, 5};
    std::uint16_t wAddress = 0xFFF0;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        EXPECT_EQ(reads[k][2], wAddress);
        EXPECT_EQ(reads[k][3], counts[k]);
        wAddress = static_cast<std::uint16_t>(wAddress + counts[k]);
    }
    EXPECT_TRUE(link.m_pComms->ReadMemoryBlock(0, 0, nullptr));
    EXPECT_EQ(link.Commands(CMD_READ_MEMORY).size(), 5u) << "a read of nothing sends nothing";
}

TEST(CommsSimTest, ALateReplyIsTakenByTheNextTry)
{
    CSimLink link;
    ASSERT_TRUE(link.m_pComms->Connect());
    link.m_model.SetReplyDelay(std::chrono::milliseconds(3500));
    ASSERT_TRUE(link.m_pComms->SendCommandAndWait(CMD_GET_INFO, 0, 0));
    EXPECT_EQ(link.Commands(CMD_GET_INFO).size(), 2u);
    EXPECT_EQ(link.m_pComms->GetReplyWord(2), HeadUnitLayout::kIdentityMark);
}

// A reply that comes after its try has ended answers that try's command, never the next one:
// every chunk of a read holds the words of its own addresses, with replies late by just over one
// try, or two.
TEST(CommsSimTest, ALateReplyNeverBecomesTheDataOfTheNextChunk)
{
    for (int nDelayMs : {3100, 3500, 5500}) {
        SCOPED_TRACE(nDelayMs);
        CSimLink link;
        ASSERT_TRUE(link.m_pComms->Connect());
        for (int i = 0; i < 117; ++i)
            link.m_model.SetWord(static_cast<std::uint16_t>(0x2000 + i), static_cast<std::uint16_t>(900 + i));
        link.m_model.SetReplyDelay(std::chrono::milliseconds(nDelayMs));
        std::uint16_t words[117] = {};
        ASSERT_TRUE(link.m_pComms->ReadMemoryBlock(0x2000, 117, words));
        for (int i = 0; i < 117; ++i)
            ASSERT_EQ(words[i], 900 + i) << "word " << i;

        // The next command of another kind is not answered by a reply still owed either.
        ASSERT_TRUE(link.m_pComms->SendCommandAndWait(CMD_GET_INFO, 0, 0));
        EXPECT_EQ(link.m_pComms->GetReplyWord(1), PK_INFO);
        EXPECT_EQ(link.m_pComms->GetReplyWord(2), HeadUnitLayout::kIdentityMark);
    }
}

// A DSP transfer has one try: its late answer must not become the answer of the next transfer.
TEST(CommsSimTest, ALateDspAnswerIsNotTakenByTheNextTransfer)
{
    class CCountingDsp : public IDspResponder {
    public:
        std::optional<DspAnswer> Answer(std::span<const std::uint8_t>) override
        {
            DspAnswer answer{};
            answer[0] = ++m_wAnswers;
            return answer;
        }
        std::uint16_t m_wAnswers = 0;
    } dsp;
    CSimLink link;
    link.m_model.SetDspResponder(&dsp);
    ASSERT_TRUE(link.m_pComms->Connect());
    link.m_model.SetReplyDelay(std::chrono::milliseconds(3500));
    const std::uint8_t bytes[1] = {1};
    EXPECT_FALSE(link.m_pComms->DspTransfer(4, bytes, 1, nullptr)) << "answered after its try";
    link.m_model.SetReplyDelay(std::chrono::milliseconds(0));
    std::uint16_t answer[24] = {};
    ASSERT_TRUE(link.m_pComms->DspTransfer(4, bytes, 1, answer));
    EXPECT_EQ(answer[0], 2) << "the second transfer's own answer";
}

TEST(CommsSimTest, AHeadUnitThatStreamsButNeverAnswersFailsAfterFiveTries)
{
    CSimLink link;
    ASSERT_TRUE(link.m_pComms->Connect());
    link.m_model.SetAnswersPaused(true);
    EXPECT_FALSE(link.m_pComms->SendCommandAndWait(CMD_GET_INFO, 0, 0));
    EXPECT_EQ(link.Commands(CMD_GET_INFO).size(), 5u);
    EXPECT_GT(link.m_pComms->GetQueuedCount(), 200u) << "samples that arrived meanwhile are queued";
}

TEST(CommsSimTest, TheDefaultDspAnswersNothing)
{
    CSimLink link;
    ASSERT_TRUE(link.m_pComms->Connect());
    const std::uint8_t bytes[3] = {1, 12, 2};
    EXPECT_FALSE(link.m_pComms->DspTransfer(4, bytes, 3, nullptr));
    const auto transfers = link.Commands(CMD_DSP_TRANSFER);
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0][2], 2);
    EXPECT_EQ(transfers[0][3], 0x0401);
    EXPECT_EQ(transfers[0][4], 0x0C02);
}

TEST(CommsSimTest, ADspResponderAnswersThroughTheSeam)
{
    class CEchoDsp : public IDspResponder {
    public:
        std::optional<DspAnswer> Answer(std::span<const std::uint8_t> bytes) override
        {
            DspAnswer answer{};
            answer[0] = 0x0100;
            answer[1] = static_cast<std::uint16_t>(bytes.size());
            answer[2] = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
            return answer;
        }
    } dsp;
    CSimLink link;
    link.m_model.SetDspResponder(&dsp);
    ASSERT_TRUE(link.m_pComms->Connect());
    const std::uint8_t bytes[3] = {1, 12, 2};
    std::uint16_t answer[24] = {};
    ASSERT_TRUE(link.m_pComms->DspTransfer(4, bytes, 3, answer));
    EXPECT_EQ(answer[0], 0x0100);
    EXPECT_EQ(answer[1], 4);
    EXPECT_EQ(answer[2], 0x0401);
}

TEST(CommsSimTest, AVanishedPortEndsTheWaitAsFailed)
{
    CSimLink link;
    ASSERT_TRUE(link.m_pComms->Connect());
    link.m_pPort->Vanish();
    EXPECT_FALSE(link.m_pComms->ReceiveBytes(true, false));
    EXPECT_TRUE(link.m_pComms->IsPortFailed());
    CMainUnit unit;
    EXPECT_FALSE(unit.ReadInfo(link.m_pComms.get()));
}

TEST(CommsSimTest, AtTheLineRateAReadTakesAboutAFifthOfASecond)
{
    CSimLink link({}, 1920.0);
    ASSERT_TRUE(link.m_pComms->Connect());
    link.m_clock.Advance(std::chrono::seconds(1));
    link.m_pComms->ReceiveBytes(true, false);
    std::uint16_t word = 0;
    const auto start = link.m_clock.Now();
    ASSERT_TRUE(link.m_pComms->ReadMemoryBlock(HeadUnitLayout::kSerialNumber, 1, &word));
    EXPECT_EQ(word, 12345);
    EXPECT_LT(link.m_clock.Now() - start, std::chrono::milliseconds(300));
}

}  // namespace
