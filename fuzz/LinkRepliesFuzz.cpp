// Arbitrary bytes from the head unit while the desktop talks to it: the configuration read
// (identity block, serial number, parameters, maps), the fault-counter read and one cycle of the
// OBD-II poll schedule, all over one link whose port delivers the input a slice at a time as
// the link polls it. Replies, memory reads, DSP transfers and the OBD-II answers all meet bytes
// they did not expect; nothing may crash, hang or read past what a reply holds.
#include "capture/MainUnit.h"
#include "headunit/Comms.h"
#include "headunit/MonotonicClock.h"
#include "headunit/Obd.h"
#include "platform/serial/FakeSerialPort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Time moves only when the link sleeps: a silent line times out at once.
class CStillClock : public IMonotonicClock {
public:
    std::chrono::nanoseconds Now() const override { return m_now; }
    void Sleep(std::chrono::milliseconds duration) override { m_now += duration; }
    std::chrono::nanoseconds m_now{std::chrono::seconds(1000)};
};

constexpr std::uint16_t kFaultCountAddress = 0x0F80;
constexpr int kMaxFaultCounters = 127;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < 2)
        return 0;
    const std::uint8_t nSlice = static_cast<std::uint8_t>(1 + pData[0] % 128);
    const int nPollCycle = pData[1] % 32;
    pData += 2;
    nSize -= 2;

    CStillClock clock;
    auto pPort = std::make_unique<CFakeSerialPort>();
    CFakeSerialPort* pFake = pPort.get();
    std::size_t nFed = 0;
    pFake->m_onRead = [&] {
        const std::size_t n = std::min<std::size_t>(nSlice, nSize - nFed);
        pFake->m_incoming.insert(pFake->m_incoming.end(), pData + nFed, pData + nFed + n);
        nFed += n;
    };
    CComms comms(std::move(pPort), nullptr, &clock);
    comms.SetMapSensorType(0);
    pFake->Open(1, 19200);
    comms.GetInSync();

    CMainUnit unit;
    unit.ReadInfo(&comms);
    unit.ReadSerialNumber(&comms);
    unit.ReadParameters(&comms);
    unit.ReadMaps(&comms);
    if (unit.m_nFuelMapSize > CMainUnit::kMapWords || unit.m_nTimingMapSize > CMainUnit::kMapWords)
        std::abort();

    std::uint16_t wCount = 0;
    std::uint16_t counters[kMaxFaultCounters] = {};
    if (comms.ReadMemoryBlock(kFaultCountAddress, 1, &wCount))
        comms.ReadMemoryBlock(kFaultCountAddress + 1, std::min<int>(wCount, kMaxFaultCounters), counters);

    CObd obd(&clock);
    obd.SetComms(&comms);
    obd.PollCycle(nPollCycle);

    CDataPoint point;
    while (comms.FetchOneDataPoint(point)) {
    }
    return 0;
}
