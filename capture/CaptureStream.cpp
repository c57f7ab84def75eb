#include "capture/CaptureStream.h"

#include "capture/LargePages.h"
#include "capture/LittleEndian.h"
#include "platform/files/SafeFileWriter.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

using namespace LittleEndian;

namespace {
// Sample record groups by the version that first carries them; a version-0 record is its version
// word alone. Versions above 3 carry what version 3 carries and keep their number.
constexpr std::size_t kSampleVersionWord = 4;
constexpr std::size_t kSampleGroup1 = 74; // ticks (u16) and 18 widened fields
constexpr std::size_t kSampleGroup2 = 16; // timing and the three spare inputs
constexpr std::size_t kSampleGroup3 = 12; // knock and the two extra analogue inputs

// Configuration versions that carry the firmware word; 0x01234567 is laid out like version 2.
constexpr std::uint32_t kMainUnitVersionLikeTwo = 0x01234567;

bool CarriesFirmwareWord(std::uint32_t version)
{
    return (version >= 2 && version <= 7) || version == kMainUnitVersionLikeTwo;
}

bool CarriesFrom(std::uint32_t version, std::uint32_t first)
{
    return version >= first && version <= 7;
}

// The map length a reader derives for a record: from the firmware word when the record carries
// one, else from the firmware word of the fresh record it reads into (0, so coarse maps). The
// writer uses the same rule, so every record, even one never filled, reads back as written.
int StoredMapWords(const CMainUnit& mainUnit)
{
    return CarriesFirmwareWord(mainUnit.m_nVersion) ? mainUnit.MapWordsForFirmware() : CMainUnit::kCoarseMapWords;
}

// Runs one part of a load and names that part in any failure.
template <typename Load>
void LoadPart(const std::string& part, Load load)
{
    try {
        load();
    } catch (const CArchiveException& e) {
        throw CArchiveException(part + ": " + e.what());
    }
}

void WriteWords(CArchive& ar, std::initializer_list<std::uint16_t> words)
{
    for (std::uint16_t word : words)
        ar.WriteU16(word);
}

void ReadWords(CArchive& ar, std::initializer_list<std::uint16_t*> words)
{
    for (std::uint16_t* word : words)
        *word = ar.ReadU16();
}
} // namespace

std::size_t SampleRecordSize(std::uint32_t version)
{
    std::size_t size = kSampleVersionWord;
    if (version >= 1)
        size += kSampleGroup1;
    if (version >= 2)
        size += kSampleGroup2;
    if (version >= 3)
        size += kSampleGroup3;
    return size;
}

std::size_t NotesRecordSize(const CNotesArray& notes)
{
    const auto textArraySize = [](const std::vector<std::string>& texts) {
        std::size_t size = texts.size() < 0xFFFF ? 2 : 6;
        for (const std::string& text : texts)
            size += text.size() + (text.size() < 0xFF ? 1 : text.size() < 0xFFFE ? 3 : 7);
        return size;
    };
    return 4 + (notes.m_nVersion == 1 ? textArraySize(notes.m_aNames) + textArraySize(notes.m_aValues) : 0);
}

std::size_t MainUnitRecordSize(const CMainUnit& mainUnit)
{
    const std::uint32_t v = mainUnit.m_nVersion;
    std::size_t words = 1 + 2 * static_cast<std::size_t>(StoredMapWords(mainUnit)); // serial, maps
    if (v == 1)
        words += 8;
    if (CarriesFirmwareWord(v))
        words += 1;
    if (CarriesFrom(v, 3))
        words += 7;
    if (CarriesFrom(v, 4))
        words += 4;
    if (CarriesFrom(v, 5))
        words += 1;
    if (CarriesFrom(v, 6))
        words += 5;
    if (CarriesFrom(v, 7))
        words += 9;
    return 4 + 2 * words;
}

// ---- sample record

void CDataPoint::Serialize(CArchive& ar)
{
    // 16-bit fields are stored widened to 32 bits (unsigned with zeros, signed with their sign);
    // m_wTicks alone stays 16 bits. Loading keeps the low 16 bits.
    if (ar.IsStoring()) {
        std::uint8_t* p = PutU32(ar.Append(SampleRecordSize(m_nVersion)), m_nVersion);
        if (m_nVersion >= 1) {
            p = PutU16(p, m_wTicks);
            p = PutU32(p, m_wMasFreqIn);
            p = PutU32(p, m_wMasFreqOut);
            p = PutI32(p, m_nFuelAdjust);
            p = PutU32(p, m_wLoad);
            p = PutU32(p, m_wRpm);
            p = PutI32(p, m_nTimingAdjust);
            p = PutF32(p, m_fO2Front);
            p = PutF32(p, m_fO2Rear);
            p = PutI32(p, m_nAirTemp);
            p = PutI32(p, m_nCoolantTemp);
            p = PutF32(p, m_fTps);
            p = PutF32(p, m_fBoost);
            p = PutF32(p, m_fInjPulseWidth);
            p = PutU32(p, m_wInjDutyCycle);
            p = PutF32(p, m_fTime);
            p = PutU32(p, m_wSpeed);
            p = PutU32(p, m_wRawWord18);
            p = PutU32(p, m_wSpeedPulses);
        }
        if (m_nVersion >= 2) {
            p = PutI32(p, m_nTiming);
            p = PutU32(p, m_wSpare0);
            p = PutU32(p, m_wSpare1);
            p = PutU32(p, m_wSpare2);
        }
        if (m_nVersion >= 3) {
            p = PutF32(p, m_fKnock);
            p = PutF32(p, m_fAnalog15);
            PutF32(p, m_fAnalog16);
        }
        return;
    }

    m_nVersion = ar.ReadU32();
    // The rest of the record in one piece; a version-0 record leaves the version-1 fields as
    // they were; the later groups read as 0 when the record does not carry them.
    const std::uint8_t* p = ar.Consume(SampleRecordSize(m_nVersion) - kSampleVersionWord);
    if (m_nVersion >= 1) {
        m_wTicks = GetU16(p);
        m_wMasFreqIn = static_cast<std::uint16_t>(GetU32(p));
        m_wMasFreqOut = static_cast<std::uint16_t>(GetU32(p));
        m_nFuelAdjust = static_cast<std::int16_t>(GetU32(p));
        m_wLoad = static_cast<std::uint16_t>(GetU32(p));
        m_wRpm = static_cast<std::uint16_t>(GetU32(p));
        m_nTimingAdjust = static_cast<std::int16_t>(GetU32(p));
        m_fO2Front = GetF32(p);
        m_fO2Rear = GetF32(p);
        m_nAirTemp = GetI32(p);
        m_nCoolantTemp = GetI32(p);
        m_fTps = GetF32(p);
        m_fBoost = GetF32(p);
        m_fInjPulseWidth = GetF32(p);
        m_wInjDutyCycle = static_cast<std::uint16_t>(GetU32(p));
        m_fTime = GetF32(p);
        m_wSpeed = static_cast<std::uint16_t>(GetU32(p));
        m_wRawWord18 = static_cast<std::uint16_t>(GetU32(p));
        m_wSpeedPulses = static_cast<std::uint16_t>(GetU32(p));
    }
    if (m_nVersion >= 2) {
        m_nTiming = static_cast<std::int16_t>(GetU32(p));
        m_wSpare0 = static_cast<std::uint16_t>(GetU32(p));
        m_wSpare1 = static_cast<std::uint16_t>(GetU32(p));
        m_wSpare2 = static_cast<std::uint16_t>(GetU32(p));
    } else {
        m_nTiming = 0;
        m_wSpare0 = m_wSpare1 = m_wSpare2 = 0;
    }
    if (m_nVersion >= 3) {
        m_fKnock = GetF32(p);
        m_fAnalog15 = GetF32(p);
        m_fAnalog16 = GetF32(p);
    } else {
        m_fKnock = m_fAnalog15 = m_fAnalog16 = 0.0f;
    }
}

// ---- notes record

void CNotesArray::Serialize(CArchive& ar)
{
    // Only version 1 carries texts; any other version is its version word alone and keeps the
    // notes the record already held.
    if (ar.IsStoring()) {
        ar.WriteU32(m_nVersion);
        if (m_nVersion == 1) {
            ar.WriteTextArray(m_aNames);
            ar.WriteTextArray(m_aValues);
        }
        return;
    }
    m_nVersion = ar.ReadU32();
    if (m_nVersion != 1)
        return;
    std::vector<std::string> names;
    std::vector<std::string> values;
    LoadPart("names", [&] { names = ar.ReadTextArray(); });
    LoadPart("values", [&] { values = ar.ReadTextArray(); });
    m_aNames = std::move(names);
    m_aValues = std::move(values);
}

// ---- configuration record

void CMainUnit::Serialize(CArchive& ar)
{
    const int identityWords = 8; // positions 0 to 7, carried by version 1 only
    if (ar.IsStoring()) {
        const std::uint32_t v = m_nVersion;
        ar.WriteU32(v);
        if (v == 1) {
            for (int i = 0; i < identityWords; ++i)
                ar.WriteU16(m_Info.Word(i));
        }
        if (CarriesFirmwareWord(v))
            ar.WriteU16(m_Info.m_wFirmwareVersion);
        ar.WriteU16(m_wSerialNumber);
        const int n = StoredMapWords(*this);
        for (int i = 0; i < n; ++i)
            ar.WriteU16(static_cast<std::uint16_t>(m_wFuelMap[i]));
        for (int i = 0; i < n; ++i)
            ar.WriteU16(static_cast<std::uint16_t>(m_wTimingMap[i]));
        if (CarriesFrom(v, 3))
            WriteWords(ar, {m_wMasClampHigh, m_wInputCamType, m_wOutputCamType, m_wForceMasBypass,
                            m_wForceCamBypass, m_wStockInjectorCc, m_wCurrentInjectorCc});
        if (CarriesFrom(v, 4))
            WriteWords(ar, {m_wLowMedSwitch, m_wMedHighSwitch, m_wIdleSmoothing, m_wDecelSmoothing});
        if (CarriesFrom(v, 5))
            ar.WriteU16(m_wMasClampLow);
        if (CarriesFrom(v, 6))
            WriteWords(ar, {m_wAnalogOut[0], m_wAnalogOut[1], m_wAnalogOut[2], m_wAnalogOut[3], m_wMasTranslation});
        if (CarriesFrom(v, 7))
            WriteWords(ar, {m_wKnockSensorType, m_wKnockDisplay, m_wKnockThreshold, m_wKnockAddFuel, m_wKnockRetard,
                            m_wCapabilities[0], m_wCapabilities[1], m_wCapabilities[2], m_wCapabilities[3]});
        return;
    }

    // Fields a version does not carry keep what the record held before.
    const std::uint32_t v = ar.ReadU32();
    m_nVersion = v;
    if (v == 1) {
        for (int i = 0; i < identityWords; ++i)
            m_Info.Word(i) = ar.ReadU16();
    }
    if (CarriesFirmwareWord(v))
        m_Info.m_wFirmwareVersion = ar.ReadU16();
    m_wSerialNumber = ar.ReadU16();
    // The map length follows the firmware word as it now stands.
    const int n = MapWordsForFirmware();
    SetRpmStep(HasFineRpmMaps() ? 250 : 1000);
    const std::uint8_t* p = ar.Consume(4 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        m_wFuelMap[i] = static_cast<std::int16_t>(GetU16(p));
    for (int i = 0; i < n; ++i)
        m_wTimingMap[i] = static_cast<std::int16_t>(GetU16(p));
    if (CarriesFrom(v, 3))
        ReadWords(ar, {&m_wMasClampHigh, &m_wInputCamType, &m_wOutputCamType, &m_wForceMasBypass,
                       &m_wForceCamBypass, &m_wStockInjectorCc, &m_wCurrentInjectorCc});
    if (CarriesFrom(v, 4))
        ReadWords(ar, {&m_wLowMedSwitch, &m_wMedHighSwitch, &m_wIdleSmoothing, &m_wDecelSmoothing});
    if (CarriesFrom(v, 5))
        m_wMasClampLow = ar.ReadU16();
    if (CarriesFrom(v, 6))
        ReadWords(ar, {&m_wAnalogOut[0], &m_wAnalogOut[1], &m_wAnalogOut[2], &m_wAnalogOut[3], &m_wMasTranslation});
    if (CarriesFrom(v, 7))
        ReadWords(ar, {&m_wKnockSensorType, &m_wKnockDisplay, &m_wKnockThreshold, &m_wKnockAddFuel, &m_wKnockRetard,
                       &m_wCapabilities[0], &m_wCapabilities[1], &m_wCapabilities[2], &m_wCapabilities[3]});
}

// ---- whole stream

namespace {
// How many more samples the bytes left can hold if the records to come are as long as the next
// one: the count alone is never trusted with memory, since a count of version-0 records needs 21
// times its bytes in memory, and a count in a cut-short file is a lie.
std::size_t SamplesTheBytesCanHold(CArchive& ar)
{
    std::uint32_t version = 0;
    if (!ar.PeekU32(version))
        return 1; // the next record fails as cut short
    return ar.BytesRemaining() / SampleRecordSize(version);
}

// Room for at least one more sample; at least half as many again as decoded, so that a file
// whose record versions change many times still copies its samples only a few times.
std::size_t MoreRoom(std::size_t decoded, std::size_t bytesCanHold)
{
    return std::max({std::size_t{1}, decoded / 2, bytesCanHold});
}

// Reads count sample records into points, growing the array only as far as the bytes already
// reached justify: a capture of one record version takes one allocation of its exact size.
void LoadSamples(CArchive& ar, std::size_t count, std::vector<CDataPoint>& points)
{
    try {
        for (std::size_t i = 0; i < count; ++i) {
            if (points.size() == points.capacity()) {
                points.reserve(points.size() + std::min(count - i, MoreRoom(points.size(), SamplesTheBytesCanHold(ar))));
                // Tens of megabytes filled at once for a long capture.
                AdviseLargePages(points.data(), points.capacity() * sizeof(CDataPoint));
            }
            try {
                points.emplace_back().Serialize(ar);
            } catch (const CArchiveException& e) {
                throw CArchiveException("sample " + std::to_string(i + 1) + " of " + std::to_string(count) + ": " +
                                        e.what());
            }
        }
    } catch (const std::bad_alloc&) {
        throw CArchiveException("samples: not enough memory for " + std::to_string(count) + " samples");
    } catch (const std::length_error&) {
        throw CArchiveException("samples: not enough memory for " + std::to_string(count) + " samples");
    }
}
} // namespace

void StoreCaptureStream(CArchive& ar, std::uint32_t nFileFormat, const std::vector<CDataPoint>& aDataPoints,
                        const CNotesArray& notes, const CMainUnit& mainUnit)
{
    std::size_t sampleBytes = 0;
    for (const CDataPoint& point : aDataPoints)
        sampleBytes += SampleRecordSize(point.m_nVersion);
    ar.Reserve(4 + 6 + sampleBytes + NotesRecordSize(notes) + MainUnitRecordSize(mainUnit));

    ar.WriteU32(nFileFormat);
    ar.WriteCount(aDataPoints.size());
    // The records serialise themselves; they only read their fields when storing.
    for (const CDataPoint& point : aDataPoints)
        const_cast<CDataPoint&>(point).Serialize(ar);
    const_cast<CNotesArray&>(notes).Serialize(ar);
    const_cast<CMainUnit&>(mainUnit).Serialize(ar);
}

void LoadCaptureStream(CArchive& ar, std::uint32_t& nFileFormat, std::vector<CDataPoint>& aDataPoints,
                       CNotesArray& notes, CMainUnit& mainUnit)
{
    std::uint32_t format = 0;
    LoadPart("format word", [&] { format = ar.ReadU32(); });

    std::size_t count = 0;
    LoadPart("samples", [&] { count = ar.ReadCount(SampleRecordSize(0)); });
    std::vector<CDataPoint> points;
    LoadSamples(ar, count, points);

    CNotesArray readNotes = notes;
    LoadPart("notes", [&] { readNotes.Serialize(ar); });
    CMainUnit readUnit;
    LoadPart("configuration", [&] { readUnit.Serialize(ar); });

    nFileFormat = format;
    aDataPoints.swap(points);
    notes = std::move(readNotes);
    mainUnit = readUnit;
}

bool SaveCaptureFile(const std::string& path, std::uint32_t nFileFormat, const std::vector<CDataPoint>& aDataPoints,
                     const CNotesArray& notes, const CMainUnit& mainUnit, std::string& error)
{
    CSafeFileWriter file;
    if (!file.Open(path)) {
        error = file.Error();
        return false;
    }
    try {
        CArchive ar(file);
        StoreCaptureStream(ar, nFileFormat, aDataPoints, notes, mainUnit);
        ar.Flush();
    } catch (const CArchiveException& e) {
        error = "cannot save " + path + ": " + e.what();
        return false;
    }
    if (!file.Commit()) {
        error = "cannot save " + path + ": " + file.Error();
        return false;
    }
    return true;
}

bool LoadCaptureFile(const std::string& path, std::uint32_t& nFileFormat, std::vector<CDataPoint>& aDataPoints,
                     CNotesArray& notes, CMainUnit& mainUnit, std::string& error)
{
    try {
        CArchive ar = CArchive::FromFile(path);
        try {
            LoadCaptureStream(ar, nFileFormat, aDataPoints, notes, mainUnit);
        } catch (const CArchiveException& e) {
            throw CArchiveException(path + ": " + e.what());
        }
    } catch (const CArchiveException& e) {
        error = e.what();
        return false;
    } catch (const std::bad_alloc&) {
        error = path + ": not enough memory to read it";
        return false;
    }
    return true;
}
