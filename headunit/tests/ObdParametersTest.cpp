#include "headunit/Obd.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

namespace {

using Row = std::pair<std::string, std::string>;
using RowList = std::vector<Row>;

enum Category { Basic = 1, Advanced = 2, Tests = 4, FreezeFrame = 8 };

class ObdParameters : public ::testing::Test {
protected:
    CObd m_obd;  // every record invalid

    static ObdPidRecord& Record(std::uint8_t mode, std::uint8_t pid)
    {
        for (ObdPidRecord& record : ObdPidTable)
            if (record.mode == mode && record.pid == pid)
                return record;
        ADD_FAILURE() << "no record of mode " << int{mode} << " PID " << int{pid};
        return ObdPidTable[0];
    }

    static void Answer(std::uint8_t mode, std::uint8_t pid, std::array<std::uint8_t, 4> data)
    {
        ObdPidRecord& record = Record(mode, pid);
        record.data = data;
        record.valid = true;
    }

    RowList Rows(unsigned categories) const
    {
        std::vector<std::string> names{"stale"}, values{"stale"};
        m_obd.GetParameters(categories & Basic, categories & Advanced, categories & Tests, categories & FreezeFrame,
                            names, values);
        EXPECT_EQ(names.size(), values.size());
        RowList rows;
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
            rows.emplace_back(names[i], values[i]);
        return rows;
    }

    // The one row of a mode-1 PID answered with A (and B).
    RowList RowsOf(std::uint8_t pid, std::uint8_t a, std::uint8_t b = 0)
    {
        CObd reset;
        const ObdPidRecord& record = Record(1, pid);
        Answer(1, pid, {a, b, 0, 0});
        return Rows(record.showBasic ? Basic : Advanced);
    }
};

const RowList kNoData = {{"No data available", ""}};

}  // namespace

TEST_F(ObdParameters, FormulasOverBoundaryBytes)
{
    struct Case {
        std::uint8_t pid, a, b;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {0x04, 0x00, 0, "System Load", "0%"},
        {0x04, 0x7F, 0, "System Load", "49%"},
        {0x04, 0x80, 0, "System Load", "50%"},
        {0x04, 0xFF, 0, "System Load", "100%"},
        {0x05, 0x00, 0, "Coolant Temperature", "-40 deg F"},
        {0x05, 0x7F, 0, "Coolant Temperature", "188 deg F"},
        {0x05, 0x80, 0, "Coolant Temperature", "190 deg F"},
        {0x05, 0xFF, 0, "Coolant Temperature", "419 deg F"},
        {0x05, 0x27, 0, "Coolant Temperature", "31 deg F"},  // -1 C: -9 / 5 truncates toward zero
        {0x06, 0x00, 0, "Short Term Fuel Trim Bank 1", "-99%"},
        {0x06, 0x7F, 0, "Short Term Fuel Trim Bank 1", "0%"},
        {0x06, 0x80, 0, "Short Term Fuel Trim Bank 1", "0%"},
        {0x06, 0xFF, 0, "Short Term Fuel Trim Bank 1", "99%"},
        {0x07, 0x00, 0, "Long Term Fuel Trim Bank 1", "-99%"},
        {0x08, 0x40, 0, "Short Term Fuel Trim Bank 2", "-49%"},
        {0x09, 0xC0, 0, "Long Term Fuel Trim Bank 2", "49%"},
        {0x0A, 0x00, 0, "Fuel Presssure", "0 kPa Gauge"},
        {0x0A, 0x7F, 0, "Fuel Presssure", "381 kPa Gauge"},
        {0x0A, 0xFF, 0, "Fuel Presssure", "765 kPa Gauge"},
        {0x0B, 0x80, 0, "Intake Manifold Presssure", "128 kPa Absolute"},
        {0x0B, 0xFF, 0, "Intake Manifold Presssure", "255 kPa Absolute"},
        {0x0C, 0x1A, 0xF8, "Engine Speed", "1726 RPM"},
        {0x0C, 0x00, 0x00, "Engine Speed", "0 RPM"},
        {0x0C, 0x7F, 0xFF, "Engine Speed", "8191 RPM"},
        {0x0C, 0x80, 0x00, "Engine Speed", "8192 RPM"},
        {0x0C, 0xFF, 0xFF, "Engine Speed", "16383 RPM"},
        {0x0D, 0x00, 0, "Vehicle Speed", "0 MPH"},
        {0x0D, 0x64, 0, "Vehicle Speed", "62 MPH"},
        {0x0D, 0x7F, 0, "Vehicle Speed", "79 MPH"},
        {0x0D, 0xFF, 0, "Vehicle Speed", "159 MPH"},
        {0x0E, 0x00, 0, "Engine Timing Advance", "-64 deg"},
        {0x0E, 0x7F, 0, "Engine Timing Advance", "-1 deg"},
        {0x0E, 0x80, 0, "Engine Timing Advance", "0 deg"},
        {0x0E, 0xFF, 0, "Engine Timing Advance", "63 deg"},
        {0x0F, 0x00, 0, "Intake Air Temperature", "-40 deg F"},
        {0x0F, 0xFF, 0, "Intake Air Temperature", "419 deg F"},
        {0x10, 0x00, 0x00, "MAS Air Flow", "0 lbs/hr"},
        {0x10, 0x7F, 0xFF, "MAS Air Flow", "2601 lbs/hr"},
        {0x10, 0x80, 0x00, "MAS Air Flow", "2601 lbs/hr"},
        {0x10, 0xFF, 0xFF, "MAS Air Flow", "5203 lbs/hr"},
        {0x11, 0x00, 0, "Absolute Throttle Position", "0%"},
        {0x11, 0x7F, 0, "Absolute Throttle Position", "49%"},
        {0x11, 0x80, 0, "Absolute Throttle Position", "50%"},
        {0x11, 0xFF, 0, "Absolute Throttle Position", "100%"},
        {0x03, 0x00, 0, "Fuel System Status", "Unknown"},
        {0x03, 0x7F, 0, "Fuel System Status", "Open Loop (Normal)"},
        {0x03, 0x80, 0, "Fuel System Status", "Unknown"},
        {0x03, 0x02, 0, "Fuel System Status", "Closed Loop (Normal)"},
        {0x03, 0x04, 0, "Fuel System Status", "Open Loop (Accel/Decel)"},
        {0x03, 0x18, 0, "Fuel System Status", "Open Loop (System Fault)"},
        {0x03, 0x10, 0, "Fuel System Status", "Closed Loop (System Fault)"},
        {0x12, 0x00, 0, "Secondary Air Status", "Unknown"},
        {0x12, 0x01, 0, "Secondary Air Status", "Upstream of 1st Cat"},
        {0x12, 0x06, 0, "Secondary Air Status", "Downstream of 1st Cat"},
        {0x12, 0x04, 0, "Secondary Air Status", "Atmosphere (Off)"},
        {0x12, 0xF8, 0, "Secondary Air Status", "Unknown"},
        {0x13, 0x00, 0, "Oxygen Sensor Locations", "None"},
        {0x13, 0x11, 0, "Oxygen Sensor Locations", "Bank 1 Sensor 1, Bank 2 Sensor 1"},
        {0x13, 0x80, 0, "Oxygen Sensor Locations", "Bank 2 Sensor 4"},
        {0x1C, 0x00, 0, "Design OBD Requirements", "Unknown (Type 0)"},
        {0x1C, 0x01, 0, "Design OBD Requirements", "OBD-II (California ARB)"},
        {0x1C, 0x05, 0, "Design OBD Requirements", "None"},
        {0x1C, 0x0D, 0, "Design OBD Requirements", "JOBD, EOBD and OBD-II"},
        {0x1C, 0x0E, 0, "Design OBD Requirements", "Unknown (Type 14)"},
        {0x1C, 0xFF, 0, "Design OBD Requirements", "Unknown (Type 255)"},
        {0x1D, 0x12, 0, "Alternate O2 Sensor Locations", "Not Implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsOf(c.pid, c.a, c.b), (RowList{{c.name, c.value}}))
            << "PID " << int{c.pid} << " A " << int{c.a} << " B " << int{c.b};
}

TEST_F(ObdParameters, SupportedPidLists)
{
    EXPECT_EQ(CObd::GetSupportedList(0xBE, 0x1F, 0xB8, 0x10), "1,3,4,5,6,7,12,13,14,15,16,17,19,20,21,28");
    EXPECT_EQ(CObd::GetSupportedList(0, 0, 0, 0), "");
    EXPECT_EQ(CObd::GetSupportedList(0x80, 0, 0, 0x01), "1,32");
    EXPECT_EQ(CObd::GetSupportedList(0x7F, 0, 0, 0), "2,3,4,5,6,7,8");

    Answer(1, 0x00, {0xBE, 0x1F, 0xB8, 0x10});
    Answer(2, 0x00, {0x00, 0x00, 0x00, 0x01});
    Answer(9, 0x00, {0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(Rows(Advanced), (RowList{{"Mode 1 PIDs Supported", "1,3,4,5,6,7,12,13,14,15,16,17,19,20,21,28"},
                                       {"Mode 2 PIDs Supported", "32"},
                                       {"Mode 9 PIDs Supported", ""}}));
}

TEST_F(ObdParameters, J1290SupportedInLowerCaseHex)
{
    Answer(1, 0x20, {0x00, 0x7F, 0x80, 0xFF});
    EXPECT_EQ(Rows(Advanced), (RowList{{"J1290 PIDs Supported", "0x00 0x7f 0x80 0xff"}}));
}

TEST_F(ObdParameters, StatusCountAndLamp)
{
    Answer(1, 0x01, {0x83, 0, 0, 0});
    EXPECT_EQ(Rows(Advanced), (RowList{{"Number of Trouble Codes", "3"}, {"MIL Light", "On"}}));
    Answer(1, 0x01, {0x00, 0, 0, 0});
    EXPECT_EQ(Rows(Advanced), (RowList{{"Number of Trouble Codes", "None"}, {"MIL Light", "Off"}}));
    Answer(1, 0x01, {0x7F, 0, 0, 0});
    EXPECT_EQ(Rows(Advanced), (RowList{{"Number of Trouble Codes", "127"}, {"MIL Light", "Off"}}));
    // Listed under Advanced and Tests only, so Basic alone shows nothing of it.
    EXPECT_EQ(Rows(Basic), kNoData);
}

TEST_F(ObdParameters, ReadinessTests)
{
    // B: misfire and fuel system supported, misfire incomplete; C: catalyst and EGR supported;
    // D: EGR incomplete, and an incomplete bit without its supported bit changes nothing.
    Answer(1, 0x01, {0x81, 0x13, 0x81, 0x82});
    const RowList expected = {
        {"Continuous Test - Misfire", "Supported/Incomplete"},
        {"Continuous Test - Fuel System", "Supported/Complete"},
        {"Continuous Test - Components", "Unsupported"},
        {"Non-Continuous Test - Catalyst", "Supported/Complete"},
        {"Non-Continuous Test - Heated Catalyst", "Unsupported"},
        {"Non-Continuous Test - Evaporative System", "Unsupported"},
        {"Non-Continuous Test - Secondary Air System", "Unsupported"},
        {"Non-Continuous Test - A/C Refrigerant", "Unsupported"},
        {"Non-Continuous Test - Oxygen Sensor", "Unsupported"},
        {"Non-Continuous Test - Oxygen Sensor Heater", "Unsupported"},
        {"Non-Continuous Test - EGR System", "Supported/Incomplete"},
    };
    EXPECT_EQ(Rows(Tests), expected);

    RowList both = {{"Number of Trouble Codes", "1"}, {"MIL Light", "On"}};
    both.insert(both.end(), expected.begin(), expected.end());
    EXPECT_EQ(Rows(Advanced | Tests), both);
    // Basic asks for the count rows too once the record is listed through Tests.
    EXPECT_EQ(Rows(Basic | Tests), both);
}

TEST_F(ObdParameters, OxygenSensorVoltagesFollowTheLocationMask)
{
    for (std::uint8_t pid = 0x14; pid <= 0x1B; ++pid)
        Answer(1, pid, {static_cast<std::uint8_t>(pid == 0x14 ? 0x80 : 0xFF), 0xFF, 0, 0});
    // No locations answered: no voltage row, whatever the records hold.
    EXPECT_EQ(Rows(Basic), kNoData);

    Answer(1, 0x13, {0x11, 0, 0, 0});
    EXPECT_EQ(Rows(Basic), (RowList{{"Oxygen Sensor Voltage Bank 1 Sensor 1", "0.6 volts"},
                                    {"Oxygen Sensor Voltage Bank 2 Sensor 1", "1.3 volts"}}));
    EXPECT_EQ(RowsOf(0x14, 0x00), kNoData);  // the mask record is reset with the table
}

// The voltage is a float before it is printed: where the float lies on the other side of a
// rounding edge than the exact quotient, the text follows the float.
TEST_F(ObdParameters, VoltageIsRoundedFromItsFloat)
{
    const std::pair<std::uint8_t, const char*> cases[] = {
        {30, "0.2 volts"}, {90, "0.4 volts"}, {130, "0.6 volts"}, {170, "0.9 volts"}, {210, "1.0 volts"},
        {10, "0.1 volts"}, {255, "1.3 volts"}, {100, "0.5 volts"},
    };
    Answer(1, 0x13, {0x01, 0, 0, 0});
    for (const auto& [a, text] : cases) {
        Answer(1, 0x14, {a, 0, 0, 0});
        EXPECT_EQ(Rows(Basic), (RowList{{"Oxygen Sensor Voltage Bank 1 Sensor 1", text}})) << "A = " << int{a};
    }
}

TEST_F(ObdParameters, VoltageTextIgnoresTheDesktopLocale)
{
    Answer(1, 0x13, {0x01, 0, 0, 0});
    Answer(1, 0x14, {0x00, 0, 0, 0});
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the row must read the same either way
    const RowList rows = Rows(Basic);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(rows, (RowList{{"Oxygen Sensor Voltage Bank 1 Sensor 1", "0.0 volts"}}));
}

TEST_F(ObdParameters, CategoriesSelectRecords)
{
    Answer(1, 0x0C, {0x1A, 0xF8, 0, 0});     // Basic
    Answer(1, 0x1C, {0x01, 0, 0, 0});        // Advanced
    Answer(2, 0x02, {0x01, 0x71, 0, 0});     // Advanced and freeze frame
    Answer(2, 0x0C, {0x0F, 0xA0, 0, 0});     // freeze frame, same formula as mode 1
    Answer(1, 0x1E, {0xFF, 0, 0, 0});        // Advanced, but no row
    Answer(1, 0x1F, {0xFF, 0, 0, 0});        // no category

    EXPECT_EQ(Rows(Basic), (RowList{{"Engine Speed", "1726 RPM"}}));
    // Rows come in table order, whatever the mode.
    EXPECT_EQ(Rows(Advanced), (RowList{{"Freeze Frame Trouble Code", "P0171"},
                                       {"Design OBD Requirements", "OBD-II (California ARB)"}}));
    EXPECT_EQ(Rows(FreezeFrame), (RowList{{"Freeze Frame Trouble Code", "P0171"}, {"Engine Speed", "1000 RPM"}}));
    EXPECT_EQ(Rows(Basic | FreezeFrame), (RowList{{"Freeze Frame Trouble Code", "P0171"},
                                                  {"Engine Speed", "1726 RPM"},
                                                  {"Engine Speed", "1000 RPM"}}));
    EXPECT_EQ(Rows(Tests), kNoData);
    EXPECT_EQ(Rows(0), kNoData);
}

TEST_F(ObdParameters, FreezeFrameCodeNone)
{
    Answer(2, 0x02, {0, 0, 0, 0});
    EXPECT_EQ(Rows(FreezeFrame), (RowList{{"Freeze Frame Trouble Code", "None"}}));
}

TEST_F(ObdParameters, InvalidRecordsShowNothing)
{
    Answer(1, 0x0C, {0x1A, 0xF8, 0, 0});
    Record(1, 0x0C).valid = false;
    EXPECT_EQ(Rows(Basic | Advanced | Tests | FreezeFrame), kNoData);
}
