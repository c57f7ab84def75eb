#pragma once
// The desktop's end of the serial line to the head unit. The head unit streams 64-byte packets:
// data packets (one sample each, sent unasked) and replies to the 32-byte command packets the
// desktop sends; both are big-endian 16-bit words that begin with the signature "Kv". CComms
// finds the packet boundaries in the byte stream, queues each sample for the live capture,
// keeps the last reply for the command waiting on it, and sends the commands.
//
// One thread at a time uses a link, and every wait blocks it: the waits poll the port and sleep
// briefly between polls, connecting sleeps 100 ms between its checks behind the cancellable
// "Connecting" dialog. A serial failure after the port opened never throws out of here: the
// port is closed, the operation answers as failed (a wait as timed out) and IsPortFailed() and
// GetPortError() say what happened.
#include "capture/DataPoint.h"
#include "headunit/RingBuffer.h"
#include "platform/serial/SerialPort.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

class ICommsUi;
class IMonotonicClock;

constexpr std::uint16_t kPacketSignature = 0x4B76;  // "Kv"
constexpr std::uint32_t kPacketBytes = 64;
constexpr std::uint32_t kPacketWords = 32;
constexpr std::uint32_t kCommandBytes = 32;
constexpr std::uint32_t kCommandWords = 16;

enum PacketKind : std::uint16_t {
    PK_MEMORY_DATA = 1,
    PK_INFO = 2,
    PK_DATA_POINT = 3,
};

enum CommandCode : std::uint16_t {
    CMD_READ_MEMORY = 1,
    CMD_WRITE_MEMORY = 2,
    CMD_GET_INFO = 3,
    CMD_DSP_TRANSFER = 7,
};

// What one command packet carries at most.
constexpr int kMaxReadWords = 28;
constexpr int kMaxWriteWords = 12;
constexpr int kMaxDspWords = 13;
constexpr unsigned kMaxDspBytes = 25;  // besides the op byte
constexpr int kDspReplyWords = 24;

class CComms {
public:
    // Null arguments take the real serial port, the installed user interface (GetCommsUi) and
    // the system clock.
    explicit CComms(std::unique_ptr<ISerialPort> pPort = nullptr, ICommsUi* pUi = nullptr,
                    IMonotonicClock* pClock = nullptr);
    ~CComms();
    CComms(const CComms&) = delete;
    CComms& operator=(const CComms&) = delete;

    // Opens the port of the settings and waits behind the "Connecting" dialog until the stream is
    // in sync. False when the user cancelled, the application was asked to quit, or the port
    // could not be opened (the error has been shown); the port is closed then.
    bool Connect();
    void Disconnect();
    bool IsConnected() const;

    // Moves what the port holds into the ring and, when asked, parses it. False when the port is
    // closed or failed.
    bool ReceiveBytes(bool bParse, bool bStopAtReply);
    // Splits the ring into packets: samples into the queue, anything else into the reply.
    void ParsePackets(bool bStopAtReply);
    // Reads the port and drops bytes until five packets in a row begin with the signature.
    bool GetInSync();
    bool IsSyncAtHead() const;
    std::uint32_t GetReceivedCount() const { return m_rxRing.GetCount(); }
    bool HasFullPacket() const;

    // The oldest queued sample; false when there is none.
    bool FetchOneDataPoint(CDataPoint& point);
    std::size_t GetQueuedCount() const { return m_aDataQueue.size(); }

    // Builds and writes one command packet; the number of bytes written, 0 when the packet was
    // refused (more data words than it holds) or the port failed.
    int SendCommand(std::uint16_t wCommand, std::uint16_t wAddress, std::uint16_t wCount,
                    const std::uint16_t* pData);
    // Sends a command without data and waits for its reply, with up to five tries of two to
    // three seconds each.
    bool SendCommandAndWait(std::uint16_t wCommand, std::uint16_t wAddress, std::uint16_t wCount);
    // Reads nCount words from wAddress on, in chunks of 28. A read that fails part-way leaves the
    // words of the earlier chunks in pWords.
    bool ReadMemoryBlock(std::uint16_t wAddress, int nCount, std::uint16_t* pWords);
    // Writes in packets of 12 words; the head unit does not acknowledge them. False only when
    // the port failed.
    bool WriteMemoryBlock(std::uint16_t wAddress, int nCount, const std::uint16_t* pWords);
    // Sends op and nCount bytes (at most 25) to the head unit's DSP and waits one try for its
    // answer; pReply, when given, receives the answer's 24 words.
    bool DspTransfer(std::uint8_t op, const std::uint8_t* pBytes, unsigned nCount,
                     std::uint16_t* pReply);

    void ClearReply() { m_bReplyReady = false; }
    bool HasReply() const { return m_bReplyReady; }
    std::uint16_t GetReplyWord(std::uint32_t i) const { return i < kPacketWords ? m_wReply[i] : 0; }

    static constexpr std::uint16_t SwapBytes(std::uint16_t w)
    {
        return static_cast<std::uint16_t>((w << 8) | (w >> 8));
    }

    // The MAP sensor type is read from the settings once a parsing pass; a link parsing on a
    // worker thread is handed the value instead, so it never reads the settings.
    void SetMapSensorType(std::optional<int> nMapSensorType) { m_nFixedMapSensorType = nMapSensorType; }

    // The interface the link's waits use; null is the installed one. A worker thread that takes
    // over the link gives it a quiet one, so it never touches the windows.
    ICommsUi* GetUi() const { return m_pUi; }
    void SetUi(ICommsUi* pUi) { m_pUi = pUi; }

    bool IsPortFailed() const { return m_bPortFailed; }
    const std::string& GetPortError() const { return m_strPortError; }
    int GetPortNum() const { return m_nPortNum; }

    // The newest samples that a link keeps when nobody fetches them.
    static constexpr std::size_t kMaxQueuedPoints = 4096;

private:
    ICommsUi& Ui() const;
    void ResetLink();
    void NoteFailure(const std::string& strError);
    void QueuePoint(const CDataPoint& point);
    bool WaitForReply(std::uint16_t wExpectedKind);
    void NoteTrySent();
    void NoteCommandDone(bool bAnswered);
    void DiscardLateReplies();
    std::int64_t WholeSeconds() const;

    int m_nPortNum = 1;
    int m_nBaudRate = 19200;
    std::unique_ptr<ISerialPort> m_serialPort;
    CRingBuffer m_rxRing;
    std::deque<CDataPoint> m_aDataQueue;
    std::uint16_t m_wReply[kPacketWords] = {};
    bool m_bReplyReady = false;

    // Replies carry nothing that says which try they answer, so a reply that comes after its
    // try has ended could be taken as the answer to a later command. Tries whose replies may
    // still be on their way are counted, and the next command first waits them out.
    int m_nLateReplies = 0;
    std::chrono::nanoseconds m_firstTrySent{0};
    std::chrono::nanoseconds m_lastTrySent{0};
    std::chrono::nanoseconds m_lateRepliesDue{0};

    ICommsUi* m_pUi;
    IMonotonicClock& m_clock;
    std::optional<int> m_nFixedMapSensorType;
    bool m_bPortFailed = false;
    std::string m_strPortError;
};

// The message shown when the port cannot be opened or configured.
std::string FormatSerialOpenError(int nPort, const std::string& strSystemText);
