#pragma once
// A simulated head unit: it streams data packets at a set rate from a small engine model, keeps
// a word memory seeded with the identity block of a chosen firmware (maps separate or
// interleaved), answers identity, memory read and memory write commands, hands DSP transfers to
// a responder, ignores what a head unit ignores (bad signatures, unknown commands, counts that
// do not fit), logs every command, and injects faults on request.
//
// Time is the caller's: AdvanceTo moves the model on, and the bytes due by then are waiting in
// TakeOutput. The model is the same behind the in-process port of the unit tests and behind
// the headunit-sim program's pseudo-terminal.
#include "tools/headunit-sim/DspResponder.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The fault counters a freshly started unit reports (the count word, then one word each): a unit
// that has been driven a while and picked up some noise, so the fault-counter dialog has rows to
// show and to clear.
inline constexpr std::array<std::uint16_t, 13> kSeededFaultCounters = {
    2, 0x12AB, 17, 0, 3, 0, 41, 5, 1, 0, 9, 0, 2,
};

struct HeadUnitOptions {
    std::uint16_t wFirmware = 20000;  // MMmmpp, or below 1000 M.mm
    bool bInterleavedMaps = false;
    double dPacketsPerSecond = 25.0;  // 0: no data packets
};

// Where the seeded identity block puts things.
struct HeadUnitLayout {
    static constexpr std::uint16_t kIdentityMark = 0x4B31;
    static constexpr std::uint16_t kFuelMap = 0x1000;
    static constexpr std::uint16_t kTimingMap = 0x1100;
    static constexpr std::uint16_t kSerialNumber = 0x0800;
    static constexpr std::uint16_t kCommit = 0x0801;
    static constexpr std::uint16_t kMasClampHigh = 0x0810;
    static constexpr std::uint16_t kInputCamType = 0x0811;
    static constexpr std::uint16_t kOutputCamType = 0x0812;
    static constexpr std::uint16_t kForceMasBypass = 0x0813;
    static constexpr std::uint16_t kForceCamBypass = 0x0814;
    static constexpr std::uint16_t kInjector = 0x0820;       // 3 words
    static constexpr std::uint16_t kLoadSwitch = 0x0824;     // 2 words
    static constexpr std::uint16_t kIdleSmoothing = 0x0826;
    static constexpr std::uint16_t kDecelSmoothing = 0x0827;
    static constexpr std::uint16_t kMasClampLow = 0x0828;
    static constexpr std::uint16_t kAnalogOut = 0x0830;      // 4 words
    static constexpr std::uint16_t kMasTranslation = 0x0834;
    static constexpr std::uint16_t kKnock = 0x0838;          // 5 words
    static constexpr std::uint16_t kCapabilities = 0x0840;   // 4 words
    static constexpr std::uint16_t kFaultCount = 0x0F80;     // the counters follow it
    static constexpr int kMapWords = 117;
};

class CHeadUnitModel {
public:
    using Clock = std::chrono::nanoseconds;
    using CommandWords = std::array<std::uint16_t, 16>;

    explicit CHeadUnitModel(const HeadUnitOptions& options = {});

    // Moves the model's time on: the data packets and the replies due by then join the output.
    void AdvanceTo(Clock now);
    // Bytes from the desktop; each whole command is handled at the time of the last AdvanceTo.
    void Receive(const std::uint8_t* pBytes, std::size_t nCount);
    std::size_t TakeOutput(std::uint8_t* pBuffer, std::size_t nMax);
    std::size_t GetPendingOutput() const { return m_output.size(); }

    std::uint16_t GetWord(std::uint16_t wAddress) const { return m_memory[wAddress]; }
    void SetWord(std::uint16_t wAddress, std::uint16_t wValue) { m_memory[wAddress] = wValue; }
    // The identity block as reported, by position 0 to 19.
    std::uint16_t GetInfoWord(int nPosition) const { return m_info.at(static_cast<std::size_t>(nPosition)); }
    void SetInfoWord(int nPosition, std::uint16_t wValue) { m_info.at(static_cast<std::size_t>(nPosition)) = wValue; }

    // Every command received, in order, as its 16 words.
    const std::vector<CommandWords>& GetCommandLog() const { return m_commandLog; }
    void ClearCommandLog() { m_commandLog.clear(); }
    // Called with every command as it is received.
    std::function<void(const CommandWords&)> m_onCommand;
    static std::string DescribeCommand(const CommandWords& words);

    void SetDspResponder(IDspResponder* pResponder);
    std::uint64_t GetDataPacketsSent() const { return m_nPacketsSent; }

    // Faults.
    void InjectGarbage(std::size_t nBytes);          // bytes that begin no packet, sent now
    void DropByteOfNextPacket();                     // the next data packet loses one byte
    void SetSilent(bool bSilent) { m_bSilent = bSilent; }  // sends nothing, answers nothing
    void SetReplyDelay(Clock delay) { m_replyDelay = delay; }
    void SetAnswersPaused(bool bPaused) { m_bAnswersPaused = bPaused; }  // streams, never answers

private:
    struct PendingReply {
        Clock due;
        std::array<std::uint16_t, 32> words;
    };

    void SeedMemory(const HeadUnitOptions& options);
    void HandleCommand(const CommandWords& words);
    void QueueReply(std::uint16_t wKind, const std::array<std::uint16_t, 32>& words);
    void EmitWords(const std::uint16_t* pWords, std::size_t nWords, bool bDropOne);
    void EmitDataPacket(Clock at);

    HeadUnitOptions m_options;
    std::vector<std::uint16_t> m_memory;
    std::array<std::uint16_t, 20> m_info{};
    std::deque<std::uint8_t> m_rx;
    std::deque<std::uint8_t> m_output;
    std::deque<PendingReply> m_replies;
    std::vector<CommandWords> m_commandLog;
    CSilentDsp m_silentDsp;
    IDspResponder* m_pDsp = &m_silentDsp;

    bool m_bStarted = false;
    Clock m_now{0};
    Clock m_start{0};
    Clock m_nextPacket{0};
    std::uint64_t m_nPacketsSent = 0;
    std::uint16_t m_wTicks = 0;
    std::uint32_t m_nGarbageSeed = 0x2545F491u;

    bool m_bDropNext = false;
    bool m_bSilent = false;
    bool m_bAnswersPaused = false;
    Clock m_replyDelay{0};
};
