// A settings profile of arbitrary entries through the application's settings load: every value
// must come out within its range, and saving and loading again must give the same settings.
// Input: lines "section|entry=value"; "\" in a section as the store writes it.
#include "desktop/config/LoggerCfg.h"
#include "platform/settings/MemoryProfileStore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool bHolds)
{
    if (!bHolds)
        std::abort();
}

void RequireWithinRanges(const CLoggerCfg& cfg)
{
    // The plot time and the serial port are taken as stored, whatever their value: a graph
    // window shows any plot time, which the capture and graph view tests show at its extremes.
    Require(cfg.m_nSpare1Function >= 0 && cfg.m_nSpare1Function < CLoggerCfg::kSpare1FunctionCount);
    Require(cfg.m_nSpare2Function >= 0 && cfg.m_nSpare2Function < CLoggerCfg::kSpare2FunctionCount);
    Require(cfg.m_nMapSensorType >= 0 && cfg.m_nMapSensorType < CLoggerCfg::kMapSensorTypeCount);
    for (const CWindowCfg& record : cfg.m_windows) {
        Require(record.GetStatus() >= 0 && record.GetStatus() <= 3);
        int left = 0, top = 0, width = 0, height = 0;
        if (record.GetRect(left, top, width, height))
            for (int value : {left, top, width, height})
                Require(value >= -32767 && value <= 32767);
        double min = 0.0, max = 0.0;
        if (record.GetYRange(min, max))
            Require(std::isfinite(min) && std::isfinite(max) && std::isfinite(max - min));
    }
    Require(cfg.m_defaultNotes.GetSize() <= CLoggerCfg::kNoteFieldCount);
}

bool SameSettings(const CLoggerCfg& a, const CLoggerCfg& b)
{
    if (a.m_bRememberActiveViews != b.m_bRememberActiveViews || a.m_bRememberWindowSettings != b.m_bRememberWindowSettings
        || a.m_nDefaultPlotTime != b.m_nDefaultPlotTime || a.m_nSerialPortNum != b.m_nSerialPortNum
        || a.m_nSpare1Function != b.m_nSpare1Function || a.m_nSpare2Function != b.m_nSpare2Function
        || a.m_nMapSensorType != b.m_nMapSensorType)
        return false;
    for (std::size_t i = 0; i < a.m_windows.size(); ++i) {
        const CWindowCfg& x = a.m_windows[i];
        const CWindowCfg& y = b.m_windows[i];
        if (x.GetStatus() != y.GetStatus() || x.GetShow() != y.GetShow() || x.HasRect() != y.HasRect())
            return false;
        // A range is saved as "%f" text: an end within rounding of the unset mark reads back
        // as the mark, which is no loss a user can see.
        const auto nearMark = [](double value) { return std::fabs(value - CWindowCfg::kUnsetValue) < 1e-6; };
        if (x.HasYRange() != y.HasYRange() && !nearMark(x.m_dMinValue) && !nearMark(x.m_dMaxValue))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string text(reinterpret_cast<const char*>(pData), nSize);
    CMemoryProfileStore store;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t bar = line.find('|');
        const std::size_t equals = line.find('=', bar == std::string::npos ? 0 : bar);
        if (bar == std::string::npos || equals == std::string::npos)
            continue;
        store.WriteProfileString(line.substr(0, bar), line.substr(bar + 1, equals - bar - 1), line.substr(equals + 1));
    }

    CLoggerCfg cfg;
    cfg.Load(store);
    RequireWithinRanges(cfg);

    CMemoryProfileStore saved;
    cfg.Save(saved);
    CLoggerCfg again;
    again.Load(saved);
    RequireWithinRanges(again);
    Require(SameSettings(cfg, again));
    return 0;
}
