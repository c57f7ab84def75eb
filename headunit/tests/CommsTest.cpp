#include "headunit/Comms.h"

#include "capture/TestSettingsProvider.h"
#include "headunit/tests/FakeClock.h"
#include "headunit/tests/PacketBytes.h"
#include "headunit/tests/RecordingCommsUi.h"
#include "platform/serial/FakeSerialPort.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using Words = std::vector<std::uint16_t>;

class CommsTest : public testing::Test {
protected:
    CommsTest()
    {
        auto pPort = std::make_unique<CFakeSerialPort>();
        m_pPort = pPort.get();
        m_pComms = std::make_unique<CComms>(std::move(pPort), &m_ui, &m_clock);
    }

    // A port opened as Connect leaves it, without the wait for sync.
    void OpenPort() { m_pPort->Open(1, 19200); }

    std::vector<Words> Sent() const { return CommandPackets(m_pPort->m_written); }

    std::vector<std::uint16_t> QueuedTicks()
    {
        std::vector<std::uint16_t> ticks;
        CDataPoint point;
        while (m_pComms->FetchOneDataPoint(point))
            ticks.push_back(point.m_wTicks);
        return ticks;
    }

    CFakeClock m_clock;
    CRecordingCommsUi m_ui;
    CFakeSerialPort* m_pPort = nullptr;
    std::unique_ptr<CComms> m_pComms;
};

// ---- command packets

TEST_F(CommsTest, CommandPacketsAreByteExact)
{
    OpenPort();
    const std::uint16_t writeData[3] = {0x0102, 0xFFFE, 0x8000};
    const std::uint16_t dspData[2] = {0x0401, 0x0C02};
    struct Case {
        std::uint16_t wCommand, wAddress, wCount;
        const std::uint16_t* pData;
        Words expected;
    } cases[] = {
        {CMD_READ_MEMORY, 0x1234, 28, nullptr, {0x4B76, 1, 0x1234, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {CMD_WRITE_MEMORY, 0xFFFF, 3, writeData,
         {0x4B76, 2, 0xFFFF, 3, 0x0102, 0xFFFE, 0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {CMD_GET_INFO, 0x1234, 5, nullptr, {0x4B76, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {CMD_DSP_TRANSFER, 0x1234, 2, dspData, {0x4B76, 7, 2, 0x0401, 0x0C02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {9, 0x1234, 5, writeData, {0x4B76, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        m_pPort->m_written.clear();
        EXPECT_EQ(m_pComms->SendCommand(c.wCommand, c.wAddress, c.wCount, c.pData), 32);
        ASSERT_EQ(m_pPort->m_written.size(), 32u);
        EXPECT_EQ(m_pPort->m_written[0], 0x4B);
        EXPECT_EQ(m_pPort->m_written[1], 0x76) << "high byte first on the wire";
        EXPECT_EQ(Sent().at(0), c.expected) << "command " << c.wCommand;
    }
}

TEST_F(CommsTest, CountsThatOverrunAPacketAreRefused)
{
    OpenPort();
    const std::uint16_t data[16] = {};
    EXPECT_EQ(m_pComms->SendCommand(CMD_WRITE_MEMORY, 0, 13, data), 0);
    EXPECT_EQ(m_pComms->SendCommand(CMD_DSP_TRANSFER, 0, 14, data), 0);
    EXPECT_EQ(m_pComms->SendCommand(CMD_WRITE_MEMORY, 0, 2, nullptr), 0);
    const std::uint8_t bytes[26] = {};
    EXPECT_FALSE(m_pComms->DspTransfer(5, bytes, 26, nullptr));
    EXPECT_TRUE(m_pPort->m_written.empty());
}

TEST_F(CommsTest, WritesAreChunkedIntoTwelveWordsAtRisingAddresses)
{
    OpenPort();
    std::uint16_t words[117];
    for (int i = 0; i < 117; ++i)
        words[i] = static_cast<std::uint16_t>(1000 + i);
    EXPECT_TRUE(m_pComms->WriteMemoryBlock(0xFFF0, 117, words));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 10u);
    std::uint16_t wAddress = 0xFFF0;
    int nNext = 0;
    for (std::size_t k = 0; k < sent.size(); ++k) {
        const std::uint16_t wCount = k < 9 ? 12 : 9;
        EXPECT_EQ(sent[k][1], CMD_WRITE_MEMORY);
        EXPECT_EQ(sent[k][2], wAddress) << "addresses count modulo 65536";
        EXPECT_EQ(sent[k][3], wCount);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(sent[k][4 + i], i < wCount ? words[nNext + i] : 0);
        wAddress = static_cast<std::uint16_t>(wAddress + wCount);
        nNext += wCount;
    }
    EXPECT_TRUE(m_pComms->WriteMemoryBlock(0, 0, nullptr)) << "nothing to write";
}

TEST_F(CommsTest, DspTransferPacksTheOpByteAndItsBytesAndTakesTheAnswer)
{
    OpenPort();
    m_pPort->m_onRead = [this] {
        if (m_pPort->m_written.size() == 32 && m_pPort->m_incoming.empty()) {
            std::vector<std::uint8_t> reply = Packet(PK_MEMORY_DATA, {0, 0});
            for (int i = 0; i < 24; ++i) {
                reply[8 + 2 * i] = static_cast<std::uint8_t>(i);
                reply[9 + 2 * i] = 0xA0;
            }
            m_pPort->Deliver(reply);
            m_pPort->m_onRead = nullptr;
        }
    };
    const std::uint8_t bytes[3] = {1, 12, 2};
    std::uint16_t answer[24] = {};
    ASSERT_TRUE(m_pComms->DspTransfer(4, bytes, 3, answer));
    EXPECT_EQ(Sent().at(0), (Words{0x4B76, 7, 2, 0x0401, 0x0C02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(answer[i], (i << 8) | 0xA0);

    // Word counts cover the op byte and every data byte: (count + 2) / 2.
    struct { unsigned nCount; std::uint16_t wWords; } counts[] = {{0, 1}, {1, 1}, {2, 2}, {24, 13}, {25, 13}};
    const std::uint8_t many[25] = {};
    for (auto c : counts) {
        m_pPort->m_written.clear();
        m_pComms->DspTransfer(0, many, c.nCount, nullptr);
        EXPECT_EQ(Sent().at(0)[2], c.wWords) << c.nCount << " bytes";
    }
}

// ---- synchronising and parsing

TEST_F(CommsTest, SyncDropsLeadingBytesUntilFiveSignaturesInARow)
{
    OpenPort();
    // A stream that begins mid-packet, and a false signature inside a payload 64 bytes before a
    // true packet.
    std::vector<std::uint8_t> stream = {0x12, 0x4B, 0x76, 0x00, 0x4B};
    std::vector<std::uint8_t> fake = DataPacket(1);
    fake[20] = 0x4B;
    fake[21] = 0x76;
    stream.insert(stream.end(), fake.begin(), fake.end());
    for (std::uint16_t t = 2; t < 8; ++t) {
        const auto p = DataPacket(t);
        stream.insert(stream.end(), p.begin(), p.end());
    }
    m_pPort->Deliver(stream);
    ASSERT_TRUE(m_pComms->GetInSync());
    EXPECT_TRUE(m_pComms->IsSyncAtHead());
    EXPECT_EQ(m_pComms->GetReceivedCount(), 7u * 64u) << "the ring begins at the first true packet";
}

TEST_F(CommsTest, FewerThanFivePacketsDropNothing)
{
    OpenPort();
    std::vector<std::uint8_t> stream = {0x00, 0x01, 0x02};
    for (std::uint16_t t = 0; t < 4; ++t) {
        const auto p = DataPacket(t);
        stream.insert(stream.end(), p.begin(), p.end());
    }
    stream.resize(319);
    m_pPort->Deliver(stream);
    EXPECT_FALSE(m_pComms->GetInSync());
    EXPECT_EQ(m_pComms->GetReceivedCount(), 319u);
}

TEST_F(CommsTest, ASampleBuiltAcrossALostByteIsRemovedWhenTheNextOneIsQueued)
{
    OpenPort();
    std::vector<std::uint8_t> damaged = DataPacket(2);
    damaged.erase(damaged.begin() + 30);
    m_pPort->Deliver(Concat({DataPacket(1), damaged, DataPacket(3), DataPacket(4), DataPacket(5)}));
    m_pComms->ReceiveBytes(true, false);
    // 2 was built from 63 of its bytes and the first of 3; the rest of 3 went byte by byte; when
    // 4 was queued the damaged 2 went first.
    EXPECT_EQ(QueuedTicks(), (std::vector<std::uint16_t>{1, 4, 5}));
}

TEST_F(CommsTest, TheDropMarkDoesNotOutliveItsPass)
{
    OpenPort();
    // Pass one queues 1 and drops a stray byte, then holds 63 bytes of packet 2.
    const std::vector<std::uint8_t> second = DataPacket(2);
    m_pPort->Deliver(Concat({DataPacket(1), {0x00}, {second.begin(), second.end() - 1}}));
    m_pComms->ReceiveBytes(true, false);
    EXPECT_EQ(m_pComms->GetQueuedCount(), 1u);
    // Pass two completes packet 2 without a drop of its own: sample 1 stays.
    m_pPort->Deliver({second.back()});
    m_pComms->ReceiveBytes(true, false);
    EXPECT_EQ(QueuedTicks(), (std::vector<std::uint16_t>{1, 2}));

    // A drop before the first sample of a pass with an empty queue removes nothing, and the
    // mark is spent on that sample.
    m_pPort->Deliver(Concat({{0x00}, DataPacket(3), DataPacket(4)}));
    m_pComms->ReceiveBytes(true, false);
    EXPECT_EQ(QueuedTicks(), (std::vector<std::uint16_t>{3, 4}));
}

TEST_F(CommsTest, ParsingDecodesWithTheMapSensorTypeOfThePass)
{
    OpenPort();
    CTestSettingsProvider settings;
    CScopedSettingsProvider guard(settings);
    auto boostPacket = [] {
        auto p = DataPacket(1);
        p[28] = 0x02;  // word 14 = 512: 2.5 V
        p[29] = 0x00;
        return p;
    };
    settings.m_nMapSensorType = 2;
    m_pPort->Deliver(boostPacket());
    m_pComms->ReceiveBytes(true, false);
    CDataPoint point;
    ASSERT_TRUE(m_pComms->FetchOneDataPoint(point));
    EXPECT_FLOAT_EQ(point.m_fBoost, 12.0f);
    EXPECT_EQ(point.m_fTime, 0.0f);

    m_pComms->SetMapSensorType(0);  // a worker thread's link is handed its value
    m_pPort->Deliver(boostPacket());
    m_pComms->ReceiveBytes(true, false);
    ASSERT_TRUE(m_pComms->FetchOneDataPoint(point));
    EXPECT_FLOAT_EQ(point.m_fBoost, 15.0f);
}

TEST_F(CommsTest, AnUnfetchedQueueKeepsTheNewestSamples)
{
    OpenPort();
    const std::size_t nTotal = CComms::kMaxQueuedPoints + 100;
    for (std::size_t i = 0; i < nTotal; ++i) {
        m_pPort->Deliver(DataPacket(static_cast<std::uint16_t>(i)));
        if (i % 50 == 49)
            m_pComms->ReceiveBytes(true, false);
    }
    m_pComms->ReceiveBytes(true, false);
    EXPECT_EQ(m_pComms->GetQueuedCount(), CComms::kMaxQueuedPoints);
    CDataPoint point;
    ASSERT_TRUE(m_pComms->FetchOneDataPoint(point));
    EXPECT_EQ(point.m_wTicks, 100);
}

TEST_F(CommsTest, ReceivingNeverOverfillsTheRing)
{
    OpenPort();
    std::vector<std::uint8_t> junk(6000, 0x11);
    m_pPort->Deliver(junk);
    m_pComms->ReceiveBytes(false, false);
    EXPECT_GE(m_pComms->GetReceivedCount(), 3996u);
    EXPECT_LE(m_pComms->GetReceivedCount(), 4095u);
    EXPECT_EQ(m_pPort->m_incoming.size(), 6000u - m_pComms->GetReceivedCount()) << "nothing read was lost";
}

// ---- waits

TEST_F(CommsTest, AReplyBetweenDataPacketsEndsTheWaitBeforeTheRest)
{
    OpenPort();
    m_pPort->m_onRead = [this] {
        if (!m_pPort->m_written.empty()) {
            m_pPort->Deliver(Concat({DataPacket(1), DataPacket(2), MemoryReply(0x100, {7, 8}), DataPacket(3)}));
            m_pPort->m_onRead = nullptr;
        }
    };
    std::uint16_t words[2] = {};
    ASSERT_TRUE(m_pComms->ReadMemoryBlock(0x100, 2, words));
    EXPECT_EQ(words[0], 7);
    EXPECT_EQ(words[1], 8);
    EXPECT_EQ(m_pComms->GetReceivedCount(), 64u) << "packet 3 is not parsed yet";
    EXPECT_EQ(QueuedTicks(), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(m_ui.m_nWaitCursorDepth, 0);
}

TEST_F(CommsTest, AReplyOfTheWrongKindIsClearedAndTheWaitGoesOn)
{
    OpenPort();
    m_pPort->m_onRead = [this] {
        if (!m_pPort->m_written.empty()) {
            m_pPort->Deliver(Concat({Packet(PK_INFO, {1, 2, 3}), Packet(9), MemoryReply(0x100, {42})}));
            m_pPort->m_onRead = nullptr;
        }
    };
    std::uint16_t word = 0;
    ASSERT_TRUE(m_pComms->ReadMemoryBlock(0x100, 1, &word));
    EXPECT_EQ(word, 42);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(CommsTest, ASilentHeadUnitGetsExactlyFiveTriesOfTwoToThreeSeconds)
{
    OpenPort();
    const auto start = m_clock.Now();
    EXPECT_FALSE(m_pComms->SendCommandAndWait(CMD_GET_INFO, 0, 0));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    for (const auto& words : sent)
        EXPECT_EQ(words[1], CMD_GET_INFO);
    const double dSeconds = std::chrono::duration<double>(m_clock.Now() - start).count();
    EXPECT_GE(dSeconds, 10.0);
    EXPECT_LE(dSeconds, 15.5);
    EXPECT_EQ(m_clock.m_slept, m_clock.Now() - start) << "the wait slept between its polls";
    EXPECT_EQ(m_ui.m_nWaitCursorDepth, 0);
}

TEST_F(CommsTest, ACommandWithoutAReplyKindAlwaysTimesOut)
{
    OpenPort();
    std::size_t nAnswered = 0;
    m_pPort->m_onRead = [&] {
        if (Sent().size() > nAnswered) {
            m_pPort->Deliver(Concat({MemoryReply(0, {1}), Packet(PK_INFO)}));
            ++nAnswered;
        }
    };
    EXPECT_FALSE(m_pComms->SendCommandAndWait(CMD_WRITE_MEMORY, 0, 0));
    EXPECT_EQ(Sent().size(), 5u);
}

TEST_F(CommsTest, AReadFailingPartWayKeepsTheChunksAlreadyRead)
{
    OpenPort();
    int nAnswered = 0;
    m_pPort->m_onRead = [&] {
        const auto sent = Sent();
        if (static_cast<int>(sent.size()) > nAnswered && nAnswered < 2) {
            const auto& cmd = sent.back();
            std::vector<std::uint8_t> reply = MemoryReply(cmd[2], {});
            for (int i = 0; i < cmd[3]; ++i) {
                reply[8 + 2 * i] = 0;
                reply[9 + 2 * i] = static_cast<std::uint8_t>(nAnswered * 28 + i);
            }
            m_pPort->Deliver(reply);
            ++nAnswered;
        }
    };
    std::uint16_t words[117];
    std::fill(std::begin(words), std::end(words), 0xBEEF);
    EXPECT_FALSE(m_pComms->ReadMemoryBlock(0x2000, 117, words));
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(words[i], i);
    for (int i = 56; i < 117; ++i)
        EXPECT_EQ(words[i], 0xBEEF) << "untouched past the failed chunk";
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 7u) << "two answered reads, then five tries of the third";
    EXPECT_EQ(sent[0][2], 0x2000);
    EXPECT_EQ(sent[1][2], 0x2000 + 28);
    EXPECT_EQ(sent[2][2], 0x2000 + 56);
}

TEST_F(CommsTest, DspTransferGetsOneTryOnly)
{
    OpenPort();
    const std::uint8_t bytes[3] = {1, 12, 2};
    EXPECT_FALSE(m_pComms->DspTransfer(4, bytes, 3, nullptr));
    EXPECT_EQ(Sent().size(), 1u);
}

// ---- failures after the port opened

TEST_F(CommsTest, AFailedReadEndsEveryWaitAtOnceAndClosesThePort)
{
    OpenPort();
    m_pPort->m_nReadError = EIO;
    const auto start = m_clock.Now();
    EXPECT_FALSE(m_pComms->SendCommandAndWait(CMD_GET_INFO, 0, 0));
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_LT(m_clock.Now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(m_pComms->IsPortFailed());
    EXPECT_EQ(m_pComms->GetPortError(), "Input/output error");
    EXPECT_FALSE(m_pPort->IsOpen());
    EXPECT_FALSE(m_pComms->ReceiveBytes(true, false));
    std::uint16_t words[3] = {1, 2, 3};
    EXPECT_FALSE(m_pComms->WriteMemoryBlock(0, 3, words));
    EXPECT_FALSE(m_pComms->DspTransfer(0, nullptr, 0, nullptr));
}

TEST_F(CommsTest, AFailedWriteIsAFailedOperation)
{
    OpenPort();
    m_pPort->m_nWriteError = EIO;
    std::uint16_t words[3] = {1, 2, 3};
    EXPECT_FALSE(m_pComms->WriteMemoryBlock(0, 3, words));
    EXPECT_TRUE(m_pComms->IsPortFailed());
    EXPECT_FALSE(m_pComms->ReadMemoryBlock(0, 3, words));
}

// ---- connecting

TEST_F(CommsTest, ConnectOpensThePortOfTheSettingsWithItsLinesOffAndWaitsForSync)
{
    CTestSettingsProvider settings;
    settings.m_nSerialPortNum = 4;
    CScopedSettingsProvider guard(settings);
    int nReads = 0;
    m_pPort->m_onRead = [&] {
        if (++nReads == 3)
            m_pPort->Deliver(Concat({{0x01, 0x02}, DataPacket(1), DataPacket(2), DataPacket(3), DataPacket(4), DataPacket(5)}));
    };
    ASSERT_TRUE(m_pComms->Connect());
    EXPECT_EQ(m_pPort->m_nOpenedPort, 4);
    EXPECT_EQ(m_pComms->GetPortNum(), 4);
    EXPECT_EQ(m_pPort->m_nOpenedBaud, 19200);
    EXPECT_FALSE(m_pPort->m_config.m_bDtrOn);
    EXPECT_FALSE(m_pPort->m_config.m_bRtsOn);
    EXPECT_TRUE(m_pPort->m_bNonBlocking);
    EXPECT_TRUE(m_pComms->IsSyncAtHead());
    EXPECT_EQ(m_ui.m_strCaption, "Connecting");
    EXPECT_EQ(m_ui.m_strText, "Connecting to the Korvane head unit...");
    EXPECT_EQ(m_ui.m_nOpenDialogs, 0);
    EXPECT_TRUE(m_ui.m_messages.empty());
}

TEST_F(CommsTest, APortThatCannotBeOpenedShowsTheSystemText)
{
    CTestSettingsProvider settings;
    settings.m_nSerialPortNum = 3;
    CScopedSettingsProvider guard(settings);
    m_pPort->m_nOpenError = EBUSY;
    EXPECT_FALSE(m_pComms->Connect());
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0],
              "Error opening serial port COM3.  The system's error message was:\n\n"
              "Device or resource busy\n"
              "Make sure some other program isn't using the serial port, like the\n"
              "Palm HotSync manager or the AOL client.\n\n"
              "To change the serial port used to communicate with the Korvane\n"
              "head unit, use the Communications tab under Settings->Korvane Win.\n");
    EXPECT_EQ(m_ui.m_nPumps, 0) << "no Connecting dialog";
}

TEST_F(CommsTest, APortThatCannotBeConfiguredIsClosedAtOnce)
{
    m_pPort->m_nConfigError = EINVAL;
    EXPECT_FALSE(m_pComms->Connect());
    EXPECT_FALSE(m_pPort->IsOpen());
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_NE(m_ui.m_messages[0].find("COM1.  The system's error message was:\n\nInvalid argument\n"), std::string::npos);
}

TEST_F(CommsTest, CancelOrQuitBeforeAnyByteClosesThePort)
{
    for (bool bQuit : {false, true}) {
        m_ui = CRecordingCommsUi();
        (bQuit ? m_ui.m_nQuitAfterPumps : m_ui.m_nCancelAfterPumps) = 1;
        EXPECT_FALSE(m_pComms->Connect());
        EXPECT_FALSE(m_pPort->IsOpen());
        EXPECT_EQ(m_ui.m_nOpenDialogs, 0) << "the dialog is gone and the main window enabled";
        EXPECT_TRUE(m_ui.m_messages.empty());
    }
}

TEST_F(CommsTest, ConnectingToASilentPortSleepsBetweenItsChecks)
{
    OpenPort();
    m_pPort->Close();
    m_ui.m_nCancelAfterPumps = 600;
    int nReads = 0;
    m_pPort->m_onRead = [&] { ++nReads; };
    const auto start = m_clock.Now();
    EXPECT_FALSE(m_pComms->Connect());
    // A minute of waiting is some 600 checks, each after a 100 ms sleep.
    EXPECT_GE(m_clock.Now() - start, std::chrono::seconds(59));
    EXPECT_LE(nReads, 601);
}

TEST_F(CommsTest, ALinkThatFailsWhileConnectingSaysSo)
{
    m_pPort->m_onRead = [this] { m_pPort->m_nReadError = EIO; };
    EXPECT_FALSE(m_pComms->Connect());
    EXPECT_FALSE(m_pPort->IsOpen());
    ASSERT_EQ(m_ui.m_messages.size(), 1u);
    EXPECT_EQ(m_ui.m_messages[0],
              "The serial link on COM1 failed.  The system's error message was:\n\nInput/output error\n");
    EXPECT_EQ(m_ui.m_nOpenDialogs, 0);
}

}  // namespace
