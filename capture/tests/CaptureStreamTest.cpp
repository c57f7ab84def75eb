#include "capture/CaptureStream.h"
#include "capture/tests/HexBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

#if defined(__has_feature)
#define KORVANE_HAS_ADDRESS_SANITIZER __has_feature(address_sanitizer)
#else
#define KORVANE_HAS_ADDRESS_SANITIZER 0
#endif

namespace {
// A sample whose every field is nonzero, with the signed fields negative.
CDataPoint FilledSample(std::uint32_t version)
{
    CDataPoint p;
    p.m_nVersion = version;
    p.m_wTicks = 0xFEDC;
    p.m_wMasFreqIn = 0xFFFF;
    p.m_wMasFreqOut = 1234;
    p.m_nFuelAdjust = -25;
    p.m_wLoad = 4;
    p.m_wRpm = 7500;
    p.m_nTimingAdjust = -3;
    p.m_fO2Front = 0.45f;
    p.m_fO2Rear = 0.7f;
    p.m_nAirTemp = -40;
    p.m_nCoolantTemp = 195;
    p.m_fTps = 4.5f;
    p.m_fBoost = -10.25f;
    p.m_fInjPulseWidth = 6.5f;
    p.m_wInjDutyCycle = 85;
    p.m_fTime = 3600.04f;
    p.m_wSpeed = 120;
    p.m_wRawWord18 = 0x8001;
    p.m_wSpeedPulses = 65000;
    p.m_nTiming = -12;
    p.m_wSpare0 = 1023;
    p.m_wSpare1 = 512;
    p.m_wSpare2 = 1;
    p.m_fKnock = 1.25f;
    p.m_fAnalog15 = 2.5f;
    p.m_fAnalog16 = 4.75f;
    return p;
}

// A configuration record whose every word is nonzero.
CMainUnit FilledMainUnit(std::uint32_t version, std::uint16_t firmware)
{
    CMainUnit u;
    u.m_nVersion = version;
    for (int i = 0; i < MainUnitInfo::kWords; ++i)
        u.m_Info.Word(i) = static_cast<std::uint16_t>(0x100 + i);
    u.m_Info.m_wFirmwareVersion = firmware;
    for (int i = 0; i < CMainUnit::kMapWords; ++i) {
        u.m_wFuelMap[i] = static_cast<std::int16_t>(i - 50);
        u.m_wTimingMap[i] = static_cast<std::int16_t>(30 - i);
    }
    u.m_wSerialNumber = 54321;
    u.m_wMasClampHigh = 1;
    u.m_wInputCamType = 2;
    u.m_wOutputCamType = 3;
    u.m_wForceMasBypass = 4;
    u.m_wForceCamBypass = 5;
    u.m_wInjectorScale = 40000;
    u.m_wStockInjectorCc = 450;
    u.m_wCurrentInjectorCc = 660;
    u.m_wLowMedSwitch = 1250;
    u.m_wMedHighSwitch = 625;
    u.m_wIdleSmoothing = 6;
    u.m_wDecelSmoothing = 7;
    u.m_wMasClampLow = 8;
    u.m_wAnalogOut = {9, 10, 11, 4095};
    u.m_wMasTranslation = 12;
    u.m_wKnockSensorType = 13;
    u.m_wKnockDisplay = 14;
    u.m_wKnockThreshold = 15;
    u.m_wKnockAddFuel = 16;
    u.m_wKnockRetard = 17;
    u.m_wCapabilities = {18, 19, 20, 21};
    u.SetRpmStep(u.HasFineRpmMaps() ? 250 : 1000);
    return u;
}

template <typename Record>
std::vector<std::uint8_t> StoredRecord(const Record& record)
{
    CArchive ar;
    const_cast<Record&>(record).Serialize(ar);
    return ar.TakeBuffer();
}

template <typename Record>
Record LoadedRecord(const std::vector<std::uint8_t>& bytes, Record record = Record())
{
    CArchive ar(bytes.data(), bytes.size());
    record.Serialize(ar);
    EXPECT_EQ(ar.BytesRemaining(), 0u) << "the record did not read its whole length";
    return record;
}

struct Capture {
    std::uint32_t format = 1;
    std::vector<CDataPoint> samples;
    CNotesArray notes;
    CMainUnit unit;
};

std::vector<std::uint8_t> Stored(const Capture& c)
{
    CArchive ar;
    StoreCaptureStream(ar, c.format, c.samples, c.notes, c.unit);
    return ar.TakeBuffer();
}

Capture Loaded(const std::vector<std::uint8_t>& bytes)
{
    Capture c;
    CArchive ar(bytes.data(), bytes.size());
    LoadCaptureStream(ar, c.format, c.samples, c.notes, c.unit);
    return c;
}

std::string LoadError(const std::vector<std::uint8_t>& bytes, Capture& into)
{
    CArchive ar(bytes.data(), bytes.size());
    try {
        LoadCaptureStream(ar, into.format, into.samples, into.notes, into.unit);
    } catch (const CArchiveException& e) {
        return e.what();
    }
    return "(no error)";
}

// The small capture of the golden vector below.
Capture SmallCapture()
{
    Capture c;
    CDataPoint first;
    first.m_nVersion = 1;
    first.m_wTicks = 0x1234;
    first.m_wMasFreqIn = 100;
    first.m_wMasFreqOut = 200;
    first.m_nFuelAdjust = -5;
    first.m_wLoad = 4;
    first.m_wRpm = 0xFFFF;
    first.m_nTimingAdjust = -2;
    first.m_fO2Front = 0.5f;
    first.m_fO2Rear = 1.0f;
    first.m_nAirTemp = -40;
    first.m_nCoolantTemp = 190;
    first.m_fTps = 2.0f;
    first.m_fBoost = -1.5f;
    first.m_fInjPulseWidth = 3.0f;
    first.m_wInjDutyCycle = 50;
    first.m_fTime = 0.25f;
    first.m_wSpeed = 60;
    first.m_wRawWord18 = 0xABCD;
    first.m_wSpeedPulses = 4100;
    CDataPoint second;
    second.m_nVersion = 0;
    c.samples = {first, second};
    c.notes.m_aNames = {"Date"};
    c.notes.m_aValues = {"Sat"};
    c.unit.m_nVersion = 2;
    c.unit.m_Info.m_wFirmwareVersion = 10001;
    c.unit.SetRpmStep(1000);
    c.unit.m_wSerialNumber = 12345;
    c.unit.m_wFuelMap[0] = -1;
    c.unit.m_wTimingMap[32] = 5;
    return c;
}

const std::string kSmallCaptureHex =
    "01000000"                  // format word
    "0200"                      // COUNT: 2 samples
    "01000000"                  // sample 1: version 1
    "3412"                      //   ticks, 16 bits
    "64000000" "C8000000"       //   MAS in 100, MAS out 200
    "FBFFFFFF"                  //   fuel adjust -5, sign-extended
    "04000000" "FFFF0000"       //   load WOT, RPM 65535, zero-extended
    "FEFFFFFF"                  //   timing adjust -2
    "0000003F" "0000803F"       //   O2 front 0.5, rear 1.0
    "D8FFFFFF" "BE000000"       //   air -40 F, coolant 190 F
    "00000040" "0000C0BF"       //   TPS 2.0, boost -1.5
    "00004040" "32000000"       //   pulse width 3.0, duty cycle 50
    "0000803E"                  //   time 0.25
    "3C000000" "CDAB0000"       //   speed 60, raw word 18
    "04100000"                  //   speed pulses 4100
    "00000000"                  // sample 2: version 0, the version word alone
    "01000000"                  // notes: version 1
    "0100" "04" "44617465"      //   names: "Date"
    "0100" "03" "536174"        //   values: "Sat"
    "02000000"                  // configuration: version 2
    "1127"                      //   firmware 10001: 1000-RPM rows, 33 words a map
    "3930"                      //   serial number 12345
    "FFFF" + Repeat("0000", 32) +   // fuel map, cell 0 = -1
    Repeat("0000", 32) + "0500";    // timing map, cell 32 = 5

class CaptureFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("capture-stream-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::vector<std::uint8_t> ReadAll(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_dir;
};
} // namespace

// ---- sample records

TEST(SampleRecordTest, EveryVersionReadsBackAndWritesTheSameBytes)
{
    const struct {
        std::uint32_t version;
        std::size_t size;
        bool group2, group3;
    } cases[] = {
        {0, 4, false, false}, {1, 78, false, false}, {2, 94, true, false}, {3, 106, true, true}, {9, 106, true, true},
    };
    for (const auto& c : cases) {
        const CDataPoint source = FilledSample(c.version);
        const auto bytes = StoredRecord(source);
        ASSERT_EQ(bytes.size(), c.size) << c.version;
        EXPECT_EQ(SampleRecordSize(c.version), c.size);

        const CDataPoint read = LoadedRecord<CDataPoint>(bytes);
        EXPECT_EQ(read.m_nVersion, c.version);
        EXPECT_EQ(StoredRecord(read), bytes) << c.version;

        const bool group1 = c.version >= 1;
        EXPECT_EQ(read.m_wTicks, group1 ? source.m_wTicks : 0);
        EXPECT_EQ(read.m_wMasFreqIn, group1 ? source.m_wMasFreqIn : 0);
        EXPECT_EQ(read.m_nFuelAdjust, group1 ? source.m_nFuelAdjust : 0);
        EXPECT_EQ(read.m_nAirTemp, group1 ? source.m_nAirTemp : 0);
        EXPECT_EQ(read.m_fBoost, group1 ? source.m_fBoost : 0.0f);
        EXPECT_EQ(read.m_fTime, group1 ? source.m_fTime : 0.0f);
        EXPECT_EQ(read.m_wSpeedPulses, group1 ? source.m_wSpeedPulses : 0);
        EXPECT_EQ(read.m_nTiming, c.group2 ? source.m_nTiming : 0);
        EXPECT_EQ(read.m_wSpare0, c.group2 ? source.m_wSpare0 : 0);
        EXPECT_EQ(read.m_wSpare2, c.group2 ? source.m_wSpare2 : 0);
        EXPECT_EQ(read.m_fKnock, c.group3 ? source.m_fKnock : 0.0f);
        EXPECT_EQ(read.m_fAnalog16, c.group3 ? source.m_fAnalog16 : 0.0f);
    }
}

TEST(SampleRecordTest, ShortVersionsClearTheLaterGroupsAndVersionZeroKeepsTheFirst)
{
    // Loading over a sample that already holds values: a version-1 record zeroes the groups it
    // does not carry, a version-0 record also leaves the version-1 fields alone.
    const CDataPoint v1 = LoadedRecord(StoredRecord(FilledSample(1)), FilledSample(3));
    EXPECT_EQ(v1.m_nTiming, 0);
    EXPECT_EQ(v1.m_wSpare1, 0);
    EXPECT_EQ(v1.m_fAnalog15, 0.0f);

    const CDataPoint v0 = LoadedRecord(FromHex("00000000"), FilledSample(3));
    EXPECT_EQ(v0.m_nVersion, 0u);
    EXPECT_EQ(v0.m_wRpm, 7500);
    EXPECT_EQ(v0.m_nTiming, 0);
    EXPECT_EQ(v0.m_fKnock, 0.0f);
}

TEST(SampleRecordTest, WidenedFieldsKeepTheirLow16Bits)
{
    auto bytes = StoredRecord(FilledSample(1));
    // MAS in (offset 6) holds 0x00012345, fuel adjust (offset 14) 0x0001FFFF.
    bytes[6] = 0x45, bytes[7] = 0x23, bytes[8] = 0x01, bytes[9] = 0x00;
    bytes[14] = 0xFF, bytes[15] = 0xFF, bytes[16] = 0x01, bytes[17] = 0x00;
    const CDataPoint read = LoadedRecord<CDataPoint>(bytes);
    EXPECT_EQ(read.m_wMasFreqIn, 0x2345);
    EXPECT_EQ(read.m_nFuelAdjust, -1);
}

TEST(SampleRecordTest, CopyKeepsTheVersionRead)
{
    const CDataPoint read = LoadedRecord<CDataPoint>(StoredRecord(FilledSample(1)));
    CDataPoint copy;
    copy = read;
    EXPECT_EQ(copy.m_nVersion, 1u);
    EXPECT_EQ(StoredRecord(copy), StoredRecord(read));
}

// ---- notes records

TEST(NotesRecordTest, Version1CarriesBothArraysAndReadsBackByteIdentical)
{
    CNotesArray notes;
    notes.m_aNames = {"Date", "Track", std::string("\xE9t\xE9", 3)};
    notes.m_aValues = {"Sat, 19 Dec 2026", "", std::string(300, 'x')};
    const auto bytes = StoredRecord(notes);
    EXPECT_EQ(NotesRecordSize(notes), bytes.size());
    EXPECT_EQ(ToHex(bytes.data(), 6), Hex("01000000 0300"));

    CNotesArray held;
    held.m_aNames = {"old"};
    held.m_aValues = {"old", "surplus"};
    const CNotesArray read = LoadedRecord(bytes, held);
    EXPECT_EQ(read.m_nVersion, 1u);
    EXPECT_EQ(read.m_aNames, notes.m_aNames);
    EXPECT_EQ(read.m_aValues, notes.m_aValues);
    EXPECT_EQ(StoredRecord(read), bytes);
}

TEST(NotesRecordTest, OtherVersionsAreTheVersionWordAloneAndKeepTheNotesHeld)
{
    for (std::uint32_t version : {0u, 2u, 0xFFFFFFFFu}) {
        CNotesArray notes;
        notes.m_nVersion = version;
        notes.m_aNames = {"Date"};
        notes.m_aValues = {"Unknown"};
        const auto bytes = StoredRecord(notes);
        ASSERT_EQ(bytes.size(), 4u) << version;
        EXPECT_EQ(NotesRecordSize(notes), 4u);

        CNotesArray held;
        held.m_aNames = {"Track"};
        held.m_aValues = {"Home"};
        const CNotesArray read = LoadedRecord(bytes, held);
        EXPECT_EQ(read.m_nVersion, version);
        EXPECT_EQ(read.m_aNames, held.m_aNames);
        EXPECT_EQ(read.m_aValues, held.m_aValues);
    }
}

// ---- configuration records

TEST(MainUnitRecordTest, EveryVersionReadsBackAsWrittenWithCoarseAndFineFirmware)
{
    const std::uint16_t coarse = 10001, fine = 20000;
    const struct {
        std::uint32_t version;
        std::size_t coarseSize, fineSize;
    } cases[] = {
        {0, 138, 138}, // no firmware word: maps of 33 words whatever the firmware
        {1, 154, 154}, // identity words 0 to 7, no firmware word
        {2, 140, 476}, {3, 154, 490}, {4, 162, 498}, {5, 164, 500}, {6, 174, 510}, {7, 192, 528},
        {0x01234567, 140, 476}, // laid out like version 2
        {8, 138, 138},
    };
    for (const auto& c : cases) {
        for (std::uint16_t firmware : {coarse, fine}) {
            const CMainUnit source = FilledMainUnit(c.version, firmware);
            const auto bytes = StoredRecord(source);
            const std::size_t size = firmware == fine ? c.fineSize : c.coarseSize;
            ASSERT_EQ(bytes.size(), size) << c.version << " / " << firmware;
            EXPECT_EQ(MainUnitRecordSize(source), size);

            const CMainUnit read = LoadedRecord<CMainUnit>(bytes);
            EXPECT_EQ(StoredRecord(read), bytes) << c.version << " / " << firmware;
            EXPECT_EQ(read.m_nVersion, c.version);

            const std::uint32_t v = c.version;
            const bool firmwareWord = (v >= 2 && v <= 7) || v == 0x01234567;
            const auto carried = [&](std::uint32_t first) { return v >= first && v <= 7; };
            const int n = firmwareWord && firmware == fine ? 117 : 33;
            EXPECT_EQ(read.m_Info.m_wFirmwareVersion, firmwareWord ? firmware : 0);
            EXPECT_EQ(read.m_nFuelMapSize, static_cast<std::uint32_t>(n));
            EXPECT_EQ(read.m_nRpmStep, n == 117 ? 250u : 1000u);
            EXPECT_EQ(read.m_Info.m_wFuelMapAddress, v == 1 ? source.m_Info.m_wFuelMapAddress : 0);
            EXPECT_EQ(read.m_Info.m_wCommitAddress, v == 1 ? source.m_Info.m_wCommitAddress : 0);
            EXPECT_EQ(read.m_Info.m_wForceMasBypassAddress, 0) << "identity words from 9 on are never stored";
            EXPECT_EQ(read.m_wSerialNumber, source.m_wSerialNumber);
            EXPECT_EQ(read.m_wFuelMap[n - 1], source.m_wFuelMap[n - 1]);
            EXPECT_EQ(read.m_wTimingMap[n - 1], source.m_wTimingMap[n - 1]);
            EXPECT_EQ(read.m_wFuelMap[n % 117], n == 117 ? source.m_wFuelMap[0] : 0);
            EXPECT_EQ(read.m_wInjectorScale, 0) << "never stored";
            EXPECT_EQ(read.m_wMasClampHigh, carried(3) ? source.m_wMasClampHigh : 0);
            EXPECT_EQ(read.m_wCurrentInjectorCc, carried(3) ? source.m_wCurrentInjectorCc : 0);
            EXPECT_EQ(read.m_wDecelSmoothing, carried(4) ? source.m_wDecelSmoothing : 0);
            EXPECT_EQ(read.m_wMasClampLow, carried(5) ? source.m_wMasClampLow : 0);
            EXPECT_EQ(read.m_wAnalogOut[3], carried(6) ? source.m_wAnalogOut[3] : 0);
            EXPECT_EQ(read.m_wMasTranslation, carried(6) ? source.m_wMasTranslation : 0);
            EXPECT_EQ(read.m_wKnockRetard, carried(7) ? source.m_wKnockRetard : 0);
            EXPECT_EQ(read.m_wCapabilities[3], carried(7) ? source.m_wCapabilities[3] : 0);
        }
    }
}

TEST(MainUnitRecordTest, RecordNeverFilledWritesTheMapsItsFirmwareWordGives)
{
    // A new record holds the fine geometry but firmware 0, which a reader takes for coarse maps:
    // the maps are written with the 33 words the reader will expect.
    const CMainUnit fresh;
    const auto bytes = StoredRecord(fresh);
    EXPECT_EQ(bytes.size(), 192u);
    const CMainUnit read = LoadedRecord<CMainUnit>(bytes);
    EXPECT_EQ(read.m_nFuelMapSize, 33u);
    EXPECT_EQ(StoredRecord(read), bytes);

    // The same for a fine-firmware record whose geometry was left coarse.
    CMainUnit mismatched = FilledMainUnit(7, 20000);
    mismatched.SetRpmStep(1000);
    EXPECT_EQ(StoredRecord(mismatched).size(), 528u);
}

TEST(MainUnitRecordTest, LoadingFollowsTheFirmwareWordTheRecordAlreadyHeldWhenTheVersionCarriesNone)
{
    CMainUnit held;
    held.m_Info.m_wFirmwareVersion = 20000;
    CMainUnit v0;
    v0.m_nVersion = 0;
    auto bytes = StoredRecord(v0);       // 33-word maps for a fresh reader
    bytes.resize(4 + 2 + 4 * 117, 0x11); // as long as a reader holding fine firmware expects
    const CMainUnit read = LoadedRecord(bytes, held);
    EXPECT_EQ(read.m_nFuelMapSize, 117u);
    EXPECT_EQ(read.m_Info.m_wFirmwareVersion, 20000);
}

// ---- whole stream

TEST(CaptureStreamTest, SmallCaptureMatchesTheGoldenBytesBothWays)
{
    const auto golden = FromHex(kSmallCaptureHex);
    EXPECT_EQ(ToHex(Stored(SmallCapture())), ToHex(golden));

    const Capture read = Loaded(golden);
    EXPECT_EQ(read.format, 1u);
    ASSERT_EQ(read.samples.size(), 2u);
    const CDataPoint& first = read.samples[0];
    EXPECT_EQ(first.m_nVersion, 1u);
    EXPECT_EQ(first.m_wTicks, 0x1234);
    EXPECT_EQ(first.m_nFuelAdjust, -5);
    EXPECT_EQ(first.m_wRpm, 0xFFFF);
    EXPECT_EQ(first.m_nAirTemp, -40);
    EXPECT_EQ(first.m_fBoost, -1.5f);
    EXPECT_EQ(first.m_fTime, 0.25f);
    EXPECT_EQ(first.m_wSpeedPulses, 4100);
    EXPECT_EQ(first.m_nTiming, 0);
    EXPECT_EQ(first.m_fKnock, 0.0f);
    EXPECT_EQ(read.samples[1].m_nVersion, 0u);
    EXPECT_EQ(read.notes.m_aNames, std::vector<std::string>{"Date"});
    EXPECT_EQ(read.notes.m_aValues, std::vector<std::string>{"Sat"});
    EXPECT_EQ(read.unit.m_nVersion, 2u);
    EXPECT_EQ(read.unit.m_Info.m_wFirmwareVersion, 10001);
    EXPECT_EQ(read.unit.m_nRpmRows, 8u);
    EXPECT_EQ(read.unit.m_wSerialNumber, 12345);
    EXPECT_EQ(read.unit.m_wFuelMap[0], -1);
    EXPECT_EQ(read.unit.m_wTimingMap[32], 5);
    EXPECT_EQ(Stored(read), golden);
}

TEST(CaptureStreamTest, EmptyCaptureReadsAsNoSamplesAndKeepsItsFormatWord)
{
    Capture empty;
    empty.format = 0xDEADBEEF;
    const auto bytes = Stored(empty);
    EXPECT_EQ(ToHex(bytes.data(), 6), Hex("EFBEADDE 0000"));
    EXPECT_EQ(bytes.size(), 4 + 2 + 4 + 2 + 2 + 192u);

    Capture into;
    into.samples.resize(3);
    CArchive ar(bytes.data(), bytes.size());
    LoadCaptureStream(ar, into.format, into.samples, into.notes, into.unit);
    EXPECT_TRUE(into.samples.empty());
    EXPECT_EQ(into.format, 0xDEADBEEF);
    EXPECT_EQ(Stored(into), bytes);
}

TEST(CaptureStreamTest, SampleCountTakesItsLongFormFrom65535Samples)
{
    for (std::size_t count : {65534u, 65535u}) {
        Capture c;
        c.samples.resize(count);
        for (CDataPoint& p : c.samples)
            p.m_nVersion = 0;
        const auto bytes = Stored(c);
        EXPECT_EQ(ToHex(bytes.data() + 4, count == 65535 ? 6 : 2), count == 65535 ? Hex("FFFF FFFF0000") : Hex("FEFF"));
        EXPECT_EQ(Loaded(bytes).samples.size(), count);
    }
}

TEST(CaptureStreamTest, NotesOfAnotherVersionKeepTheNotesTheCallerHeld)
{
    Capture c = SmallCapture();
    c.notes.m_nVersion = 2;
    const auto bytes = Stored(c);

    Capture into;
    into.notes.m_aNames = {"Date", "Time"};
    into.notes.m_aValues = {"Sat, 19 Dec 2026", "03:00:00 AM"};
    CArchive ar(bytes.data(), bytes.size());
    LoadCaptureStream(ar, into.format, into.samples, into.notes, into.unit);
    EXPECT_EQ(into.notes.m_nVersion, 2u);
    EXPECT_EQ(into.notes.m_aNames, (std::vector<std::string>{"Date", "Time"}));
    EXPECT_EQ(into.notes.m_aValues[1], "03:00:00 AM");
    EXPECT_EQ(into.samples.size(), 2u);
}

TEST(CaptureStreamTest, StreamCutAtAnyByteFailsAndLeavesTheCallersCaptureAlone)
{
    const auto golden = FromHex(kSmallCaptureHex);
    for (std::size_t length = 0; length < golden.size(); ++length) {
        Capture into = SmallCapture();
        into.format = 77;
        into.samples.resize(5);
        into.unit.m_wSerialNumber = 999;
        const std::vector<std::uint8_t> cut(golden.begin(), golden.begin() + static_cast<long>(length));
        EXPECT_NE(LoadError(cut, into), "(no error)") << length;
        EXPECT_EQ(into.format, 77u);
        EXPECT_EQ(into.samples.size(), 5u);
        EXPECT_EQ(into.notes.m_aValues, std::vector<std::string>{"Sat"});
        EXPECT_EQ(into.unit.m_wSerialNumber, 999);
    }
}

TEST(CaptureStreamTest, ErrorNamesThePartThatWasCutShort)
{
    const auto golden = FromHex(kSmallCaptureHex);
    const std::size_t notesAt = 4 + 2 + 78 + 4, unitAt = notesAt + 4 + 7 + 6;
    const struct {
        std::size_t length;
        const char* error;
    } cases[] = {
        {3, "format word: cut short"},
        {5, "samples: cut short"},
        {6, "samples: count 2 exceeds the 0 bytes left"},
        {6 + 8, "sample 1 of 2: cut short"},
        {6 + 77, "sample 1 of 2: cut short"},
        {6 + 78 + 2, "sample 2 of 2: cut short"},
        {notesAt + 2, "notes: cut short"},
        {notesAt + 4 + 4, "notes: names: text 1 of 1: text length 4 exceeds the 1 bytes left"},
        {notesAt + 4 + 7 + 1, "notes: values: cut short"},
        {unitAt + 7, "configuration: cut short"},
        {golden.size() - 1, "configuration: cut short"},
    };
    for (const auto& c : cases) {
        Capture into;
        const std::vector<std::uint8_t> cut(golden.begin(), golden.begin() + static_cast<long>(c.length));
        EXPECT_EQ(LoadError(cut, into), c.error) << c.length;
    }
}

TEST(CaptureStreamTest, AbsurdCountsAndLengthsFailBeforeAnythingIsAllocated)
{
    const struct {
        std::string hex;
        const char* error;
    } cases[] = {
        {"01000000 FFFF FFFFFFFF" + Repeat("00", 12), "samples: count 4294967295 exceeds the 12 bytes left"},
        {"01000000 FEFF" + Repeat("00", 100), "samples: count 65534 exceeds the 100 bytes left"},
        {"01000000 0000 01000000 FFFF FFFFFFFF 00", "notes: names: count 4294967295 exceeds the 1 bytes left"},
        {"01000000 0000 01000000 0100 FFFFFF00286BEE" + Repeat("00", 12),
         "notes: names: text 1 of 1: text length 4000000000 exceeds the 12 bytes left"},
    };
    for (const auto& c : cases) {
        Capture into;
        EXPECT_EQ(LoadError(FromHex(c.hex), into), c.error);
    }
}

TEST(CaptureStreamTest, MixedVersionsInOneCaptureRoundTripByteIdentical)
{
    Capture c;
    c.format = 3;
    for (std::uint32_t version : {3u, 2u, 1u, 0u, 9u, 3u})
        c.samples.push_back(FilledSample(version));
    c.notes.m_aNames = {"Date", "Time", "Track"};
    c.notes.m_aValues = {"Sat, 19 Dec 2026", "03:00:00 AM", std::string(300, 'T')};
    c.unit = FilledMainUnit(5, 10005);
    const auto bytes = Stored(c);
    EXPECT_EQ(Stored(Loaded(bytes)), bytes);
}

// ---- files

TEST_F(CaptureFileTest, SavedFileLoadsBackAsTheSameStream)
{
    const Capture c = SmallCapture();
    const std::string path = (m_dir / "run.kcd").string();
    std::string error;
    ASSERT_TRUE(SaveCaptureFile(path, c.format, c.samples, c.notes, c.unit, error)) << error;
    EXPECT_EQ(ReadAll(path), FromHex(kSmallCaptureHex));

    Capture read;
    ASSERT_TRUE(LoadCaptureFile(path, read.format, read.samples, read.notes, read.unit, error)) << error;
    EXPECT_EQ(Stored(read), FromHex(kSmallCaptureHex));
}

TEST_F(CaptureFileTest, FailedSaveIsReportedAndKeepsWhatWasThere)
{
    const Capture c = SmallCapture();
    std::string error;
    const std::string inMissingFolder = (m_dir / "missing" / "run.kcd").string();
    EXPECT_FALSE(SaveCaptureFile(inMissingFolder, c.format, c.samples, c.notes, c.unit, error));
    EXPECT_NE(error.find(inMissingFolder), std::string::npos) << error;

    // A folder in the way of the target cannot be replaced: the save fails and the folder stays.
    const fs::path blocked = m_dir / "blocked.kcd";
    fs::create_directories(blocked / "inside");
    error.clear();
    EXPECT_FALSE(SaveCaptureFile(blocked.string(), c.format, c.samples, c.notes, c.unit, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(CaptureFileTest, BadFileIsReportedWithItsNameAndLeavesTheCaptureAlone)
{
    const auto golden = FromHex(kSmallCaptureHex);
    const fs::path cut = m_dir / "cut.kcd";
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(golden.data()), 100);

    Capture into = SmallCapture();
    std::string error;
    EXPECT_FALSE(LoadCaptureFile(cut.string(), into.format, into.samples, into.notes, into.unit, error));
    EXPECT_EQ(error, cut.string() + ": notes: values: cut short");
    EXPECT_EQ(Stored(into), golden);

    const std::string missing = (m_dir / "none.kcd").string();
    EXPECT_FALSE(LoadCaptureFile(missing, into.format, into.samples, into.notes, into.unit, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}

namespace {
// What a load in a child process ended in: the child's exit (or the signal that ended it) and
// the load's error. The child gives up after a few seconds, so a load that blocks shows as
// killed by SIGALRM instead of hanging the test.
struct ChildLoad {
    bool exited = false;
    int signal = 0;
    bool loaded = false;
    std::string error;
};

ChildLoad LoadInChild(const std::string& path, rlim_t extraAddressSpace)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::alarm(10);
        if (extraAddressSpace > 0) {
            long pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                                 extraAddressSpace;
            const rlimit bound{limit, limit};
            ::setrlimit(RLIMIT_AS, &bound);
        }
        std::uint32_t format = 0;
        std::vector<CDataPoint> samples;
        CNotesArray notes;
        CMainUnit unit;
        std::string error;
        bool loaded = false;
        try {
            loaded = LoadCaptureFile(path, format, samples, notes, unit, error);
        } catch (...) {
            ::_exit(4); // what escapes the load would end the program
        }
        const std::string report = (loaded ? "1" : "0") + error;
        if (::write(pipeFds[1], report.data(), report.size()) < 0)
            ::_exit(3);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildLoad outcome;
    outcome.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.loaded = !report.empty() && report[0] == '1';
    outcome.error = report.empty() ? std::string() : report.substr(1);
    return outcome;
}

// A stream of count version-0 samples (all zero bytes) followed by a notes record of version 2
// and a configuration record of version 0: a legal file, written sparse so it costs no disk.
void WriteVersionZeroCapture(const fs::path& path, std::uint32_t count, std::uint32_t recordsPresent)
{
    std::vector<std::uint8_t> head = FromHex("01000000 FFFF");
    head.resize(10);
    std::memcpy(head.data() + 6, &count, 4);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.seekp(static_cast<std::streamoff>(head.size()) + 4 * static_cast<std::streamoff>(recordsPresent));
    std::vector<std::uint8_t> tail = FromHex("02000000 00000000 0000");
    tail.resize(tail.size() + 4 * 33, 0);
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
}

// count claimed, but only the version-3 records that fill bytes of file follow, the last one cut.
void WriteOverclaimedCapture(const fs::path& path, std::uint32_t count, std::size_t bytes)
{
    std::vector<std::uint8_t> data(bytes, 0);
    const std::vector<std::uint8_t> head = FromHex("01000000 FFFF");
    std::memcpy(data.data(), head.data(), head.size());
    std::memcpy(data.data() + 6, &count, 4);
    for (std::size_t at = 10; at + 4 <= bytes; at += 106)
        data[at] = 3;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size()));
}
} // namespace

TEST_F(CaptureFileTest, RunningOutOfMemoryWhileLoadingIsAnErrorAndTheProgramGoesOn)
{
#if defined(__SANITIZE_ADDRESS__) || KORVANE_HAS_ADDRESS_SANITIZER
    // AddressSanitizer reserves terabytes of shadow memory up front: no address-space limit that
    // leaves room for it can show a load running out of memory.
    GTEST_SKIP() << "RLIMIT_AS cannot be combined with AddressSanitizer";
#endif
    constexpr rlim_t kRoom = 128u << 20;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> write;
        const char* error;
    } cases[] = {
        // 2 GB of holes claim 500 million samples, 42 GB in memory.
        {"sparse", [](const fs::path& p) { WriteVersionZeroCapture(p, 500'000'000, 500'000'000); },
         "samples: not enough memory for 500000000 samples"},
        // 16 MB of legal version-0 samples are 336 MB in memory, beyond the room left.
        {"legal", [](const fs::path& p) { WriteVersionZeroCapture(p, 4'000'000, 4'000'000); },
         "samples: not enough memory for 4000000 samples"},
        // The count fits the bytes at 4 a record, but the version-3 records that follow are
        // far fewer: memory follows the records read, so the load ends where the file does.
        {"overclaimed", [](const fs::path& p) { WriteOverclaimedCapture(p, 10'000'000, 40'000'010); },
         "sample 377359 of 10000000: cut short"},
    };
    for (const auto& c : cases) {
        const fs::path path = m_dir / (std::string(c.name) + ".kcd");
        c.write(path);
        const ChildLoad outcome = LoadInChild(path.string(), kRoom);
        EXPECT_TRUE(outcome.exited) << c.name << ": ended by signal " << outcome.signal;
        EXPECT_FALSE(outcome.loaded) << c.name;
        EXPECT_EQ(outcome.error, path.string() + ": " + c.error) << c.name;
        fs::remove(path);
    }
}

TEST_F(CaptureFileTest, OnlyRegularFilesAreReadAndAPipeIsRefusedWithoutWaiting)
{
    const fs::path pipe = m_dir / "pipe.kcd";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& path : {pipe, m_dir, fs::path("/dev/zero")}) {
        const ChildLoad outcome = LoadInChild(path.string(), 0);
        EXPECT_TRUE(outcome.exited) << path << ": ended by signal " << outcome.signal;
        EXPECT_FALSE(outcome.loaded) << path;
        EXPECT_EQ(outcome.error, "cannot read " + path.string() + ": not a regular file");
    }
}
