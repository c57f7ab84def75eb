#include "capture/CsvWriter.h"

#include "platform/files/SafeFileWriter.h"
#include "capture/ChunksInOrder.h"
#include "capture/SettingsProvider.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <thread>

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
// A sample line is 21 quoted numbers of at most about 50 characters each.
constexpr std::size_t kMaxSampleLine = 2048;
// Rows are formatted on worker threads in chunks of this many (about half a megabyte of text).
constexpr std::size_t kRowsPerChunk = 4096;
constexpr std::size_t kTypicalSampleLine = 160;

unsigned DefaultFormattingWorkers()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? std::min(cores - 1, 4u) : 0u;
}

const char* const kLoadNames[] = {"Idle", "Low", "Medium", "High", "WOT"};
constexpr unsigned kLoadCount = 5;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of value at p, two at a time; returns the end.
inline char* PutUnsigned(char* p, unsigned long long value)
{
    char digits[24];
    char* q = digits + sizeof digits;
    while (value >= 100) {
        q -= 2;
        std::memcpy(q, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        q -= 2;
        std::memcpy(q, kDigitPairs + 2 * value, 2);
    } else {
        *--q = static_cast<char>('0' + value);
    }
    while (q < digits + sizeof digits)
        *p++ = *q++;
    return p;
}

// "%u" and "%i" at p; returns the end.
inline char* PutInteger(char* p, long long value)
{
    if (value < 0) {
        *p++ = '-';
        return PutUnsigned(p, 0ull - static_cast<unsigned long long>(value));
    }
    return PutUnsigned(p, static_cast<unsigned long long>(value));
}

// printf's "%.<decimals>f" in the C locale at p (which has room for 400 characters): the exact
// binary value rounded to the nearest, ties to even. For most values the scaled value is not
// near a tie, and then it rounds the same way as the exact one; the rest, and values too large
// for the fast path, go through std::to_chars, which rounds exactly. Returns the end.
inline char* PutFixed(char* p, double value, int decimals)
{
    static constexpr double kScale[] = {1.0, 10.0, 100.0};
    // Below 1e8 the scaled value is within 1e-8 of the exact one, far inside the margin to a tie.
    const double scaled = std::fabs(value) * kScale[decimals >= 0 && decimals <= 2 ? decimals : 0];
    if (std::isfinite(value) && scaled < 1e8 && decimals >= 0 && decimals <= 2) {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-6) {
            const auto units = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
            // printf keeps the sign of a negative value that rounds to zero ("-0.00").
            if (std::signbit(value))
                *p++ = '-';
            switch (decimals) {
            case 0:
                return PutUnsigned(p, units);
            case 1:
                p = PutUnsigned(p, units / 10);
                *p++ = '.';
                *p++ = static_cast<char>('0' + units % 10);
                return p;
            default:
                p = PutUnsigned(p, units / 100);
                *p++ = '.';
                std::memcpy(p, kDigitPairs + 2 * (units % 100), 2);
                return p + 2;
            }
        }
    }
    return std::to_chars(p, p + 400, value, std::chars_format::fixed, decimals).ptr;
}

// printf's "%.2f" of index / 25.0: the double nearest to a whole number of hundredths is far
// from a tie, so it prints as those hundredths, 4 x index.
inline char* PutRowTime(char* p, std::size_t index)
{
    if (index > (std::size_t{1} << 40))
        return PutFixed(p, static_cast<double>(index) / 25.0, 2);
    const std::size_t hundredths = 4 * index;
    p = PutUnsigned(p, hundredths / 100);
    *p++ = '.';
    std::memcpy(p, kDigitPairs + 2 * (hundredths % 100), 2);
    return p + 2;
}

// "%4.2f": at least four characters, padded with blanks on the left.
inline char* PutSpare(char* p, double value)
{
    char* end = PutFixed(p, value, 2);
    const auto length = static_cast<std::size_t>(end - p);
    if (length >= 4)
        return end;
    const std::size_t pad = 4 - length;
    std::memmove(p + pad, p, length);
    std::memset(p, ' ', pad);
    return p + 4;
}

} // namespace

CCsvWriter::CSpareTexts::CSpareTexts(int spare) : m_nSpare(spare) {}

char* CCsvWriter::CSpareTexts::Put(char* p, std::uint16_t raw, const CDataPoint& point)
{
    // A spare's value depends only on its raw count and the spare function, fixed for one
    // export: each count is converted and formatted once.
    if (raw >= kCachedCounts)
        return PutSpare(p, Value(point));
    if (m_aTexts.empty())
        m_aTexts.resize(kCachedCounts);
    SText& text = m_aTexts[raw];
    if (text.length == 0) {
        char* end = PutSpare(p, Value(point));
        const auto length = static_cast<std::size_t>(end - p);
        if (length <= sizeof text.chars) {
            std::memcpy(text.chars, p, length);
            text.length = static_cast<std::uint8_t>(length);
        }
        return end;
    }
    std::memcpy(p, text.chars, sizeof text.chars);
    return p + text.length;
}

double CCsvWriter::CSpareTexts::Value(const CDataPoint& point) const
{
    switch (m_nSpare) {
    case 0: return point.GetSpare0Value();
    case 1: return point.GetSpare1Value();
    default: return point.GetSpare2Value();
    }
}

namespace {
const char* const kDataHeader[] = {
    "Time", "RPM", "Load", "Boost", "Fuel Adjustment", "Timing Adjustment", "Injector Pulse Width",
    "Injector Duty Cycle", "Throttle Position", "MAS Frequency In", "MAS Frequency Out", "Timing", "O2 Front",
    "O2 Rear", "Knock", "Air Temperature", "Coolant Temperature", "Vehicle Speed", "Spare 0", nullptr, nullptr};
const char* const kDataUnits[] = {
    "secs", "", "", "PSI", "%", "degrees", "ms", "", "volts", "Hz", "Hz", "degrees", "volts", "volts", "volts",
    "degrees F", "degrees F", "MPH", "volts", nullptr, nullptr};
constexpr std::size_t kDataColumns = sizeof kDataHeader / sizeof kDataHeader[0];
} // namespace

CCsvWriter::CCsvWriter(Sink sink)
    : m_sink(std::move(sink)), m_nWorkers(DefaultFormattingWorkers()), m_aBuffer(kBlockSize + kMaxSampleLine)
{
}

CCsvWriter::CCsvWriter(std::ostream& out)
    : CCsvWriter([&out](const char* data, std::size_t size) {
          out.write(data, static_cast<std::streamsize>(size));
          return static_cast<bool>(out);
      })
{
}

std::string CCsvWriter::LoadText(unsigned load)
{
    if (load < kLoadCount)
        return kLoadNames[load];
    return std::to_string(load);
}

char* CCsvWriter::Room(std::size_t size)
{
    if (m_nUsed + size > m_aBuffer.size()) {
        Flush();
        if (size > m_aBuffer.size())
            m_aBuffer.resize(size);
    }
    return m_aBuffer.data() + m_nUsed;
}

void CCsvWriter::Put(const char* data, std::size_t size)
{
    std::memcpy(Room(size), data, size);
    m_nUsed += size;
}

void CCsvWriter::Field(std::string_view text)
{
    // Every character may be a quotation mark to double.
    char* const start = Room(2 * text.size() + 2);
    char* p = start;
    *p++ = '"';
    for (char c : text) {
        if (c == '"')
            *p++ = '"';
        *p++ = c;
    }
    *p++ = '"';
    m_nUsed += static_cast<std::size_t>(p - start);
}

void CCsvWriter::Line(std::string_view a)
{
    Field(a);
    Put("\r\n");
}

void CCsvWriter::Line(std::string_view a, std::string_view b)
{
    Field(a);
    Put(",");
    Field(b);
    Put("\r\n");
}

void CCsvWriter::TitledLine(const char* const* texts, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        Field(texts[i]);
        Put(",");
    }
    Put("\r\n");
}

bool CCsvWriter::Flush()
{
    if (m_nUsed > 0 && !m_bFailed)
        m_bFailed = !m_sink(m_aBuffer.data(), m_nUsed);
    m_nUsed = 0;
    return !m_bFailed;
}

bool CCsvWriter::WriteNotes(const CNotesArray& notes)
{
    Line("Notes");
    EmptyLine();
    Line("Name", "Value");
    for (int i = 0; i < notes.GetSize(); ++i) {
        Line(notes.GetName(i), notes.GetValue(i));
    }
    EmptyLine();
    return Flush();
}

void CCsvWriter::WriteMap(const char* title, const std::array<std::int16_t, CMainUnit::kMapWords>& map,
                          const CMainUnit& geometry)
{
    Line(title);
    EmptyLine();
    Put("\"RPM\",\"Low Load\",\"Medium Load\",\"High Load\",\"WOT\"\r\n");
    char number[32];
    Line("Idle", std::string_view(number, static_cast<std::size_t>(PutInteger(number, map[0]) - number)));
    // Rows of four cells; only whole rows inside the map's words are written.
    const std::size_t size = std::min<std::size_t>(geometry.m_nFuelMapSize, CMainUnit::kMapWords);
    for (std::size_t i = 1; i < size && i + 3 < CMainUnit::kMapWords; i += 4) {
        const long long rpm = 1000 + static_cast<long long>((i - 1) / 4) * geometry.m_nRpmStep;
        char* const start = Room(5 * 32);
        char* p = start;
        *p++ = '"';
        p = PutInteger(p, rpm);
        *p++ = '"';
        for (std::size_t c = 0; c < 4; ++c) {
            *p++ = ',';
            *p++ = '"';
            p = PutInteger(p, map[i + c]);
            *p++ = '"';
        }
        *p++ = '\r';
        *p++ = '\n';
        m_nUsed += static_cast<std::size_t>(p - start);
    }
    EmptyLine();
}

bool CCsvWriter::WriteMaps(const CMainUnit& mainUnit)
{
    WriteMap("Fuel Maps", mainUnit.m_wFuelMap, mainUnit);
    WriteMap("Timing Maps", mainUnit.m_wTimingMap, mainUnit);
    return Flush();
}

char* CCsvWriter::CSampleRows::Put(char* p, std::size_t index, const CDataPoint& point)
{
    const auto fixed = [&p](double value, int decimals) {
        *p++ = ',';
        *p++ = '"';
        p = PutFixed(p, value, decimals);
        *p++ = '"';
    };
    const auto integer = [&p](long long value) {
        *p++ = ',';
        *p++ = '"';
        p = PutInteger(p, value);
        *p++ = '"';
    };
    *p++ = '"';
    p = PutRowTime(p, index);  // the row's time, not the stored one
    *p++ = '"';
    integer(point.m_wRpm);
    *p++ = ',';
    *p++ = '"';
    if (point.m_wLoad < kLoadCount) {
        for (const char* name = kLoadNames[point.m_wLoad]; *name; ++name)
            *p++ = *name;
    } else {
        p = PutInteger(p, point.m_wLoad);
    }
    *p++ = '"';
    fixed(point.m_fBoost, 1);
    integer(point.m_nFuelAdjust);
    integer(point.m_nTimingAdjust);
    fixed(point.m_fInjPulseWidth, 1);
    integer(point.m_wInjDutyCycle);
    fixed(point.m_fTps, 2);
    integer(point.m_wMasFreqIn);
    integer(point.m_wMasFreqOut);
    integer(point.m_nTiming);
    fixed(point.m_fO2Front, 2);
    fixed(point.m_fO2Rear, 2);
    fixed(point.m_fKnock, 2);
    integer(point.m_nAirTemp);
    integer(point.m_nCoolantTemp);
    integer(point.m_wSpeed);
    const std::uint16_t raw[] = {point.m_wSpare0, point.m_wSpare1, point.m_wSpare2};
    for (std::size_t spare = 0; spare < 3; ++spare) {
        *p++ = ',';
        *p++ = '"';
        p = m_spareTexts[spare].Put(p, raw[spare], point);
        *p++ = '"';
    }
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

void CCsvWriter::CSampleRows::Clear()
{
    for (CSpareTexts& texts : m_spareTexts)
        texts.Clear();
}

void CCsvWriter::Sample(std::size_t index, const CDataPoint& point)
{
    char* const start = Room(kMaxSampleLine);
    m_nUsed += static_cast<std::size_t>(m_rows.Put(start, index, point) - start);
}

bool CCsvWriter::SamplesInParallel(const std::vector<CDataPoint>& samples)
{
    if (!Flush())
        return false;
    const std::size_t chunks = (samples.size() + kRowsPerChunk - 1) / kRowsPerChunk;
    std::vector<CSampleRows> rows(m_nWorkers);
    const auto make = [&](unsigned worker, std::size_t chunk, std::vector<char>& out) {
        const std::size_t from = chunk * kRowsPerChunk;
        const std::size_t to = std::min(samples.size(), from + kRowsPerChunk);
        out.reserve(kRowsPerChunk * kTypicalSampleLine);
        char line[kMaxSampleLine];
        for (std::size_t i = from; i < to; ++i)
            out.insert(out.end(), line, rows[worker].Put(line, i, samples[i]));
    };
    const auto take = [this](const std::vector<char>& out) {
        if (!m_bFailed)
            m_bFailed = !m_sink(out.data(), out.size());
        return !m_bFailed;
    };
    return MakeChunksInOrder(chunks, m_nWorkers, make, take);
}

bool CCsvWriter::WriteData(const std::vector<CDataPoint>& samples)
{
    const ISettingsProvider& settings = GetSettingsProvider();
    const std::string spare1Name = GetSpare1Name(settings.GetSpare1Function());
    const std::string spare2Name = GetSpare2Name(settings.GetSpare2Function());
    const std::string spare1Units = GetSpare1Units(settings.GetSpare1Function());
    const std::string spare2Units = GetSpare2Units(settings.GetSpare2Function());
    const char* header[kDataColumns];
    const char* units[kDataColumns];
    std::copy(std::begin(kDataHeader), std::end(kDataHeader), header);
    std::copy(std::begin(kDataUnits), std::end(kDataUnits), units);
    header[kDataColumns - 2] = spare1Name.c_str();
    header[kDataColumns - 1] = spare2Name.c_str();
    units[kDataColumns - 2] = spare1Units.c_str();
    units[kDataColumns - 1] = spare2Units.c_str();

    m_rows.Clear(); // the spare functions may have changed since the last export
    Line("Captured Data");
    EmptyLine();
    TitledLine(header, kDataColumns);
    TitledLine(units, kDataColumns);
    if (m_nWorkers > 0 && samples.size() >= 2 * kRowsPerChunk) {
        if (!SamplesInParallel(samples))
            return false;
    } else {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            Sample(i, samples[i]);
            if (m_bFailed)
                return false;
        }
    }
    EmptyLine();
    return Flush();
}

bool CCsvWriter::WriteCapture(const CNotesArray& notes, const CMainUnit& mainUnit, const std::vector<CDataPoint>& samples)
{
    return WriteNotes(notes) && WriteMaps(mainUnit) && WriteData(samples);
}

bool ExportCsvFile(const std::string& path, const CNotesArray& notes, const CMainUnit& mainUnit,
                   const std::vector<CDataPoint>& samples, std::string& error)
{
    CSafeFileWriter file;
    if (!file.Open(path)) {
        error = file.Error();
        return false;
    }
    CCsvWriter writer([&file](const char* data, std::size_t size) { return file.Write(data, size); });
    if (!writer.WriteCapture(notes, mainUnit, samples) || !file.Commit()) {
        error = file.Error().empty() ? "write failed" : file.Error();
        file.Abandon();
        return false;
    }
    return true;
}
