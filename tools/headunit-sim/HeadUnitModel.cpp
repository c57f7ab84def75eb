#include "tools/headunit-sim/HeadUnitModel.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint16_t kSignature = 0x4B76;
constexpr std::uint16_t kKindMemory = 1;
constexpr std::uint16_t kKindInfo = 2;
constexpr std::uint16_t kKindData = 3;

// What the head unit's firmware has, by its version word (MMmmpp, or M.mm below 1000).
struct Firmware {
    explicit Firmware(std::uint32_t w)
    {
        if (w >= 1000) {
            major = w / 10000;
            minor = (w - major * 10000) / 100;
            patch = w - major * 10000 - minor * 100;
        } else {
            major = w / 100;
            minor = w - major * 100;
        }
    }
    bool Later(std::uint32_t ma, std::uint32_t mi, std::uint32_t pa) const
    {
        if (major != ma)
            return major > ma;
        if (minor != mi)
            return minor > mi;
        return patch > pa;
    }
    bool InjectorScaling() const { return major != 0 || minor >= 98; }
    bool LoadSwitching() const { return major != 0 && Later(1, 0, 2); }
    bool MasClampLow() const { return major != 0 && Later(1, 0, 4); }
    bool Knock() const { return major >= 2; }

    std::uint32_t major = 0, minor = 0, patch = 0;
};

std::uint16_t Word(int nHigh, int nLow)
{
    return static_cast<std::uint16_t>(((nHigh & 0xFF) << 8) | (nLow & 0xFF));
}

}  // namespace

CHeadUnitModel::CHeadUnitModel(const HeadUnitOptions& options)
    : m_options(options), m_memory(65536, 0)
{
    SeedMemory(options);
}

void CHeadUnitModel::SeedMemory(const HeadUnitOptions& options)
{
    using L = HeadUnitLayout;
    const Firmware fw(options.wFirmware);
    m_info = {};
    m_info[0] = L::kIdentityMark;
    m_info[1] = L::kFuelMap;
    m_info[2] = options.bInterleavedMaps ? L::kFuelMap : L::kTimingMap;
    m_info[3] = L::kSerialNumber;
    m_info[4] = L::kMasClampHigh;
    m_info[5] = L::kInputCamType;
    m_info[6] = L::kOutputCamType;
    m_info[7] = L::kCommit;
    m_info[8] = options.wFirmware;
    m_info[9] = L::kForceMasBypass;
    m_info[10] = L::kForceCamBypass;
    if (fw.InjectorScaling())
        m_info[11] = L::kInjector;
    if (fw.LoadSwitching()) {
        m_info[12] = L::kLoadSwitch;
        m_info[13] = L::kIdleSmoothing;
        m_info[14] = L::kDecelSmoothing;
    }
    if (fw.MasClampLow())
        m_info[15] = L::kMasClampLow;
    if (fw.Knock()) {
        m_info[16] = L::kAnalogOut;
        m_info[17] = L::kMasTranslation;
        m_info[18] = L::kKnock;
        m_info[19] = L::kCapabilities;
    }

    // A plausible tune: small fuel and timing changes that differ from cell to cell.
    for (int i = 0; i < L::kMapWords; ++i) {
        const int nFuel = (i % 11) - 5;
        const int nTiming = (i % 7) - 3;
        if (options.bInterleavedMaps) {
            m_memory[L::kFuelMap + i] = Word(nFuel, nTiming);
        } else {
            m_memory[L::kFuelMap + i] = static_cast<std::uint16_t>(nFuel);
            m_memory[L::kTimingMap + i] = static_cast<std::uint16_t>(nTiming);
        }
    }
    m_memory[L::kSerialNumber] = 12345;
    m_memory[L::kMasClampHigh] = 200;
    m_memory[L::kInputCamType] = 1;
    m_memory[L::kOutputCamType] = 1;
    m_memory[L::kInjector] = 40960;
    m_memory[L::kInjector + 1] = 450;
    m_memory[L::kInjector + 2] = 560;
    m_memory[L::kLoadSwitch] = 1250;
    m_memory[L::kLoadSwitch + 1] = 625;
    m_memory[L::kIdleSmoothing] = 3;
    m_memory[L::kDecelSmoothing] = 2;
    m_memory[L::kMasClampLow] = 6250;
    for (int i = 0; i < 4; ++i)
        m_memory[L::kAnalogOut + i] = static_cast<std::uint16_t>(1000 * (i + 1));
    m_memory[L::kMasTranslation] = 1;
    const std::uint16_t knock[5] = {1, 0, 512, 5, 4};
    for (int i = 0; i < 5; ++i)
        m_memory[L::kKnock + i] = knock[i];
    m_memory[L::kCapabilities] = 0x0003;
    m_memory[L::kCapabilities + 1] = 0;
    m_memory[L::kCapabilities + 2] = 0;
    m_memory[L::kCapabilities + 3] = 0;
    m_memory[L::kFaultCount] = static_cast<std::uint16_t>(kSeededFaultCounters.size());
    for (std::size_t i = 0; i < kSeededFaultCounters.size(); ++i)
        m_memory[L::kFaultCount + 1 + i] = kSeededFaultCounters[i];
}

void CHeadUnitModel::SetDspResponder(IDspResponder* pResponder)
{
    m_pDsp = pResponder ? pResponder : &m_silentDsp;
}

void CHeadUnitModel::AdvanceTo(Clock now)
{
    if (!m_bStarted) {
        m_bStarted = true;
        m_start = now;
        m_nextPacket = now;
    }
    const Clock period = m_options.dPacketsPerSecond > 0
        ? Clock(static_cast<std::int64_t>(1e9 / m_options.dPacketsPerSecond))
        : Clock::max();
    // Data packets and replies leave in the order they fall due.
    for (;;) {
        const bool bPacketDue = m_options.dPacketsPerSecond > 0 && m_nextPacket <= now;
        const bool bReplyDue = !m_replies.empty() && m_replies.front().due <= now;
        if (!bPacketDue && !bReplyDue)
            break;
        if (bReplyDue && (!bPacketDue || m_replies.front().due <= m_nextPacket)) {
            if (!m_bSilent)
                EmitWords(m_replies.front().words.data(), 32, false);
            m_replies.pop_front();
        } else {
            if (!m_bSilent)
                EmitDataPacket(m_nextPacket);
            m_nextPacket += period;
        }
    }
    m_now = now;
}

void CHeadUnitModel::EmitWords(const std::uint16_t* pWords, std::size_t nWords, bool bDropOne)
{
    // A dropped byte falls inside the payload, as a byte lost on the line would.
    constexpr std::size_t kDroppedIndex = 37;
    for (std::size_t i = 0; i < 2 * nWords; ++i) {
        if (bDropOne && i == kDroppedIndex)
            continue;
        const std::uint16_t w = pWords[i / 2];
        m_output.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? w >> 8 : w & 0xFF));
    }
}

void CHeadUnitModel::EmitDataPacket(Clock at)
{
    const double t = std::chrono::duration<double>(at - m_start).count();
    const double dRpm = 2500.0 + 1500.0 * std::sin(t / 3.0);
    const double dThrottle = 0.5 + 0.5 * std::sin(t / 3.0 + 0.3);
    std::uint16_t words[32] = {};
    words[0] = kSignature;
    words[1] = kKindData;
    m_wTicks = static_cast<std::uint16_t>(m_wTicks + 625000.0 / (m_options.dPacketsPerSecond > 0 ? m_options.dPacketsPerSecond : 25.0));
    words[2] = m_wTicks;
    words[3] = static_cast<std::uint16_t>(dRpm * 0.08);             // MAS in, Hz
    words[4] = static_cast<std::uint16_t>(dRpm * 0.08 * 1.02);      // MAS out, Hz
    words[5] = Word(2, -1);                                         // fuel +2 %, timing -1 deg
    words[6] = static_cast<std::uint16_t>(dThrottle < 0.1 ? 0 : 1 + static_cast<int>(dThrottle * 3.99));
    words[7] = static_cast<std::uint16_t>(dRpm);
    words[8] = Word(0x60, 0x30);                                    // air and coolant readings
    words[9] = static_cast<std::uint16_t>(90 + 80 * std::sin(t * 4.0) + 80);   // O2 front
    words[10] = 140;                                                // O2 rear
    words[11] = Word(static_cast<int>(20 + 30 * dThrottle), static_cast<int>(10 + 60 * dThrottle));
    words[12] = Word(static_cast<int>(dRpm / 60.0), 15);            // speed, timing
    words[13] = static_cast<std::uint16_t>(100 + 700 * dThrottle);  // TPS
    words[14] = static_cast<std::uint16_t>(100 + 500 * dThrottle);  // boost
    words[15] = 300;
    words[16] = 400;
    words[18] = 0x1234;
    words[19] = static_cast<std::uint16_t>(m_nPacketsSent * 3);     // speed-sensor pulses
    words[20] = 50;                                                 // knock
    words[21] = 512;
    words[22] = 300;
    words[23] = 600;
    EmitWords(words, 32, m_bDropNext);
    m_bDropNext = false;
    ++m_nPacketsSent;
}

void CHeadUnitModel::Receive(const std::uint8_t* pBytes, std::size_t nCount)
{
    m_rx.insert(m_rx.end(), pBytes, pBytes + nCount);
    // Commands are found the way the desktop finds packets: by their signature.
    while (m_rx.size() >= 2) {
        if (m_rx[0] != (kSignature >> 8) || m_rx[1] != (kSignature & 0xFF)) {
            m_rx.pop_front();
            continue;
        }
        if (m_rx.size() < 32)
            break;
        CommandWords words{};
        for (std::size_t i = 0; i < 16; ++i)
            words[i] = static_cast<std::uint16_t>(m_rx[2 * i] << 8 | m_rx[2 * i + 1]);
        m_rx.erase(m_rx.begin(), m_rx.begin() + 32);
        m_commandLog.push_back(words);
        if (m_onCommand)
            m_onCommand(words);
        if (!m_bSilent)
            HandleCommand(words);
    }
}

void CHeadUnitModel::QueueReply(std::uint16_t wKind, const std::array<std::uint16_t, 32>& words)
{
    if (m_bAnswersPaused)
        return;
    PendingReply reply{m_now + m_replyDelay, words};
    reply.words[0] = kSignature;
    reply.words[1] = wKind;
    m_replies.push_back(reply);
}

void CHeadUnitModel::HandleCommand(const CommandWords& words)
{
    std::array<std::uint16_t, 32> reply{};
    switch (words[1]) {
    case 1: {  // read memory
        const std::uint16_t wAddress = words[2];
        const std::uint16_t wCount = words[3];
        if (wCount < 1 || wCount > 28)
            return;
        reply[2] = wAddress;
        reply[3] = wCount;
        for (std::uint16_t i = 0; i < wCount; ++i)
            reply[4 + i] = m_memory[static_cast<std::uint16_t>(wAddress + i)];
        QueueReply(kKindMemory, reply);
        return;
    }
    case 2: {  // write memory, unacknowledged
        const std::uint16_t wCount = words[3];
        if (wCount < 1 || wCount > 12)
            return;
        for (std::uint16_t i = 0; i < wCount; ++i)
            m_memory[static_cast<std::uint16_t>(words[2] + i)] = words[4 + i];
        return;
    }
    case 3:  // identity
        for (int i = 0; i < 20; ++i)
            reply[2 + i] = m_info[static_cast<std::size_t>(i)];
        QueueReply(kKindInfo, reply);
        return;
    case 7: {  // DSP transfer
        const std::uint16_t wCount = words[2];
        if (wCount < 1 || wCount > 13)
            return;
        std::uint8_t bytes[26];
        for (std::uint16_t i = 0; i < wCount; ++i) {
            bytes[2 * i] = static_cast<std::uint8_t>(words[3 + i] >> 8);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(words[3 + i] & 0xFF);
        }
        if (std::optional<DspAnswer> answer = m_pDsp->Answer({bytes, 2u * wCount})) {
            for (std::size_t i = 0; i < answer->size(); ++i)
                reply[4 + i] = (*answer)[i];
            QueueReply(kKindMemory, reply);
        }
        return;
    }
    default:
        return;  // unknown commands are ignored
    }
}

std::size_t CHeadUnitModel::TakeOutput(std::uint8_t* pBuffer, std::size_t nMax)
{
    std::size_t n = 0;
    while (n < nMax && !m_output.empty()) {
        pBuffer[n++] = m_output.front();
        m_output.pop_front();
    }
    return n;
}

void CHeadUnitModel::InjectGarbage(std::size_t nBytes)
{
    for (std::size_t i = 0; i < nBytes; ++i) {
        // xorshift: varied bytes that now and then hold a stray "K" or "v".
        m_nGarbageSeed ^= m_nGarbageSeed << 13;
        m_nGarbageSeed ^= m_nGarbageSeed >> 17;
        m_nGarbageSeed ^= m_nGarbageSeed << 5;
        m_output.push_back(static_cast<std::uint8_t>(m_nGarbageSeed));
    }
}

void CHeadUnitModel::DropByteOfNextPacket()
{
    m_bDropNext = true;
}

std::string CHeadUnitModel::DescribeCommand(const CommandWords& words)
{
    char szLine[160];
    switch (words[1]) {
    case 1:
        std::snprintf(szLine, sizeof szLine, "read 0x%04X %u", words[2], words[3]);
        return szLine;
    case 2: {
        std::snprintf(szLine, sizeof szLine, "write 0x%04X %u:", words[2], words[3]);
        std::string strLine = szLine;
        for (std::uint16_t i = 0; i < words[3] && i < 12; ++i) {
            std::snprintf(szLine, sizeof szLine, " 0x%04X", words[4 + i]);
            strLine += szLine;
        }
        return strLine;
    }
    case 3:
        return "info";
    case 7: {
        std::snprintf(szLine, sizeof szLine, "dsp %u:", words[2]);
        std::string strLine = szLine;
        for (std::uint16_t i = 0; i < words[2] && i < 13; ++i) {
            std::snprintf(szLine, sizeof szLine, " 0x%04X", words[3 + i]);
            strLine += szLine;
        }
        return strLine;
    }
    default:
        std::snprintf(szLine, sizeof szLine, "unknown %u", words[1]);
        return szLine;
    }
}
