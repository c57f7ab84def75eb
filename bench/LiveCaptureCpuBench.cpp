// CPU used by KorvaneW while it records a live capture from the head-unit simulator (on a
// pseudo-terminal, at the line's real rate) with every default window open, beside the same
// program idle with no capture, each over the same stretch of its event loop. Reports the share
// of one core (cpu_percent) of both. KORVANE_CPU_SECONDS sets the stretch (default 60).
//
//   build/release/bin/livecapture_cpu_bench
#include "desktop/app/KorvaneWinApp.h"
#include "platform/settings/MemoryProfileStore.h"
#include "headunit/LiveCapDoc.h"
#include "platform/docview/DocTemplate.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/ScriptedUi.h"
#include "headunit/tests/SimProcess.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int StretchSeconds()
{
    const char* text = std::getenv("KORVANE_CPU_SECONDS");
    const int seconds = text ? std::atoi(text) : 60;
    return seconds > 0 ? seconds : 60;
}

// Runs the event loop for the stretch and reports the CPU share of one core.
void RunLoop(benchmark::State& state)
{
    const int seconds = StretchSeconds();
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = CpuSeconds() - cpuBefore;
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
}

struct CProgram {
    CProgram()
    {
        app.SetProfileStore(std::make_unique<CMemoryProfileStore>());
        app.SetArguments({"KorvaneW"});
        started = app.InitInstance();
        if (started) {
            app.GetMainWnd()->resize(1280, 900);
            app.GetMainWnd()->show();
        }
    }
    ~CProgram() { app.ExitInstance(); }

    CScriptedUi ui;
    CKorvaneWinApp app;
    bool started = false;
};

void BM_IdleProgram(benchmark::State& state)
{
    CProgram program;
    if (!program.started) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state)
        RunLoop(state);
}

void BM_LiveCaptureWithDefaultWindows(benchmark::State& state)
{
    CSimProcess sim({});
    if (!sim.IsReady()) {
        state.SkipWithError("the head-unit simulator did not start");
        return;
    }
    qputenv("KORVANE_COM1", QByteArray::fromStdString(sim.LinkPath()));
    CProgram program;
    program.app.OnFileNew();
    auto* doc = program.app.m_pCaptureTemplate
        ? dynamic_cast<CLiveCapDoc*>(program.app.m_pCaptureTemplate->GetFirstDocument()) : nullptr;
    if (!doc || !doc->IsCapturing()) {
        state.SkipWithError("the live capture did not start");
        return;
    }
    for (auto _ : state)
        RunLoop(state);
    state.counters["windows"] = static_cast<double>(doc->GetViews().size());
    state.counters["samples"] = static_cast<double>(doc->GetDataArray().size());
    doc->SetModifiedFlag(false);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    benchmark::RegisterBenchmark("IdleProgram", BM_IdleProgram)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("LiveCaptureWithDefaultWindows", BM_LiveCaptureWithDefaultWindows)
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
