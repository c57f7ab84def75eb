#include "desktop/config/LoggerCfg.h"

#include "platform/settings/ProfileStore.h"

#include <algorithm>
#include <cmath>

namespace {
const char kSettings[] = "Settings";
const char kRestore[] = "Restore";
constexpr int kLayoutProbeWindow = 26;
// Window geometry lives in 16-bit screen coordinates; a saved number outside them is no
// window's and makes the rectangle unsaved.
constexpr int kMaxCoordinate = 32767;
// A value range beyond this is no channel's and would overflow the span arithmetic of a graph.
constexpr double kMaxRangeValue = 1e9;
constexpr int kStatusBits = CWindowCfg::kStatusMinimized | CWindowCfg::kStatusMaximized;

int ListChoice(int value, int count, int fallback)
{
    return value >= 0 && value < count ? value : fallback;
}

bool IsCoordinate(int value)
{
    return value >= -kMaxCoordinate && value <= kMaxCoordinate;
}

bool IsRangeValue(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxRangeValue;
}

} // namespace

std::string CLoggerCfg::WindowSection(int windowId)
{
    return "Settings\\Windows\\Win" + std::to_string(windowId);
}

std::string CLoggerCfg::NoteSection(int field)
{
    return "Settings\\Notes\\Field" + std::to_string(field);
}

void CLoggerCfg::SetDefaultPlotTime(int seconds)
{
    if (seconds >= kPlotTimeMin)
        m_nDefaultPlotTime = seconds;
}

void CLoggerCfg::Load(const IProfileStore& store)
{
    const CLoggerCfg defaults;
    m_bRememberActiveViews = store.GetProfileInt(kSettings, "RememberActiveViews", defaults.m_bRememberActiveViews) != 0;
    m_bRememberWindowSettings =
        store.GetProfileInt(kSettings, "RememberWindowSettings", defaults.m_bRememberWindowSettings) != 0;
    m_nDefaultPlotTime = store.GetProfileInt(kSettings, "DefaultPlotTime", defaults.m_nDefaultPlotTime);
    m_nSerialPortNum = store.GetProfileInt(kSettings, "SerialPortNum", defaults.m_nSerialPortNum);
    m_nSpare1Function = ListChoice(store.GetProfileInt(kSettings, "Spare1Function", defaults.m_nSpare1Function),
                                   kSpare1FunctionCount, defaults.m_nSpare1Function);
    m_nSpare2Function = ListChoice(store.GetProfileInt(kSettings, "Spare2Function", defaults.m_nSpare2Function),
                                   kSpare2FunctionCount, defaults.m_nSpare2Function);
    m_nMapSensorType = ListChoice(store.GetProfileInt(kSettings, "MapSensorType", defaults.m_nMapSensorType),
                                  kMapSensorTypeCount, defaults.m_nMapSensorType);

    // Every Save writes Restore of the last record, so its presence marks a layout of an earlier run.
    m_bLayoutSaved = store.GetProfileInt(WindowSection(kLayoutProbeWindow), kRestore, -1) != -1;

    for (int i = 0; i < kWindowCount; ++i) {
        const std::string section = WindowSection(i);
        CWindowCfg& record = m_windows[static_cast<std::size_t>(i)];
        if (m_bLayoutSaved)
            record.SetRestore(store.GetProfileInt(section, kRestore, 1) != 0);
        else
            record.SetRestore(ISettingsProvider::IsDefaultView(i));
        record.SetShow(store.GetProfileInt(section, "Show", 1) != 0);
        const int left = store.GetProfileInt(section, "Left", CWindowCfg::kUnsetPosition);
        const int top = store.GetProfileInt(section, "Top", CWindowCfg::kUnsetPosition);
        const int width = store.GetProfileInt(section, "Width", CWindowCfg::kUnsetPosition);
        const int height = store.GetProfileInt(section, "Height", CWindowCfg::kUnsetPosition);
        if (IsCoordinate(left) && IsCoordinate(top) && IsCoordinate(width) && IsCoordinate(height))
            record.SetRect(left, top, width, height);
        record.SetStatus(store.GetProfileInt(section, "Status", 0) & kStatusBits);
        const std::string minText = store.GetProfileString(section, "MinValue", "");
        const std::string maxText = store.GetProfileString(section, "MaxValue", "");
        if (!minText.empty() && !maxText.empty()) {
            const double min = ParseProfileDouble(minText);
            const double max = ParseProfileDouble(maxText);
            if (IsRangeValue(min) && IsRangeValue(max))
                record.SetYRange(min, max);
        }
    }

    m_defaultNotes.RemoveAll();
    bool anyText = false;
    for (int j = 0; j < kNoteFieldCount; ++j) {
        const std::string section = NoteSection(j);
        const std::string name = store.GetProfileString(section, "Name", "");
        const std::string value = store.GetProfileString(section, "Value", "");
        anyText = anyText || !name.empty() || !value.empty();
        m_defaultNotes.Add(name, value);
    }
    if (!anyText)
        m_defaultNotes.Copy(ISettingsProvider::BuiltInDefaultNotes());
}

bool CLoggerCfg::Save(IProfileStore& store) const
{
    bool ok = true;
    const auto writeInt = [&](const std::string& section, const char* entry, int value) {
        ok = store.WriteProfileInt(section, entry, value) && ok;
    };
    const auto writeText = [&](const std::string& section, const char* entry, const std::string& value) {
        ok = store.WriteProfileString(section, entry, value) && ok;
    };

    writeInt(kSettings, "RememberActiveViews", m_bRememberActiveViews ? 1 : 0);
    writeInt(kSettings, "RememberWindowSettings", m_bRememberWindowSettings ? 1 : 0);
    writeInt(kSettings, "DefaultPlotTime", m_nDefaultPlotTime);
    writeInt(kSettings, "SerialPortNum", m_nSerialPortNum);
    writeInt(kSettings, "Spare1Function", m_nSpare1Function);
    writeInt(kSettings, "Spare2Function", m_nSpare2Function);
    writeInt(kSettings, "MapSensorType", m_nMapSensorType);

    for (int i = 0; i < kWindowCount; ++i) {
        const std::string section = WindowSection(i);
        const CWindowCfg& record = m_windows[static_cast<std::size_t>(i)];
        int left = 0, top = 0, width = 0, height = 0;
        if (record.GetRect(left, top, width, height)) {
            writeInt(section, "Left", left);
            writeInt(section, "Top", top);
            writeInt(section, "Width", width);
            writeInt(section, "Height", height);
        }
        writeInt(section, kRestore, record.GetRestore() ? 1 : 0);
        writeInt(section, "Show", record.GetShow() ? 1 : 0);
        writeInt(section, "Status", record.GetStatus());
        double min = 0.0, max = 0.0;
        if (record.GetYRange(min, max)) {
            writeText(section, "MinValue", FormatProfileDouble(min));
            writeText(section, "MaxValue", FormatProfileDouble(max));
        }
    }

    for (int j = 0; j < kNoteFieldCount; ++j) {
        const std::string section = NoteSection(j);
        writeText(section, "Name", m_defaultNotes.GetName(j));
        writeText(section, "Value", m_defaultNotes.GetValue(j));
    }
    return ok;
}
