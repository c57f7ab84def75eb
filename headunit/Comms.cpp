#include "headunit/Comms.h"

#include "capture/PacketDecode.h"
#include "capture/SettingsProvider.h"
#include "headunit/CommsUi.h"
#include "headunit/MonotonicClock.h"
#include "platform/serial/SerialException.h"
#include "platform/serial/SerialPort.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kRingCapacity = 4096;
// Reading stops below this fill so that one more read of kReadChunk never overflows the ring.
constexpr std::uint32_t kReceiveLimit = 3996;
constexpr std::size_t kReadChunk = 100;
constexpr int kSyncPackets = 5;
constexpr int kReplyTries = 5;
// A try ends once more than this many whole seconds have passed: two to three seconds.
constexpr std::int64_t kTrySeconds = 2;
constexpr std::chrono::milliseconds kConnectCheckInterval{100};
// Between two polls of a wait; short against the 33 ms a packet takes on the line.
constexpr std::chrono::milliseconds kPollInterval{5};
constexpr std::uint16_t kNoSuchKind = 255;
// Late replies are awaited a little longer than the slowest reply a command has seen, for the
// packets in front of them on the line.
constexpr std::chrono::seconds kLateReplyMargin{1};

std::uint16_t ExpectedReplyKind(std::uint16_t wCommand)
{
    switch (wCommand) {
    case CMD_READ_MEMORY: return PK_MEMORY_DATA;
    case CMD_GET_INFO: return PK_INFO;
    case 0: return PK_DATA_POINT;
    default: return kNoSuchKind;
    }
}

std::string FormatText(const char* pszFormat, int nPort, const std::string& strText)
{
    const int nSize = std::snprintf(nullptr, 0, pszFormat, nPort, strText.c_str());
    std::string strResult(static_cast<std::size_t>(nSize) + 1, '\0');
    std::snprintf(strResult.data(), strResult.size(), pszFormat, nPort, strText.c_str());
    strResult.resize(static_cast<std::size_t>(nSize));
    return strResult;
}

}  // namespace

std::string FormatSerialOpenError(int nPort, const std::string& strSystemText)
{
    return FormatText(
        "Error opening serial port COM%i.  The system's error message was:\n\n%s\n"
        "Make sure some other program isn't using the serial port, like the\n"
        "Palm HotSync manager or the AOL client.\n\n"
        "To change the serial port used to communicate with the Korvane\n"
        "head unit, use the Communications tab under Settings->Korvane Win.\n",
        nPort, strSystemText);
}

CComms::CComms(std::unique_ptr<ISerialPort> pPort, ICommsUi* pUi, IMonotonicClock* pClock)
    : m_serialPort(pPort ? std::move(pPort) : std::make_unique<CSerialPort>()),
      m_pUi(pUi),
      m_clock(pClock ? *pClock : GetSystemClock())
{
    m_rxRing.SetCapacity(kRingCapacity);
}

CComms::~CComms()
{
    Disconnect();
}

ICommsUi& CComms::Ui() const
{
    return m_pUi ? *m_pUi : GetCommsUi();
}

void CComms::ResetLink()
{
    m_rxRing.Clear();
    m_aDataQueue.clear();
    m_bReplyReady = false;
    m_nLateReplies = 0;
    m_bPortFailed = false;
    m_strPortError.clear();
}

bool CComms::Connect()
{
    bool bContinue = true;
    m_nPortNum = GetSettingsProvider().GetSerialPortNum();
    Disconnect();
    ResetLink();
    try {
        m_serialPort->Open(m_nPortNum, m_nBaudRate);
        CSerialConfig config;
        m_serialPort->GetConfig(config);
        config.m_bDtrOn = false;
        config.m_bRtsOn = false;
        m_serialPort->SetConfig(config);
        m_serialPort->SetNonBlockingReads();
    } catch (const CSerialException& e) {
        // A port that opened but could not be configured is not left open.
        m_serialPort->Close();
        Ui().ShowMessage(FormatSerialOpenError(m_nPortNum, e.GetErrorMessage()));
        return false;
    }

    {
        std::unique_ptr<IWorkingDlg> pDlg =
            Ui().CreateWorkingDlg(&bContinue, "Connecting", "Connecting to the Korvane head unit...");
        for (;;) {
            if (GetInSync())
                break;
            if (m_bPortFailed) {
                bContinue = false;
                pDlg->Close();
                Ui().ShowMessage(FormatText(
                    "The serial link on COM%i failed.  The system's error message was:\n\n%s\n",
                    m_nPortNum, m_strPortError));
                break;
            }
            if (!pDlg->PeekAndPump())
                bContinue = false;  // the application is quitting: as good as Cancel
            if (!bContinue)
                break;
            m_clock.Sleep(kConnectCheckInterval);
            if (!bContinue)
                break;
        }
        pDlg->Close();
    }
    if (!bContinue)
        m_serialPort->Close();
    return bContinue;
}

void CComms::Disconnect()
{
    m_serialPort->Close();
}

bool CComms::IsConnected() const
{
    return m_serialPort->IsOpen() && !m_bPortFailed;
}

void CComms::NoteFailure(const std::string& strError)
{
    m_bPortFailed = true;
    m_strPortError = strError;
    m_serialPort->Close();
}

bool CComms::ReceiveBytes(bool bParse, bool bStopAtReply)
{
    bool bOk = IsConnected();
    if (bOk) {
        try {
            std::uint8_t buffer[kReadChunk];
            while (m_rxRing.GetCount() < kReceiveLimit) {
                const std::size_t n = m_serialPort->Read(buffer, sizeof buffer);
                if (n == 0)
                    break;
                m_rxRing.Append(buffer, static_cast<int>(std::min(n, kReadChunk)));
            }
        } catch (const CSerialException& e) {
            NoteFailure(e.GetErrorMessage());
            bOk = false;
        }
    }
    // What arrived before a failure is still good.
    if (bParse)
        ParsePackets(bStopAtReply);
    return bOk;
}

bool CComms::IsSyncAtHead() const
{
    return m_rxRing.GetCount() >= 2 && m_rxRing.PeekAt(0) == (kPacketSignature >> 8) &&
           m_rxRing.PeekAt(1) == (kPacketSignature & 0xFF);
}

bool CComms::HasFullPacket() const
{
    return m_rxRing.GetCount() >= kPacketBytes;
}

bool CComms::GetInSync()
{
    ReceiveBytes(false, false);
    while (m_rxRing.GetCount() >= kSyncPackets * kPacketBytes) {
        bool bAligned = true;
        for (int i = 0; i < kSyncPackets && bAligned; ++i) {
            const std::uint32_t nAt = static_cast<std::uint32_t>(i) * kPacketBytes;
            bAligned = m_rxRing.PeekAt(nAt) == (kPacketSignature >> 8) &&
                       m_rxRing.PeekAt(nAt + 1) == (kPacketSignature & 0xFF);
        }
        if (bAligned)
            return true;
        m_rxRing.Discard(1);
    }
    return false;
}

void CComms::QueuePoint(const CDataPoint& point)
{
    if (m_aDataQueue.size() >= kMaxQueuedPoints)
        m_aDataQueue.pop_front();
    m_aDataQueue.push_back(point);
}

void CComms::ParsePackets(bool bStopAtReply)
{
    const int nMapSensorType =
        m_nFixedMapSensorType ? *m_nFixedMapSensorType : GetSettingsProvider().GetMapSensorType();
    // Bytes dropped in this pass mean the last queued sample may have been built across a lost
    // byte; it goes when the next sample of the pass is queued.
    bool bDropped = false;
    while (HasFullPacket()) {
        if (!IsSyncAtHead()) {
            m_rxRing.Discard(1);
            bDropped = true;
            continue;
        }
        std::uint16_t words[kPacketWords];
        for (std::uint32_t i = 0; i < kPacketWords; ++i)
            words[i] = static_cast<std::uint16_t>(m_rxRing.PeekAt(2 * i) << 8 | m_rxRing.PeekAt(2 * i + 1));
        if (words[1] == PK_DATA_POINT) {
            CDataPoint point;
            DecodeDataPacket(words, nMapSensorType, point);
            if (bDropped) {
                if (!m_aDataQueue.empty())
                    m_aDataQueue.pop_back();
                bDropped = false;
            }
            QueuePoint(point);
        } else {
            std::copy(words + 1, words + kPacketWords, m_wReply + 1);
            m_bReplyReady = true;
        }
        m_rxRing.Discard(kPacketBytes);
        if (bStopAtReply && m_bReplyReady)
            return;
    }
}

bool CComms::FetchOneDataPoint(CDataPoint& point)
{
    if (m_aDataQueue.empty())
        return false;
    point = m_aDataQueue.front();
    m_aDataQueue.pop_front();
    return true;
}

int CComms::SendCommand(std::uint16_t wCommand, std::uint16_t wAddress, std::uint16_t wCount,
                        const std::uint16_t* pData)
{
    std::uint16_t words[kCommandWords] = {};
    words[0] = kPacketSignature;
    words[1] = wCommand;
    switch (wCommand) {
    case CMD_READ_MEMORY:
        words[2] = wAddress;
        words[3] = wCount;
        break;
    case CMD_WRITE_MEMORY:
        if (wCount > kMaxWriteWords || (wCount && !pData))
            return 0;
        words[2] = wAddress;
        words[3] = wCount;
        std::copy(pData, pData + wCount, words + 4);
        break;
    case CMD_DSP_TRANSFER:
        if (wCount > kMaxDspWords || (wCount && !pData))
            return 0;
        words[2] = wCount;
        std::copy(pData, pData + wCount, words + 3);
        break;
    default:
        break;
    }
    std::uint8_t bytes[kCommandBytes];
    for (std::uint32_t i = 0; i < kCommandWords; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(words[i] >> 8);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(words[i] & 0xFF);
    }
    if (!IsConnected())
        return 0;
    try {
        return static_cast<int>(m_serialPort->Write(bytes, sizeof bytes));
    } catch (const CSerialException& e) {
        NoteFailure(e.GetErrorMessage());
        return 0;
    }
}

std::int64_t CComms::WholeSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(m_clock.Now()).count();
}

// One try: parses as it reads until a reply of the expected kind is ready (true), more than
// two whole seconds have passed or the port failed (false). Replies of other kinds are dropped.
bool CComms::WaitForReply(std::uint16_t wExpectedKind)
{
    const std::int64_t nStart = WholeSeconds();
    for (;;) {
        const bool bPortOk = ReceiveBytes(true, true);
        bool bWrongReply = false;
        if (m_bReplyReady) {
            if (m_wReply[1] == wExpectedKind)
                return true;
            ClearReply();
            bWrongReply = true;
        }
        if (!bPortOk || WholeSeconds() - nStart > kTrySeconds)
            return false;
        // After a reply of another kind more packets may be waiting in the ring: look again at
        // once; otherwise wait for the line.
        if (!bWrongReply)
            m_clock.Sleep(kPollInterval);
    }
}

void CComms::NoteTrySent()
{
    m_lastTrySent = m_clock.Now();
    if (m_nLateReplies == 0)
        m_firstTrySent = m_lastTrySent;
    ++m_nLateReplies;
}

// Every try of a command may still be answered, except the one reply the command took. A reply
// is at most as late as the command has been in waiting: the replies still owed are due by
// then, counted from the last try.
void CComms::NoteCommandDone(bool bAnswered)
{
    if (bAnswered && m_nLateReplies > 0)
        --m_nLateReplies;
    m_lateRepliesDue = m_lastTrySent + (m_clock.Now() - m_firstTrySent) + kLateReplyMargin;
}

// Receives, and drops, the replies still owed to earlier tries, until they have all come or
// the time they were due has passed. Samples that arrive meanwhile are queued as usual.
void CComms::DiscardLateReplies()
{
    ClearReply();  // the last command's own reply, taken by now
    while (m_nLateReplies > 0 && m_clock.Now() <= m_lateRepliesDue) {
        const bool bPortOk = ReceiveBytes(true, true);
        if (m_bReplyReady) {
            ClearReply();
            --m_nLateReplies;
            continue;
        }
        if (!bPortOk)
            break;
        m_clock.Sleep(kPollInterval);
    }
    m_nLateReplies = 0;
    ClearReply();
}

bool CComms::SendCommandAndWait(std::uint16_t wCommand, std::uint16_t wAddress, std::uint16_t wCount)
{
    CWaitCursorScope cursor(Ui());
    DiscardLateReplies();
    const std::uint16_t wExpected = ExpectedReplyKind(wCommand);
    for (int nTry = 0; nTry < kReplyTries; ++nTry) {
        if (SendCommand(wCommand, wAddress, wCount, nullptr) != 0)
            NoteTrySent();
        if (WaitForReply(wExpected)) {
            NoteCommandDone(true);
            return true;
        }
        if (m_bPortFailed)
            break;
    }
    NoteCommandDone(false);
    return false;
}

bool CComms::ReadMemoryBlock(std::uint16_t wAddress, int nCount, std::uint16_t* pWords)
{
    if (nCount <= 0)
        return true;
    if (!pWords)
        return false;
    CWaitCursorScope cursor(Ui());
    while (nCount > 0) {
        const int nChunk = std::min(nCount, kMaxReadWords);
        if (!SendCommandAndWait(CMD_READ_MEMORY, wAddress, static_cast<std::uint16_t>(nChunk)))
            return false;
        for (int i = 0; i < nChunk; ++i)
            pWords[i] = m_wReply[4 + i];
        wAddress = static_cast<std::uint16_t>(wAddress + nChunk);
        pWords += nChunk;
        nCount -= nChunk;
    }
    return true;
}

bool CComms::WriteMemoryBlock(std::uint16_t wAddress, int nCount, const std::uint16_t* pWords)
{
    if (nCount <= 0)
        return true;
    if (!pWords)
        return false;
    CWaitCursorScope cursor(Ui());
    while (nCount > 0) {
        const int nChunk = std::min(nCount, kMaxWriteWords);
        if (SendCommand(CMD_WRITE_MEMORY, wAddress, static_cast<std::uint16_t>(nChunk), pWords) == 0)
            return false;
        wAddress = static_cast<std::uint16_t>(wAddress + nChunk);
        pWords += nChunk;
        nCount -= nChunk;
    }
    return true;
}

bool CComms::DspTransfer(std::uint8_t op, const std::uint8_t* pBytes, unsigned nCount,
                         std::uint16_t* pReply)
{
    if (nCount > kMaxDspBytes || (nCount && !pBytes))
        return false;
    CWaitCursorScope cursor(Ui());
    std::uint8_t packed[2 * kMaxDspWords] = {};
    packed[0] = op;
    std::copy(pBytes, pBytes + nCount, packed + 1);
    std::uint16_t words[kMaxDspWords];
    for (int i = 0; i < kMaxDspWords; ++i)
        words[i] = static_cast<std::uint16_t>(packed[2 * i] << 8 | packed[2 * i + 1]);
    const auto wWordCount = static_cast<std::uint16_t>((nCount + 2) / 2);

    DiscardLateReplies();
    if (SendCommand(CMD_DSP_TRANSFER, 0, wWordCount, words) != 0)
        NoteTrySent();
    const bool bAnswered = WaitForReply(PK_MEMORY_DATA);
    NoteCommandDone(bAnswered);
    if (!bAnswered)
        return false;
    if (pReply)
        std::copy(m_wReply + 4, m_wReply + 4 + kDspReplyWords, pReply);
    return true;
}
