// Reading and writing a ten-hour capture (900,000 samples at 25 a second), in memory and through
// a file in /tmp, beside raw copies, reads and writes of the very same bytes. After the runs the
// program prints how many times slower each capture operation is than its raw baseline.
//
// Opening a capture file (BM_OpenCapture) is also set against the way files were opened before
// (BM_OpenCaptureWholeCopy: the whole file copied into zero-filled memory, then every sample
// zero-filled before it is decoded). Their peak memory is measured in fresh child processes (this
// program run again with --open-child), from getrusage's peak beside the resident size of the
// opened document.
#include "capture/CaptureStream.h"
#include "platform/files/SafeFileWriter.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fstream>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr std::size_t kSamples = 900000;

struct Capture {
    std::vector<CDataPoint> samples;
    CNotesArray notes;
    CMainUnit unit;
    std::vector<std::uint8_t> bytes;
    std::string path;

    ~Capture() { ::unlink(path.c_str()); }
};

const Capture& TenHours()
{
    static const Capture capture = [] {
        Capture c;
        c.samples.resize(kSamples);
        for (std::size_t i = 0; i < kSamples; ++i) {
            CDataPoint& p = c.samples[i];
            p.m_wTicks = static_cast<std::uint16_t>(i * 25000);
            p.m_wRpm = static_cast<std::uint16_t>(800 + i % 7000);
            p.m_wMasFreqIn = static_cast<std::uint16_t>(i % 3000);
            p.m_wMasFreqOut = static_cast<std::uint16_t>(i % 3100);
            p.m_nFuelAdjust = static_cast<std::int16_t>(static_cast<int>(i % 41) - 20);
            p.m_wLoad = static_cast<std::uint16_t>(i % 5);
            p.m_fO2Front = static_cast<float>(i % 100) / 100.0f;
            p.m_nCoolantTemp = 190;
            p.m_fBoost = static_cast<float>(i % 200) / 10.0f - 5.0f;
            p.m_fTime = static_cast<float>(i) * 0.04f;
            p.m_wSpeedPulses = static_cast<std::uint16_t>(i * 3);
            p.m_wSpare2 = static_cast<std::uint16_t>(i % 1024);
            p.m_fKnock = 0.25f;
        }
        c.notes.m_aNames = {"Date", "Time", "Track"};
        c.notes.m_aValues = {"Sat, 19 Dec 2026", "03:00:00 AM", "Home"};
        c.unit.m_Info.m_wFirmwareVersion = 20000;
        CArchive ar;
        StoreCaptureStream(ar, 1, c.samples, c.notes, c.unit);
        c.bytes = ar.TakeBuffer();
        c.path = "/tmp/korvane-capture-bench-" + std::to_string(::getpid()) + ".kcd";
        return c;
    }();
    return capture;
}

void Fail(benchmark::State& state, const std::string& why)
{
    state.SkipWithError(why.c_str());
}

void BM_WriteCapture(benchmark::State& state, bool toFile)
{
    const Capture& c = TenHours();
    for (auto _ : state) {
        if (toFile) {
            std::string error;
            if (!SaveCaptureFile(c.path, 1, c.samples, c.notes, c.unit, error))
                return Fail(state, error);
        } else {
            CArchive ar;
            StoreCaptureStream(ar, 1, c.samples, c.notes, c.unit);
            benchmark::DoNotOptimize(ar.Data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes.size()));
}

void BM_RawWrite(benchmark::State& state, bool toFile)
{
    const Capture& c = TenHours();
    for (auto _ : state) {
        if (toFile) {
            CSafeFileWriter file;
            if (!file.Open(c.path) || !file.Write(c.bytes.data(), c.bytes.size()) || !file.Commit())
                return Fail(state, file.Error());
        } else {
            std::vector<std::uint8_t> copy(c.bytes.begin(), c.bytes.end());
            benchmark::DoNotOptimize(copy.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes.size()));
}

void BM_ReadCapture(benchmark::State& state, bool fromFile)
{
    const Capture& c = TenHours();
    if (fromFile) {
        std::string error;
        if (!SaveCaptureFile(c.path, 1, c.samples, c.notes, c.unit, error))
            return Fail(state, error);
    }
    for (auto _ : state) {
        std::uint32_t format = 0;
        std::vector<CDataPoint> samples;
        CNotesArray notes;
        CMainUnit unit;
        if (fromFile) {
            std::string error;
            if (!LoadCaptureFile(c.path, format, samples, notes, unit, error))
                return Fail(state, error);
        } else {
            CArchive ar(c.bytes.data(), c.bytes.size());
            LoadCaptureStream(ar, format, samples, notes, unit);
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes.size()));
}

void BM_RawRead(benchmark::State& state, bool fromFile)
{
    const Capture& c = TenHours();
    if (fromFile) {
        std::string error;
        if (!SaveCaptureFile(c.path, 1, c.samples, c.notes, c.unit, error))
            return Fail(state, error);
    }
    for (auto _ : state) {
        if (fromFile) {
            const int fd = ::open(c.path.c_str(), O_RDONLY);
            struct stat info {};
            if (fd < 0 || ::fstat(fd, &info) != 0)
                return Fail(state, std::strerror(errno));
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
            std::size_t filled = 0;
            while (filled < bytes.size()) {
                const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
                if (got <= 0)
                    break;
                filled += static_cast<std::size_t>(got);
            }
            ::close(fd);
            benchmark::DoNotOptimize(bytes.data());
        } else {
            std::vector<std::uint8_t> copy(c.bytes.begin(), c.bytes.end());
            benchmark::DoNotOptimize(copy.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes.size()));
}

// Opening as it was done before: the whole file in zero-filled memory, then the zero-filled
// sample array filled record by record.
bool OpenWholeCopy(const std::string& path, std::vector<CDataPoint>& samples)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (ssize_t got; (got = ::read(fd, bytes.data() + filled, bytes.size() - filled)) > 0;)
        filled += static_cast<std::size_t>(got);
    ::close(fd);
    bytes.resize(filled);
    CArchive ar(std::move(bytes));
    ar.ReadU32();
    std::vector<CDataPoint> points(ar.ReadCount(4));
    for (CDataPoint& point : points)
        point.Serialize(ar);
    CNotesArray notes;
    notes.Serialize(ar);
    CMainUnit unit;
    unit.Serialize(ar);
    samples.swap(points);
    return true;
}

bool OpenNow(const std::string& path, std::vector<CDataPoint>& samples)
{
    std::uint32_t format = 0;
    CNotesArray notes;
    CMainUnit unit;
    std::string error;
    return LoadCaptureFile(path, format, samples, notes, unit, error);
}

void BM_OpenCapture(benchmark::State& state, bool wholeCopy)
{
    const Capture& c = TenHours();
    std::string error;
    if (!SaveCaptureFile(c.path, 1, c.samples, c.notes, c.unit, error))
        return Fail(state, error);
    for (auto _ : state) {
        std::vector<CDataPoint> samples;
        if (!(wholeCopy ? OpenWholeCopy(c.path, samples) : OpenNow(c.path, samples)) || samples.size() != kSamples)
            return Fail(state, "open failed");
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes.size()));
}

BENCHMARK_CAPTURE(BM_ReadCapture, memory, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRead, memory, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCapture, file, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRead, file, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteCapture, memory, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawWrite, memory, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCapture, now, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCapture, whole_copy, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteCapture, file, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawWrite, file, true)->Unit(benchmark::kMillisecond);

// Each capture operation's time over its raw baseline's.
void PrintRatios(const CRatioReporter& reporter)
{
    const char* pairs[][2] = {
        {"BM_ReadCapture/memory", "BM_RawRead/memory"},
        {"BM_ReadCapture/file", "BM_RawRead/file"},
        {"BM_WriteCapture/memory", "BM_RawWrite/memory"},
        {"BM_WriteCapture/file", "BM_RawWrite/file"},
        {"BM_OpenCapture/now", "BM_OpenCapture/whole_copy"},
        {"BM_OpenCapture/now", "BM_RawRead/file"},
    };
    for (const auto& pair : pairs)
        reporter.PrintRatio(pair[0], pair[1]);
}
} // namespace

namespace {
long ResidentKb()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// In a fresh process: opens the file one way and prints the resident size before, the peak
// while opening and the resident size with the document open, in KiB.
int OpenChild(const std::string& way, const std::string& path)
{
    if (way == "make") {
        const Capture& c = TenHours();
        std::string error;
        const bool saved = SaveCaptureFile(path, 1, c.samples, c.notes, c.unit, error);
        std::printf("0 0 0\n");
        return saved ? 0 : 1;
    }
    const long before = ResidentKb();
    std::vector<CDataPoint> samples;
    const bool opened = way == "whole_copy" ? OpenWholeCopy(path, samples) : OpenNow(path, samples);
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %ld %ld\n", before, usage.ru_maxrss, ResidentKb());
    return opened && samples.size() == kSamples ? 0 : 1;
}

// Runs this program again as an opening child and reads its three figures.
std::optional<std::array<long, 3>> MeasureOpenInChild(const char* self, const std::string& way, const std::string& path)
{
    const std::string out = path + "." + way + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string arg0 = self, arg1 = "--open-child", arg2 = way, arg3 = path;
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), arg3.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::array<long, 3> figures {};
    std::ifstream in(out);
    in >> figures[0] >> figures[1] >> figures[2];
    ::unlink(out.c_str());
    return in ? std::optional(figures) : std::nullopt;
}

// Runs before anything big is allocated here: a spawned child's peak starts from the size of
// the process that spawned it.
void PrintOpeningMemory(const char* self)
{
    const std::string path = "/tmp/korvane-open-bench-" + std::to_string(::getpid()) + ".kcd";
    if (!MeasureOpenInChild(self, "make", path)) {
        std::printf("opening memory: the capture file could not be made\n");
        return;
    }
    for (const char* way : {"now", "whole_copy"}) {
        const auto figures = MeasureOpenInChild(self, way, path);
        if (!figures) {
            std::printf("opening memory (%s): the child failed\n", way);
            continue;
        }
        const double document = double((*figures)[2] - (*figures)[0]);
        const double peak = double((*figures)[1] - (*figures)[0]);
        std::printf("opening memory (%s): peak %.1f MiB above the start while opening, document %.1f MiB: %.2fx the document\n",
                    way, peak / 1024, document / 1024, document > 0 ? peak / document : 0.0);
    }
    ::unlink(path.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--open-child")
        return OpenChild(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PrintOpeningMemory(argv[0]);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
