// The parameter rows of the OBD-II pages: one or more (name, value) rows per answered record.
// All arithmetic is on integers with "/" truncating toward zero, as the car's units are whole
// numbers; only the oxygen-sensor voltages carry a decimal.
#include "headunit/Obd.h"

#include <charconv>
#include <cstdio>

namespace {

struct Rows {
    std::vector<std::string>& names;
    std::vector<std::string>& values;
    void Add(std::string name, std::string value)
    {
        names.push_back(std::move(name));
        values.push_back(std::move(value));
    }
};

// Integer formats only, so the text never depends on the locale.
std::string Format(const char* format, int value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string FormatUnsigned(const char* format, unsigned value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Degrees F of a temperature byte that counts degrees C from -40.
int Fahrenheit(int a)
{
    return (a - 40) * 9 / 5 + 32;
}

std::string FuelTrim(int a)
{
    return Format("%i%%", (a - 128) * 7812 / 10000);
}

// The name of the lowest set bit among the first names.size() bits, or "Unknown".
template <std::size_t N>
std::string LowestBitName(unsigned a, const char* const (&names)[N])
{
    for (std::size_t bit = 0; bit < N; ++bit)
        if (a & (1u << bit))
            return names[bit];
    return "Unknown";
}

// Volts with one decimal, as "%.1f" writes them in the C locale, whatever the desktop's locale.
// The voltage is held as a float first: its rounding decides the last digit (30 gives 0.2, not
// the 0.1 of the exact quotient).
std::string Volts(unsigned a)
{
    const float volts = static_cast<float>(a / 200.0);
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, static_cast<double>(volts), std::chars_format::fixed, 1);
    return std::string(text, result.ptr) + " volts";
}

const char* const kO2SensorNames[8] = {
    "Bank 1 Sensor 1", "Bank 1 Sensor 2", "Bank 1 Sensor 3", "Bank 1 Sensor 4",
    "Bank 2 Sensor 1", "Bank 2 Sensor 2", "Bank 2 Sensor 3", "Bank 2 Sensor 4",
};

std::string O2SensorLocations(unsigned a)
{
    std::string text;
    for (unsigned bit = 0; bit < 8; ++bit) {
        if (!(a & (1u << bit)))
            continue;
        if (!text.empty())
            text += ", ";
        text += kO2SensorNames[bit];
    }
    return text.empty() ? "None" : text;
}

std::string DesignRequirements(unsigned a)
{
    static const char* const kNames[] = {
        "OBD-II (California ARB)", "OBD (Federal EPA)", "OBD and OBD-II", "OBD 1", "None", "EOBD (Europe)",
        "EOBD and OBD-II", "EOBD and OBD", "EOBD, OBD and OBD-II", "JOBD (Japan)", "JOBD and OBD-II",
        "JOBD and EOBD", "JOBD, EOBD and OBD-II",
    };
    if (a >= 1 && a <= std::size(kNames))
        return kNames[a - 1];
    return FormatUnsigned("Unknown (Type %u)", a);
}

struct MonitorTest {
    const char* name;
    int supportedByte;  // 1 = B, 2 = C
    int supportedBit;
    int incompleteByte;  // 1 = B, 3 = D
    int incompleteBit;
};

const MonitorTest kMonitorTests[] = {
    {"Continuous Test - Misfire", 1, 0, 1, 4},
    {"Continuous Test - Fuel System", 1, 1, 1, 5},
    {"Continuous Test - Components", 1, 2, 1, 6},
    {"Non-Continuous Test - Catalyst", 2, 0, 3, 0},
    {"Non-Continuous Test - Heated Catalyst", 2, 1, 3, 1},
    {"Non-Continuous Test - Evaporative System", 2, 2, 3, 2},
    {"Non-Continuous Test - Secondary Air System", 2, 3, 3, 3},
    {"Non-Continuous Test - A/C Refrigerant", 2, 4, 3, 4},
    {"Non-Continuous Test - Oxygen Sensor", 2, 5, 3, 5},
    {"Non-Continuous Test - Oxygen Sensor Heater", 2, 6, 3, 6},
    {"Non-Continuous Test - EGR System", 2, 7, 3, 7},
};

// Mode 1 PID 1: the code count and lamp for Basic and Advanced, the readiness tests for Tests.
void AddStatusRows(const ObdPidRecord& record, bool countRows, bool testRows, Rows& rows)
{
    const unsigned a = record.data[0];
    if (countRows) {
        const unsigned count = a & 0x7F;
        rows.Add("Number of Trouble Codes", count == 0 ? "None" : FormatUnsigned("%u", count));
        rows.Add("MIL Light", (a & 0x80) ? "On" : "Off");
    }
    if (testRows) {
        for (const MonitorTest& test : kMonitorTests) {
            const bool supported = (record.data[test.supportedByte] >> test.supportedBit) & 1;
            const bool incomplete = (record.data[test.incompleteByte] >> test.incompleteBit) & 1;
            rows.Add(test.name, !supported ? "Unsupported" : incomplete ? "Supported/Incomplete" : "Supported/Complete");
        }
    }
}

void AddRecordRows(const ObdPidRecord& record, bool countRows, bool testRows, std::uint8_t o2Mask, Rows& rows)
{
    static const char* const kFuelSystem[] = {"Open Loop (Normal)", "Closed Loop (Normal)", "Open Loop (Accel/Decel)",
                                              "Open Loop (System Fault)", "Closed Loop (System Fault)"};
    static const char* const kSecondaryAir[] = {"Upstream of 1st Cat", "Downstream of 1st Cat", "Atmosphere (Off)"};
    static const char* const kTrimNames[] = {"Short Term Fuel Trim Bank 1", "Long Term Fuel Trim Bank 1",
                                             "Short Term Fuel Trim Bank 2", "Long Term Fuel Trim Bank 2"};

    const unsigned a = record.data[0];
    const unsigned b = record.data[1];
    const unsigned word = a * 256 + b;
    const std::uint8_t pid = record.pid;

    switch (pid) {
    case 0x00:
        rows.Add(FormatUnsigned("Mode %u PIDs Supported", record.mode),
                 CObd::GetSupportedList(record.data[0], record.data[1], record.data[2], record.data[3]));
        break;
    case 0x01: AddStatusRows(record, countRows, testRows, rows); break;
    case 0x02: rows.Add("Freeze Frame Trouble Code", CObd::FormatTroubleCode(record.data[0], record.data[1])); break;
    case 0x03: rows.Add("Fuel System Status", LowestBitName(a, kFuelSystem)); break;
    case 0x04: rows.Add("System Load", FormatUnsigned("%u%%", a * 100 / 255)); break;
    case 0x05: rows.Add("Coolant Temperature", Format("%i deg F", Fahrenheit(static_cast<int>(a)))); break;
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09: rows.Add(kTrimNames[pid - 0x06], FuelTrim(static_cast<int>(a))); break;
    case 0x0A: rows.Add("Fuel Presssure", FormatUnsigned("%u kPa Gauge", a * 3)); break;
    case 0x0B: rows.Add("Intake Manifold Presssure", FormatUnsigned("%u kPa Absolute", a)); break;
    case 0x0C: rows.Add("Engine Speed", FormatUnsigned("%u RPM", word / 4)); break;
    case 0x0D: rows.Add("Vehicle Speed", FormatUnsigned("%u MPH", a * 5 / 8)); break;
    case 0x0E: rows.Add("Engine Timing Advance", Format("%i deg", static_cast<int>(a / 2) - 64)); break;
    case 0x0F: rows.Add("Intake Air Temperature", Format("%i deg F", Fahrenheit(static_cast<int>(a)))); break;
    case 0x10: rows.Add("MAS Air Flow", FormatUnsigned("%u lbs/hr", word * 794 / 10000)); break;
    case 0x11: rows.Add("Absolute Throttle Position", FormatUnsigned("%u%%", a * 3922 / 10000)); break;
    case 0x12: rows.Add("Secondary Air Status", LowestBitName(a, kSecondaryAir)); break;
    case 0x13: rows.Add("Oxygen Sensor Locations", O2SensorLocations(a)); break;
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x19:
    case 0x1A:
    case 0x1B:
        if (o2Mask & (1u << (pid - 0x14)))
            rows.Add(std::string("Oxygen Sensor Voltage ") + kO2SensorNames[pid - 0x14], Volts(a));
        break;
    case 0x1C: rows.Add("Design OBD Requirements", DesignRequirements(a)); break;
    case 0x1D: rows.Add("Alternate O2 Sensor Locations", "Not Implemented"); break;
    case 0x20: {
        char text[32];
        std::snprintf(text, sizeof text, "0x%02x 0x%02x 0x%02x 0x%02x", a, b, unsigned{record.data[2]},
                      unsigned{record.data[3]});
        rows.Add("J1290 PIDs Supported", text);
        break;
    }
    default: break;  // 0x1E and 0x1F have no row
    }
}

}  // namespace

std::string CObd::GetSupportedList(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    const std::uint32_t bits = std::uint32_t{a} << 24 | std::uint32_t{b} << 16 | std::uint32_t{c} << 8 | d;
    std::string list;
    for (int number = 1; number <= 32; ++number) {
        if (!(bits & (1u << (32 - number))))
            continue;
        if (!list.empty())
            list += ',';
        list += std::to_string(number);
    }
    return list;
}

void CObd::GetParameters(bool basic, bool advanced, bool tests, bool freezeFrame, std::vector<std::string>& names,
                         std::vector<std::string>& values) const
{
    names.clear();
    values.clear();

    // Read the table once under the lock; the texts are made from the copy.
    std::array<ObdPidRecord, kObdPidCount> table;
    {
        std::lock_guard<std::mutex> lock(s_hLock);
        table = ObdPidTable;
    }
    const ObdPidRecord& locations = table[kObdRecordO2Locations];
    const std::uint8_t o2Mask = locations.valid ? locations.data[0] : 0;

    Rows rows{names, values};
    for (const ObdPidRecord& record : table) {
        const bool listed = (record.showBasic && basic) || (record.showAdvanced && advanced) ||
                            (record.showFreezeFrame && freezeFrame) || (record.showTests && tests);
        if (record.valid && listed)
            AddRecordRows(record, basic || advanced, tests, o2Mask, rows);
    }
    if (names.empty())
        rows.Add("No data available", "");
}
