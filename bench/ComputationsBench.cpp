// The CSV export of a long capture against writing the same number of bytes raw, both to a file
// in the temporary folder in 64 KiB blocks, and both again through the safe file writer that a
// real export uses (written beside the target, fsynced, renamed). The ratio of the two times is
// what matters (wall time: the raw write spends most of it waiting for the kernel), printed at
// the end; BM_ExportCsvOneThread formats every row on the writing thread, for comparison. Run by
// hand: bin/computations_bench.
#include "bench/RatioReporter.h"
#include "capture/CsvWriter.h"
#include "platform/files/SafeFileWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr std::size_t kSamples = 900000;

const std::vector<CDataPoint>& Capture()
{
    static const std::vector<CDataPoint> samples = [] {
        std::vector<CDataPoint> made(kSamples);
        for (std::size_t i = 0; i < made.size(); ++i) {
            CDataPoint& p = made[i];
            const double t = static_cast<double>(i) * 0.04;
            p.m_wRpm = static_cast<std::uint16_t>(3000 + 2500 * std::sin(t / 7));
            p.m_wLoad = static_cast<std::uint16_t>(i / 97 % 5);
            p.m_fBoost = static_cast<float>(8 + 9 * std::sin(t / 3));
            p.m_nFuelAdjust = static_cast<std::int16_t>(i % 31) - 15;
            p.m_nTimingAdjust = static_cast<std::int16_t>(i % 11) - 5;
            p.m_fInjPulseWidth = static_cast<float>(2 + std::fabs(std::sin(t)) * 9);
            p.m_wInjDutyCycle = static_cast<std::uint16_t>(i % 100);
            p.m_fTps = static_cast<float>(0.5 + 4 * std::fabs(std::sin(t / 5)));
            p.m_wMasFreqIn = static_cast<std::uint16_t>(400 + i % 1700);
            p.m_wMasFreqOut = static_cast<std::uint16_t>(380 + i % 1650);
            p.m_nTiming = static_cast<std::int16_t>(i % 40) - 5;
            p.m_fO2Front = static_cast<float>(0.45 + 0.4 * std::sin(t * 3));
            p.m_fO2Rear = static_cast<float>(0.5 + 0.2 * std::sin(t));
            p.m_fKnock = static_cast<float>(std::fabs(std::sin(t * 11)));
            p.m_nAirTemp = static_cast<std::int32_t>(70 + i % 30);
            p.m_nCoolantTemp = static_cast<std::int32_t>(180 + i % 25);
            p.m_wSpeed = static_cast<std::uint16_t>(i % 140);
            p.m_wSpare0 = static_cast<std::uint16_t>(i % 1024);
            p.m_wSpare1 = static_cast<std::uint16_t>((i * 7) % 1024);
            p.m_wSpare2 = static_cast<std::uint16_t>((i * 13) % 1024);
        }
        return made;
    }();
    return samples;
}

const CNotesArray& Notes()
{
    static const CNotesArray notes = [] {
        CNotesArray made;
        made.Add("Track", "Dry");
        made.Add("Comment 1", "Third gear pull");
        return made;
    }();
    return notes;
}

std::string Path(const char* name)
{
    return "/tmp/korvane-bench-" + std::to_string(::getpid()) + "-" + name;
}

// The bytes an export writes, made once, so the raw writes have exactly as many.
const std::string& ExportedBytes()
{
    static const std::string bytes = [] {
        std::string all;
        CCsvWriter writer([&all](const char* data, std::size_t size) {
            all.append(data, size);
            return true;
        });
        writer.WriteCapture(Notes(), CMainUnit(), Capture());
        return all;
    }();
    return bytes;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void BM_ExportCsv(benchmark::State& state, bool oneThread)
{
    const std::string path = Path("export.csv");
    Capture();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        CCsvWriter writer([fd](const char* data, std::size_t size) { return WriteAll(fd, data, size); });
        if (oneThread)
            writer.SetFormattingWorkers(0);
        if (!writer.WriteCapture(Notes(), CMainUnit(), Capture()))
            state.SkipWithError("export failed");
        ::close(fd);
    }
    ::unlink(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ExportedBytes().size()));
}

void BM_RawWrite(benchmark::State& state)
{
    const std::string path = Path("raw.csv");
    const std::string& bytes = ExportedBytes();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (std::size_t done = 0; done < bytes.size(); done += 1 << 16) {
            const std::size_t block = std::min<std::size_t>(1 << 16, bytes.size() - done);
            if (!WriteAll(fd, bytes.data() + done, block))
                state.SkipWithError("write failed");
        }
        ::close(fd);
    }
    ::unlink(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ExportCsvFile(benchmark::State& state)
{
    const std::string path = Path("safe-export.csv");
    Capture();
    for (auto _ : state) {
        std::string error;
        if (!ExportCsvFile(path, Notes(), CMainUnit(), Capture(), error))
            state.SkipWithError(error.c_str());
    }
    ::unlink(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ExportedBytes().size()));
}

void BM_RawWriteFile(benchmark::State& state)
{
    const std::string path = Path("safe-raw.csv");
    const std::string& bytes = ExportedBytes();
    for (auto _ : state) {
        CSafeFileWriter file;
        bool ok = file.Open(path);
        for (std::size_t done = 0; ok && done < bytes.size(); done += 1 << 16)
            ok = file.Write(bytes.data() + done, std::min<std::size_t>(1 << 16, bytes.size() - done));
        if (!ok || !file.Commit())
            state.SkipWithError("write failed");
    }
    ::unlink(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
} // namespace

BENCHMARK_CAPTURE(BM_ExportCsv, , false)->Name("BM_ExportCsv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportCsv, , true)->Name("BM_ExportCsvOneThread")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportCsvFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ExportCsv/real_time", "BM_RawWrite/real_time");
    reporter.PrintRatio("BM_ExportCsvOneThread/real_time", "BM_RawWrite/real_time");
    reporter.PrintRatio("BM_ExportCsvFile/real_time", "BM_RawWriteFile/real_time");
    benchmark::Shutdown();
    return 0;
}
