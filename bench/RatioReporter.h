#pragma once
// The console report of a benchmark program, keeping each run's real time so that the program
// can print one run's time over another's (its baseline, measured in the same run) at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    // The real time of the named run; 0 when it did not run.
    double Time(const std::string& name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }

    // "<run> <ratio>x <baseline>", when both ran.
    void PrintRatio(const std::string& run, const std::string& baseline) const
    {
        const double time = Time(run), base = Time(baseline);
        if (time > 0.0 && base > 0.0)
            std::printf("%-24s %.2fx %s\n", run.c_str(), time / base, baseline.c_str());
    }

private:
    std::map<std::string, double> m_times;
};
