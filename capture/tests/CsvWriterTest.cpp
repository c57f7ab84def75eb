#include "capture/CsvWriter.h"

#include "capture/TestSettingsProvider.h"
#include "testing/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

namespace {
std::string Csv(const std::function<bool(CCsvWriter&)>& write, bool* ok = nullptr)
{
    std::ostringstream out;
    CCsvWriter writer(out);
    const bool result = write(writer);
    if (ok)
        *ok = result;
    return out.str();
}

// Two samples that exercise every column's format, with the spare raws 0 and 512.
std::vector<CDataPoint> TwoSamples()
{
    CDataPoint a;
    a.m_fTime = 99.0f;  // the stored time plays no part: the row number gives the time
    a.m_wRpm = 3450;
    a.m_wLoad = 4;
    a.m_fBoost = 12.34f;
    a.m_nFuelAdjust = -5;
    a.m_nTimingAdjust = 3;
    a.m_fInjPulseWidth = 4.25f;
    a.m_wInjDutyCycle = 85;
    a.m_fTps = 4.5f;
    a.m_wMasFreqIn = 1200;
    a.m_wMasFreqOut = 1150;
    a.m_nTiming = -2;
    a.m_fO2Front = 0.875f;
    a.m_fO2Rear = 0.45f;
    a.m_fKnock = 1.005f;
    a.m_nAirTemp = 85;
    a.m_nCoolantTemp = -4;
    a.m_wSpeed = 62;
    CDataPoint b;
    b.m_wLoad = 7;
    b.m_wSpare0 = 512;
    b.m_wSpare1 = 512;
    b.m_wSpare2 = 512;
    return {a, b};
}

// Accepts `room` bytes, then fails every write.
class CFullBuf : public std::streambuf {
public:
    explicit CFullBuf(std::size_t room) : m_nRoom(room) {}
    std::size_t m_nTaken = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        const auto take = std::min<std::streamsize>(n, static_cast<std::streamsize>(m_nRoom - m_nTaken));
        m_nTaken += static_cast<std::size_t>(take);
        return take;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()) || m_nTaken >= m_nRoom)
            return traits_type::eof();
        ++m_nTaken;
        return c;
    }

private:
    std::size_t m_nRoom;
};

const char kDataGoldenVoltage[] =
    "\"Captured Data\"\r\n"
    "\"\"\r\n"
    "\"Time\",\"RPM\",\"Load\",\"Boost\",\"Fuel Adjustment\",\"Timing Adjustment\",\"Injector Pulse Width\","
    "\"Injector Duty Cycle\",\"Throttle Position\",\"MAS Frequency In\",\"MAS Frequency Out\",\"Timing\","
    "\"O2 Front\",\"O2 Rear\",\"Knock\",\"Air Temperature\",\"Coolant Temperature\",\"Vehicle Speed\","
    "\"Spare 0\",\"Spare 1\",\"Spare 2\",\r\n"
    "\"secs\",\"\",\"\",\"PSI\",\"%\",\"degrees\",\"ms\",\"\",\"volts\",\"Hz\",\"Hz\",\"degrees\",\"volts\","
    "\"volts\",\"volts\",\"degrees F\",\"degrees F\",\"MPH\",\"volts\",\"volts\",\"volts\",\r\n"
    "\"0.00\",\"3450\",\"WOT\",\"12.3\",\"-5\",\"3\",\"4.2\",\"85\",\"4.50\",\"1200\",\"1150\",\"-2\","
    "\"0.88\",\"0.45\",\"1.00\",\"85\",\"-4\",\"62\",\"0.00\",\"0.00\",\"0.00\"\r\n"
    "\"0.04\",\"0\",\"7\",\"0.0\",\"0\",\"0\",\"0.0\",\"0\",\"0.00\",\"0\",\"0\",\"0\","
    "\"0.00\",\"0.00\",\"0.00\",\"0\",\"0\",\"0\",\"2.50\",\"2.50\",\"2.50\"\r\n"
    "\"\"\r\n";
} // namespace

TEST(CsvWriter, CapturedDataGolden)
{
    CTestSettingsProvider settings;
    CScopedSettingsProvider installed(settings);
    EXPECT_EQ(Csv([](CCsvWriter& w) { return w.WriteData(TwoSamples()); }), kDataGoldenVoltage);
}

TEST(CsvWriter, CapturedDataIgnoresACommaDecimalLocale)
{
    CCommaDecimalLocale comma;
    if (!comma.Available())
        GTEST_SKIP() << "no comma-decimal locale could be made on this machine";
    CTestSettingsProvider settings;
    CScopedSettingsProvider installed(settings);
    EXPECT_EQ(Csv([](CCsvWriter& w) { return w.WriteData(TwoSamples()); }), kDataGoldenVoltage);
}

TEST(CsvWriter, SpareFunctionsNameTheColumnsAndConvertTheValues)
{
    CTestSettingsProvider settings;
    settings.m_nSpare1Function = kSpare1EgtAdapter;
    settings.m_nSpare2Function = kSpare2Plx;
    CScopedSettingsProvider installed(settings);
    const std::string csv = Csv([](CCsvWriter& w) { return w.WriteData(TwoSamples()); });
    EXPECT_NE(csv.find("\"Spare 0\",\"Exhaust Gas Temperature\",\"Air/Fuel Ratio\",\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\"MPH\",\"volts\",\"deg F\",\":1\",\r\n"), std::string::npos);
    // Raw 0: 32 degrees F and 10.0:1; raw 512 (2.5 V): 923 degrees F and 15.0:1, always two decimals.
    EXPECT_NE(csv.find(",\"0.00\",\"32.00\",\"10.00\"\r\n"), std::string::npos);
    EXPECT_NE(csv.find(",\"2.50\",\"923.00\",\"15.00\"\r\n"), std::string::npos);
}

TEST(CsvWriter, TimeComesFromTheRowNumber)
{
    std::vector<CDataPoint> samples(26);
    samples[25].m_fTime = 3.3f;
    const std::string csv = Csv([&](CCsvWriter& w) { return w.WriteData(samples); });
    EXPECT_NE(csv.find("\r\n\"1.00\",\"0\""), std::string::npos);
    EXPECT_NE(csv.find("\r\n\"0.96\",\"0\""), std::string::npos);
}

TEST(CsvWriter, AnEmptyCaptureWritesTheSectionFrame)
{
    const std::string csv = Csv([](CCsvWriter& w) { return w.WriteData({}); });
    EXPECT_EQ(csv.rfind("\"Captured Data\"\r\n\"\"\r\n\"Time\",", 0), 0u);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
    EXPECT_EQ(csv.substr(csv.size() - 14), "\"volts\",\r\n\"\"\r\n");
}

TEST(CsvWriter, NotesGoldenWithAQuoteInside)
{
    CNotesArray notes;
    notes.Add("Track", "Dry");
    notes.Add("Comment", "the \"big\" one, again");
    notes.m_aNames.push_back("Only a name");  // a pair past the end of the values
    EXPECT_EQ(Csv([&](CCsvWriter& w) { return w.WriteNotes(notes); }),
              "\"Notes\"\r\n"
              "\"\"\r\n"
              "\"Name\",\"Value\"\r\n"
              "\"Track\",\"Dry\"\r\n"
              "\"Comment\",\"the \"\"big\"\" one, again\"\r\n"
              "\"Only a name\",\"\"\r\n"
              "\"\"\r\n");
}

TEST(CsvWriter, CoarseMapsGolden)
{
    CMainUnit unit;
    unit.SetRpmStep(1000);
    for (int i = 0; i < 33; ++i) {
        unit.m_wFuelMap[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
        unit.m_wTimingMap[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(-i);
    }
    unit.m_wFuelMap[0] = static_cast<std::int16_t>(0xFFFB);
    const std::string csv = Csv([&](CCsvWriter& w) { return w.WriteMaps(unit); });
    std::string expected = "\"Fuel Maps\"\r\n\"\"\r\n\"RPM\",\"Low Load\",\"Medium Load\",\"High Load\",\"WOT\"\r\n"
                           "\"Idle\",\"-5\"\r\n";
    for (int r = 0; r < 8; ++r) {
        char line[96];
        std::snprintf(line, sizeof line, "\"%i\",\"%i\",\"%i\",\"%i\",\"%i\"\r\n", 1000 + 1000 * r, 1 + 4 * r,
                      2 + 4 * r, 3 + 4 * r, 4 + 4 * r);
        expected += line;
    }
    expected += "\"\"\r\n\"Timing Maps\"\r\n\"\"\r\n\"RPM\",\"Low Load\",\"Medium Load\",\"High Load\",\"WOT\"\r\n"
                "\"Idle\",\"0\"\r\n";
    for (int r = 0; r < 8; ++r) {
        char line[96];
        std::snprintf(line, sizeof line, "\"%i\",\"%i\",\"%i\",\"%i\",\"%i\"\r\n", 1000 + 1000 * r, -(1 + 4 * r),
                      -(2 + 4 * r), -(3 + 4 * r), -(4 + 4 * r));
        expected += line;
    }
    expected += "\"\"\r\n";
    EXPECT_EQ(csv, expected);
}

TEST(CsvWriter, FineMapsHave29RowsEvery250Rpm)
{
    CMainUnit unit;
    unit.m_wTimingMap[116] = 17;
    const std::string csv = Csv([&](CCsvWriter& w) { return w.WriteMaps(unit); });
    EXPECT_NE(csv.find("\"1250\",\"0\""), std::string::npos);
    EXPECT_NE(csv.find("\"8000\",\"0\",\"0\",\"0\",\"17\"\r\n\"\"\r\n"), std::string::npos);
    EXPECT_EQ(csv.find("\"8250\""), std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2 * 34);
}

TEST(CsvWriter, AFailingStreamFailsTheSectionAndStopsTheExport)
{
    CNotesArray notes;
    notes.Add("Track", "Dry");
    std::vector<CDataPoint> samples(20000);
    for (std::size_t room : {std::size_t{0}, std::size_t{10}, std::size_t{2000}, std::size_t{200000}}) {
        CFullBuf full(room);
        std::ostream out(&full);
        CCsvWriter writer(out);
        EXPECT_FALSE(writer.WriteCapture(notes, CMainUnit(), samples)) << room;
        EXPECT_TRUE(writer.Failed());
        EXPECT_LE(full.m_nTaken, room);
    }
    // A stream already failed fails the first section.
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    CCsvWriter writer(broken);
    EXPECT_FALSE(writer.WriteNotes(notes));
    EXPECT_FALSE(writer.WriteMaps(CMainUnit()));
}

TEST(CsvWriter, LoadTexts)
{
    EXPECT_EQ(CCsvWriter::LoadText(0), "Idle");
    EXPECT_EQ(CCsvWriter::LoadText(2), "Medium");
    EXPECT_EQ(CCsvWriter::LoadText(4), "WOT");
    EXPECT_EQ(CCsvWriter::LoadText(5), "5");
}

TEST(CsvWriter, RoundingMatchesPrintf)
{
    // Values around ties and large values: the fast path and printf agree.
    CTestSettingsProvider settings;
    CScopedSettingsProvider installed(settings);
    const float values[] = {0.125f, 0.375f, 0.005f, 0.015f, 2.675f, -0.004f, 99.995f, 1e9f, -3.14159f, 0.045f};
    for (float v : values) {
        CDataPoint point;
        point.m_fTps = v;
        point.m_fBoost = v;
        const std::string csv = Csv([&](CCsvWriter& w) { return w.WriteData({point}); });
        char tps[64], boost[64];
        std::snprintf(tps, sizeof tps, "\"%.2f\"", static_cast<double>(v));
        std::snprintf(boost, sizeof boost, "\"%.1f\"", static_cast<double>(v));
        const std::size_t row = csv.find("\r\n\"0.00\",");
        ASSERT_NE(row, std::string::npos);
        const std::string line = csv.substr(row);
        EXPECT_NE(line.find(std::string(",") + boost + ","), std::string::npos) << v << " " << boost;
        EXPECT_NE(line.find(std::string(",") + tps + ","), std::string::npos) << v << " " << tps;
    }
}

TEST(CsvWriter, ExportToAFileReplacesItOnlyWhenComplete)
{
    const auto folder = std::filesystem::temp_directory_path() / ("korvane-csv-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "run.csv").string();
    CNotesArray notes;
    notes.Add("Track", "Dry");
    std::string error;
    ASSERT_TRUE(ExportCsvFile(path, notes, CMainUnit(), TwoSamples(), error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.rfind("\"Notes\"\r\n", 0), 0u);
    EXPECT_NE(written.find(kDataGoldenVoltage), std::string::npos);

    // A folder that does not exist: reported, nothing made.
    EXPECT_FALSE(ExportCsvFile((folder / "missing" / "x.csv").string(), notes, CMainUnit(), {}, error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}

TEST(CsvWriter, SpareColumnsAreThePrintfTextsOfTheirValuesForEveryCountAndFunction)
{
    std::vector<CDataPoint> samples;
    for (unsigned raw : {0u, 1u, 511u, 512u, 1023u, 1024u, 4000u, 65535u, 512u, 0u}) {
        CDataPoint p;
        p.m_wSpare0 = p.m_wSpare1 = p.m_wSpare2 = static_cast<std::uint16_t>(raw);
        samples.push_back(p);
    }
    for (int raw = 0; raw < 1024; raw += 7) {
        CDataPoint p;
        p.m_wSpare0 = p.m_wSpare1 = p.m_wSpare2 = static_cast<std::uint16_t>(raw);
        samples.push_back(p);
    }
    CTestSettingsProvider settings;
    CScopedSettingsProvider installed(settings);
    const std::pair<int, int> functions[] = {{kSpare1Voltage, kSpare2Fjo}, {kSpare1EgtAdapter, kSpare2Lm1},
                                             {kSpare1Voltage, kSpare2AemGauge}};
    // One writer for every export: a changed function is not answered from the last export's texts.
    std::ostringstream out;
    CCsvWriter writer(out);
    for (const auto& [spare1, spare2] : functions) {
        settings.m_nSpare1Function = spare1;
        settings.m_nSpare2Function = spare2;
        out.str("");
        ASSERT_TRUE(writer.WriteData(samples));
        std::string expected;
        for (const CDataPoint& p : samples) {
            char texts[128];
            std::snprintf(texts, sizeof texts, ",\"%4.2f\",\"%4.2f\",\"%4.2f\"\r\n", p.GetSpare0Value(), p.GetSpare1Value(),
                          p.GetSpare2Value());
            expected += texts;
        }
        std::string written;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line, '\n');) {
            if (line.size() > 2 && line[1] >= '0' && line[1] <= '9') { // a sample row
                std::size_t at = line.size();
                for (int commas = 0; commas < 3; ++commas)
                    at = line.rfind(',', at - 1);
                written += line.substr(at) + "\n";
            }
        }
        EXPECT_EQ(written, expected) << spare1 << " " << spare2;
    }
}

namespace {
// Enough samples for several chunks of rows on worker threads and a partial one, varied in every
// column, the spares through their whole range and beyond.
std::vector<CDataPoint> LongVariedCapture()
{
    std::vector<CDataPoint> samples(3 * 4096 + 1234);
    unsigned seed = 99;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (CDataPoint& p : samples) {
        p.m_wRpm = static_cast<std::uint16_t>(next() >> 20);
        p.m_wLoad = static_cast<std::uint16_t>(next() >> 29);
        p.m_fBoost = static_cast<float>(static_cast<int>(next() >> 16) - 32768) / 997.0f;
        p.m_nFuelAdjust = static_cast<std::int16_t>(static_cast<int>(next() >> 25) - 64);
        p.m_fInjPulseWidth = static_cast<float>(next() >> 12) / 99991.0f;
        p.m_fTps = static_cast<float>(next() >> 8) / 3.3e6f;
        p.m_nTiming = static_cast<std::int16_t>(static_cast<int>(next() >> 26) - 20);
        p.m_fO2Front = static_cast<float>(next() >> 8) / 1.7e7f;
        p.m_fKnock = static_cast<float>(next() >> 8) / 4.1e6f;
        p.m_nAirTemp = static_cast<std::int32_t>(next() >> 24) - 40;
        p.m_wSpeed = static_cast<std::uint16_t>(next() >> 24);
        p.m_wSpare0 = static_cast<std::uint16_t>(next() >> 21);
        p.m_wSpare1 = static_cast<std::uint16_t>(next() >> 16);
        p.m_wSpare2 = static_cast<std::uint16_t>(next() >> 22);
    }
    return samples;
}
} // namespace

TEST(CsvWriter, RowsFormattedOnWorkerThreadsAreTheSameBytes)
{
    CTestSettingsProvider settings;
    settings.m_nSpare1Function = kSpare1EgtAdapter;
    settings.m_nSpare2Function = kSpare2Lm1;
    CScopedSettingsProvider installed(settings);
    CNotesArray notes;
    notes.Add("Track", "Dry");
    const std::vector<CDataPoint> samples = LongVariedCapture();
    const auto exported = [&](unsigned workers) {
        std::ostringstream out;
        CCsvWriter writer(out);
        writer.SetFormattingWorkers(workers);
        EXPECT_TRUE(writer.WriteCapture(notes, CMainUnit(), samples)) << workers;
        return out.str();
    };
    const std::string oneThread = exported(0);
    EXPECT_NE(oneThread.find("\r\n\"540.84\","), std::string::npos);  // the last row's time
    for (unsigned workers : {1u, 3u, 8u})
        EXPECT_TRUE(exported(workers) == oneThread) << workers << " workers";
}

TEST(CsvWriter, AFailingStreamStopsAnExportOnWorkerThreads)
{
    const std::vector<CDataPoint> samples = LongVariedCapture();
    for (std::size_t room : {std::size_t{3000}, std::size_t{700000}}) {
        CFullBuf full(room);
        std::ostream out(&full);
        CCsvWriter writer(out);
        writer.SetFormattingWorkers(3);
        EXPECT_FALSE(writer.WriteData(samples)) << room;
        EXPECT_TRUE(writer.Failed());
        EXPECT_LE(full.m_nTaken, room);
    }
}
