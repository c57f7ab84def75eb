// Runs `hotsync sync` on the built conduit against handheld folders of .pdb files made here, and
// compares the captured-data files it writes with streams built here, byte for byte, from the
// layout of the captured-data format alone.
#include "capture/CaptureStream.h"
#include "capture/PacketDecode.h"
#include "platform/palm/ConduitManager.h"
#include "platform/palm/HotSyncActions.h"
#include "platform/palm/InstallAide.h"
#include "platform/sync/PdbDatabase.h"
#include "platform/sync/SyncProperties.h"
#include "platform/sync/tests/FifoGuard.h"
#include "platform/sync/tests/PdbTestWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
// --- the handheld side: records as the handheld application writes them (big-endian)
struct Bytes {
    std::vector<std::uint8_t> b;
    // Pushes the high byte first, so 0x1234 is stored as 12 34. Be32 below sends its upper half
    // through here before its lower half, which keeps the same order for 32-bit values.
    Bytes& Be16(std::uint16_t v)
    {
        b.push_back(std::uint8_t(v >> 8));
        b.push_back(std::uint8_t(v));
        return *this;
    }
    Bytes& Be32(std::uint32_t v) { return Be16(std::uint16_t(v >> 16)).Be16(std::uint16_t(v)); }
};

struct HeaderSpec {
    // Handheld times count seconds from 1904, and 2082844800 is the distance from there to 1970,
    // so the second term is an ordinary Unix time. The sum, 3782844800, still fits an unsigned
    // 32-bit value but would not fit a signed one.
    std::uint32_t start = 2082844800u + 1700000000u; // Tue, 14 Nov 2023 10:13:20 PM
    std::uint32_t version = 7;
    std::uint16_t firmware = 10002;
    std::uint16_t serial = 4242;
    // The three tables are ramps with different steps, so a swapped table or an index off by one
    // changes the bytes. Param runs from 100 to 175 over its 26 entries, Fuel from -50 to 66 and
    // Timing from 1 to 233 over their 117.
    std::uint16_t Param(int i) const { return std::uint16_t(100 + 3 * i); }
    std::uint16_t Fuel(int i) const { return std::uint16_t(std::int16_t(i - 50)); }
    std::uint16_t Timing(int i) const { return std::uint16_t(2 * i + 1); }
};

// Builds the first record of a database: 12 bytes of fixed fields, 26 parameters, then both maps,
// 532 bytes in all. The maps have 117 entries here whatever the version, even where ExpectConfig
// expects 33 of them in the capture.
std::vector<std::uint8_t> HeaderRecord(const HeaderSpec& h)
{
    Bytes r;
    r.Be32(h.start).Be32(h.version).Be16(h.firmware).Be16(h.serial);
    for (int i = 0; i < 26; ++i)
        r.Be16(h.Param(i));
    for (int i = 0; i < 117; ++i)
        r.Be16(h.Fuel(i));
    for (int i = 0; i < 117; ++i)
        r.Be16(h.Timing(i));
    return r.b;
}

// A head-unit data packet; words[1] is the record's version.
std::vector<std::uint8_t> PacketRecord(const std::array<std::uint16_t, 32>& words, std::size_t bytes = 64)
{
    Bytes r;
    for (std::uint16_t w : words)
        r.Be16(w);
    // Cuts the record or pads it with zeros to the wanted length. The 32 words already make 64
    // bytes, so the default changes nothing.
    r.b.resize(bytes);
    return r.b;
}

// Fills a packet with values that differ by word and by seed, so that a misplaced word or another
// database's packet shows up in the comparison. Packed and signed words are then overwritten with
// chosen values.
std::array<std::uint16_t, 32> SamplePacket(std::uint16_t seed)
{
    std::array<std::uint16_t, 32> w{};
    w[0] = 0x4B76;
    w[1] = 3;
    for (int k = 2; k < 32; ++k)
        w[k] = std::uint16_t(seed + 37 * k);
    // The high byte 0xF6 is -10 as a signed byte and the low byte 0x0A is 10, so this word tests
    // both the split and the sign extension.
    w[5] = 0xF60A;  // fuel -10 %, timing +10 degrees
    w[8] = 0x4080;  // air and coolant readings
    w[9] = 1023;    // a full-scale O2 reading reads 5 V here
    w[11] = 0x2D32; // 4.5 ms, 50 %
    w[12] = 0x41FE; // 65 MPH, timing -2
    return w;
}

// The handheld application's own version-2 layout: words at 4 to 46.
std::vector<std::uint8_t> V2Record(const std::array<std::uint16_t, 22>& fields, std::size_t bytes = 48)
{
    Bytes r;
    r.Be32(2);
    for (std::uint16_t f : fields)
        r.Be16(f);
    // The version and 22 fields fill the default 48 bytes. A smaller size gives a truncated
    // record: 20 bytes keep the version and the first 8 fields.
    r.b.resize(bytes);
    return r.b;
}

// Field i lies at byte offset 4 + 2 * i of the record, so f[3] is at offset 10 and f[12], the
// boost, at offset 28. ExpectV2 addresses the same fields by offset.
std::array<std::uint16_t, 22> SampleV2(std::uint16_t seed, std::uint16_t boost)
{
    std::array<std::uint16_t, 22> f{};
    for (int i = 0; i < 22; ++i)
        f[std::size_t(i)] = std::uint16_t(seed + 11 * i);
    f[3] = std::uint16_t(std::int16_t(-7)); // fuel adjustment
    f[9] = 700;                             // air reading
    f[10] = 300;                            // coolant reading
    f[12] = boost;
    f[18] = std::uint16_t(std::int16_t(-3)); // timing
    return f;
}

// --- the desktop side: the captured-data stream, little-endian, by the format's tables
struct Stream {
    std::vector<std::uint8_t> b;
    // The low byte goes first, the reverse of Bytes. U32 builds on this and therefore writes its
    // lower half first.
    Stream& U16(std::uint16_t v)
    {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
        return *this;
    }
    Stream& U32(std::uint32_t v) { return U16(std::uint16_t(v)).U16(std::uint16_t(v >> 16)); }
    Stream& I32(std::int32_t v) { return U32(std::uint32_t(v)); }
    Stream& F32(double v)
    {
        // The value is narrowed to float once and its bit pattern copied, since the comparison is
        // of exact bytes and leaves no tolerance for rounding. memcpy reads the bits without
        // breaking the aliasing rules.
        const float f = float(v);
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    // One length byte, then the characters without a terminator. The length byte holds at most
    // 255; the longest string written here, a date, has 16 characters.
    Stream& Str(const std::string& s)
    {
        b.push_back(std::uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

// A reading of 1023 gives 5 V. Larger words are scaled on and not clamped: word 10 of
// SamplePacket(1000) is 1370 and gives about 6.7.
double Volts(std::uint16_t w)
{
    return w * 5.0 / 1023.0;
}

// Appends the sample expected from a version-3 packet, in stream order, which is not packet order.
// Words 0, 1, 14, 17 and 24 to 31 are not read, so changing them leaves the expected bytes as they
// are.
void ExpectV3(Stream& s, const std::array<std::uint16_t, 32>& w)
{
    const auto hi = [](std::uint16_t v) { return std::uint16_t(v >> 8); };
    const auto lo = [](std::uint16_t v) { return std::uint16_t(v & 0xFF); };
    // The signed bytes widen to 32 bits with their sign: 0xF6 becomes -10, stored as F6 FF FF FF.
    // The fuel half of word 5 comes before words 6 and 7 and the timing half after them.
    s.U32(3).U16(w[2]).U32(w[3]).U32(w[4]).I32(std::int8_t(hi(w[5]))).U32(w[6]).U32(w[7]).I32(std::int8_t(lo(w[5])));
    s.F32(Volts(w[9])).F32(Volts(w[10]));
    // The packed readings have 8 bits and are multiplied by 4 to reach the 10-bit scale of the
    // table: 0x40 becomes 256 and 0x80 becomes 512. The flag picks the air table for the first and
    // the coolant one for the second.
    s.I32(TemperatureFromTable(std::uint16_t(hi(w[8]) * 4), true)).I32(TemperatureFromTable(std::uint16_t(lo(w[8]) * 4), false));
    // The first 0.0 stands where a version-2 sample has its boost. 0x2D in the high byte of word
    // 11 is 45 tenths, hence 4.5.
    s.F32(Volts(w[13])).F32(0.0).F32(hi(w[11]) / 10.0).U32(lo(w[11])).F32(0.0);
    s.U32(hi(w[12])).U32(w[18]).U32(w[19]).I32(std::int8_t(lo(w[12])));
    s.U32(w[21]).U32(w[22]).U32(w[23]);
    s.F32(Volts(w[20])).F32(Volts(w[15])).F32(Volts(w[16]));
}

// Appends the sample expected from a version-2 record. It follows the order of ExpectV3 up to the
// three integers at offsets 42 to 46 and ends there, without the three voltages that close a
// version-3 sample.
void ExpectV2(Stream& s, const std::array<std::uint16_t, 22>& f)
{
    // Turns a byte offset in the record into an index of the array, which starts after the 4-byte
    // version: offset 28 gives (28 - 4) / 2 = 12.
    const auto at = [&](int offset) { return f[std::size_t((offset - 4) / 2)]; };
    // Readings below 51 count as no boost, which also keeps the difference from going negative.
    // For 1023 it is 972 * 20206 / 65536 / 10, about 29.97. The product fits an int for every
    // 16-bit reading.
    const double boost = at(28) < 51 ? 0.0 : double((at(28) - 51) * 20206) / 65536.0 / 10.0;
    s.U32(2).U16(at(4)).U32(at(6)).U32(at(8)).I32(std::int16_t(at(10))).U32(at(12)).U32(at(14)).I32(std::int16_t(at(16)));
    s.F32(Volts(at(18))).F32(Volts(at(20)));
    s.I32(TemperatureFromTable(at(22), true)).I32(TemperatureFromTable(at(24), false));
    s.F32(Volts(at(26))).F32(boost).F32(at(30) / 10.0).U32(at(32)).F32(0.0);
    s.U32(at(34)).U32(at(36)).U32(at(38)).I32(std::int16_t(at(40)));
    s.U32(at(42)).U32(at(44)).U32(at(46));
}

void ExpectNotes(Stream& s, const std::string& date, const std::string& time)
{
    // Two lists, each led by its own 16-bit count: first the names, then the values in the same
    // order.
    s.U32(1).U16(2).Str("Date").Str("Time").U16(2).Str(date).Str(time);
}

// Appends the configuration part, which closes a capture. The version decides which fields are
// present, and together with the firmware number it decides how long the maps are.
void ExpectConfig(Stream& s, const HeaderSpec& h)
{
    const std::uint32_t v = h.version;
    const bool carries = (v >= 2 && v <= 7) || v == 0x01234567;
    // Firmware numbers come in two scales. From 1000 up, the major part is the number divided by
    // 10000, so 10002 gives 1; below that it is divided by 100, so 98 gives 0.
    const std::uint32_t major = h.firmware >= 1000 ? h.firmware / 10000u : h.firmware / 100u;
    // The long maps need a version that carries the firmware number, a major part other than 0 and
    // a firmware other than 10001. Version 7 with 10002 gives 117 entries; version 4 with 98,
    // version 7 with 10001 and version 9 give 33.
    const int n = carries && major != 0 && h.firmware != 10001 ? 117 : 33;
    s.U32(v);
    if (v == 1)
        for (int i = 0; i < 8; ++i)
            s.U16(0); // the header carries no identity words
    if (carries)
        s.U16(h.firmware);
    s.U16(h.serial);
    for (int i = 0; i < n; ++i)
        s.U16(h.Fuel(i));
    for (int i = 0; i < n; ++i)
        s.U16(h.Timing(i));
    const auto params = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            s.U16(h.Param(i));
    };
    // The parameter groups add up from version 3 on: version 3 has 7 words, version 5 has 12 and
    // version 7 all 26. Versions 1 and 2 have none, nor do 0x01234567 and 9, which fall outside
    // this range.
    const bool listed = v >= 1 && v <= 7;
    if (listed && v >= 3)
        params(0, 7);
    if (listed && v >= 4)
        params(7, 11);
    if (listed && v >= 5)
        params(11, 12);
    if (listed && v >= 6)
        params(12, 17);
    if (listed && v >= 7)
        params(17, 26);
}

// A file that cannot be opened gives an empty vector, so comparing a missing capture with an
// expected stream, which is never empty, fails as it should.
std::vector<std::uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
    // Stays -1 when the command could not be started, a value no exit code can have.
    int exitCode = -1;
    std::string out;
};

// Gives each test its own handheld, desktop and configuration folders and runs the built program
// on them through the shell. The tests then look at the exit code, the output and the files left
// behind.
class HotSyncEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        m_root = fs::temp_directory_path() /
                 ("hotsync-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "handheld");
        fs::create_directories(m_root / "desktop");
        // The child process inherits XDG_CONFIG_HOME, set below, so its users, queue and
        // registered conduits live here and the real configuration of whoever runs the tests is
        // left alone.
        fs::create_directories(m_root / "config");
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Runs hotsync with args; with a prefix, the prefix and args make the whole command.
    RunResult HotSync(const std::string& args, bool withConduit = true, const std::string& prefix = {})
    {
        // The shell parses the result, so arguments must bring their own quotes. The parts are
        // joined without a separator, which is why a prefix ends in a space.
        std::string command = prefix.empty() ? std::string("'") + KORVANE_HOTSYNC_PATH + "' " + args : prefix + args;
        if (withConduit)
            command += std::string(" --conduit '") + KORVANE_CONDUIT_PATH + "'";
        // Error output joins the normal output, so a test can look for a message without knowing
        // which stream it went to. It must come last, after the conduit option.
        command += " 2>&1";
        RunResult result;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return result;
        char chunk[4096];
        std::size_t n;
        // The pipe is read to its end before pclose. A child with more output than the pipe holds
        // would otherwise be cut off before it finished.
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            result.out.append(chunk, n);
        const int status = ::pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    // The extra text is appended directly after a quoted path, so it must begin with a space.
    // Passing an empty string leaves out --user.
    std::string SyncArgs(const std::string& extra = " --user Tester") const
    {
        return "sync --handheld '" + (m_root / "handheld").string() + "' --desktop '" + (m_root / "desktop").string() +
               "'" + extra;
    }
    fs::path UserFile(const std::string& name) const { return m_root / "desktop" / "Tester" / name; }
    // The name serves only as the file name; the database's own name is db.name. Tests pass a
    // separate file name when the database name contains characters unfit for one or is shared by
    // two databases.
    void SaveDb(const std::string& name, const TestPdbWriter& db, const std::string& file = {})
    {
        db.Save((m_root / "handheld" / ((file.empty() ? name : file) + ".pdb")).string());
    }

    fs::path m_root;
};
} // namespace

// Covers the record flags, both sample layouts, an unknown version and a truncated record in one
// database, then checks that the files from an earlier run are replaced.
TEST_F(HotSyncEndToEnd, DefaultActionWritesTheCaptureAndItsBackupByteForByte)
{
    const HeaderSpec header;
    TestPdbWriter db;
    db.name = "Run1";
    const auto p1 = SamplePacket(1000);
    auto p2 = SamplePacket(2000);
    const auto v2 = SampleV2(300, 1023);
    const auto v2short = SampleV2(50, 50);
    db.Add(HeaderRecord(header));
    db.Add(PacketRecord(p1));
    db.Add(PacketRecord(SamplePacket(5)), 0x80);        // deleted on the handheld: not exported
    db.Add(V2Record(v2), 0x40);                         // modified
    db.Add(PacketRecord(SamplePacket(6)), 0x80 | 0x08); // archived: not exported
    p2[1] = 7;                                          // an unknown version repeats the last sample
    db.Add(PacketRecord(p2));
    db.Add(V2Record(v2short, 20));                      // short: the rest reads as zeros
    SaveDb("Run1", db);
    // The folder must exist before the two older files are written, because an ofstream does not
    // create folders.
    fs::create_directories(UserFile(""));
    std::ofstream(UserFile("Run1.kcd")) << "an older capture";
    std::ofstream(UserFile("Run1.BAK")) << "its older backup";

    const RunResult run = HotSync(SyncArgs());
    ASSERT_EQ(run.exitCode, 0) << run.out;

    Stream expected;
    // Seven records become four samples: the header is not a sample, and the deleted and archived
    // records are left out.
    expected.U32(1).U16(4);
    ExpectV3(expected, p1);
    ExpectV2(expected, v2);
    // Stands for p2. Its version 7 is unknown, so the sample before it, v2, appears a second time.
    ExpectV2(expected, v2);
    // The 20 bytes of the short record hold 8 fields, so the other 14, boost among them, are
    // expected as zeros.
    std::array<std::uint16_t, 22> padded{};
    for (int i = 0; i < 8; ++i)
        padded[std::size_t(i)] = v2short[std::size_t(i)];
    ExpectV2(expected, padded);
    ExpectNotes(expected, "Tue, 14 Nov 2023", "10:13:20 PM");
    ExpectConfig(expected, header);
    EXPECT_EQ(ReadAll(UserFile("Run1.kcd")), expected.b);
    // The backup holds the new capture, not the older one that was in Run1.kcd before the sync.
    EXPECT_EQ(ReadAll(UserFile("Run1.BAK")), expected.b);

    // The desktop reads it as its own capture.
    std::uint32_t format = 0;
    std::vector<CDataPoint> samples;
    CNotesArray notes;
    CMainUnit unit;
    std::string error;
    ASSERT_TRUE(LoadCaptureFile(UserFile("Run1.kcd").string(), format, samples, notes, unit, error)) << error;
    // Stops the test on a wrong count, since the lines below index into the samples.
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[0].m_fO2Front, 5.0f);
    EXPECT_NEAR(samples[1].m_fBoost, 29.97, 0.01);
    EXPECT_EQ(samples[1].m_nFuelAdjust, -7);
    EXPECT_EQ(notes.GetValue(0), "Tue, 14 Nov 2023");
    EXPECT_EQ(unit.m_wSerialNumber, 4242);
    EXPECT_EQ(unit.m_nFuelMapSize, 117u);

    EXPECT_NE(run.out.find("Version: 3"), std::string::npos);
    EXPECT_NE(run.out.find("Version: 7"), std::string::npos);
}

TEST_F(HotSyncEndToEnd, EveryConfigurationVersionKeepsItsLayout)
{
    struct Case {
        std::uint32_t version;
        std::uint16_t firmware;
    };
    // The position is also the number in the database name: Cfg7 is version 7 with firmware 10001
    // and Cfg8 the same version with 10002. The size check at the end relies on this, so new cases
    // belong at the end.
    const Case cases[] = {{1, 10002}, {2, 10001}, {2, 10002}, {3, 10002}, {4, 98},   {5, 10002},
                          {6, 10002}, {7, 10001}, {7, 10002}, {0x01234567, 10002}, {9, 10002}};
    int index = 0;
    for (const Case& c : cases) {
        HeaderSpec header;
        header.version = c.version;
        header.firmware = c.firmware;
        // Midnight also checks the 12-hour clock, which has to show hour 0 as 12 AM.
        header.start = 2082844800u; // Thu, 01 Jan 1970 12:00:00 AM
        TestPdbWriter db;
        // The index moves on here, before the packet is built, so Cfg0 gets seed 1. The second
        // loop matches this with i + 1.
        db.name = "Cfg" + std::to_string(index++);
        db.Add(HeaderRecord(header)).Add(PacketRecord(SamplePacket(std::uint16_t(index))));
        SaveDb(db.name, db);
    }
    const RunResult run = HotSync(SyncArgs());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    index = 0;
    for (const Case& c : cases) {
        // The start time keeps its default here, which is harmless because ExpectConfig does not
        // read it; the 1970 date goes to ExpectNotes as text.
        HeaderSpec header;
        header.version = c.version;
        header.firmware = c.firmware;
        const int i = index++;
        Stream expected;
        expected.U32(1).U16(1);
        ExpectV3(expected, SamplePacket(std::uint16_t(i + 1)));
        ExpectNotes(expected, "Thu, 01 Jan 1970", "12:00:00 AM");
        ExpectConfig(expected, header);
        EXPECT_EQ(ReadAll(UserFile("Cfg" + std::to_string(i) + ".kcd")), expected.b) << "version " << c.version;
    }
    // Version 7 with 117-word maps is 528 bytes; with 33-word maps 192.
    EXPECT_EQ(fs::file_size(UserFile("Cfg8.kcd")) - fs::file_size(UserFile("Cfg7.kcd")), 528u - 192u);
}

// A header without packets still gives a capture with zero samples, while a database without
// records gives no file and only a line in the log. Neither makes the sync fail.
TEST_F(HotSyncEndToEnd, HeaderOnlyEmptyAndOddlyNamedDatabases)
{
    TestPdbWriter headerOnly;
    headerOnly.name = "Head";
    headerOnly.Add(HeaderRecord(HeaderSpec{}));
    SaveDb("Head", headerOnly);
    TestPdbWriter empty;
    empty.name = "Nothing";
    SaveDb("Nothing", empty);
    TestPdbWriter slashed;
    slashed.name = "../../Escape";
    slashed.Add(HeaderRecord(HeaderSpec{}));
    SaveDb("", slashed, "slashed");

    const RunResult run = HotSync(SyncArgs());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    Stream expected;
    expected.U32(1).U16(0);
    ExpectNotes(expected, "Tue, 14 Nov 2023", "10:13:20 PM");
    ExpectConfig(expected, HeaderSpec{});
    EXPECT_EQ(ReadAll(UserFile("Head.kcd")), expected.b);
    EXPECT_FALSE(fs::exists(UserFile("Nothing.kcd")));
    EXPECT_FALSE(fs::exists(UserFile("Nothing.BAK")));
    EXPECT_NE(run.out.find("Nothing holds no records"), std::string::npos) << run.out;
    // Slashes become %2F, which keeps the whole name a single file inside the user's folder. Taken
    // as a path from there, the name would lead to Escape.kcd directly under m_root, which the
    // last check rules out.
    EXPECT_EQ(ReadAll(UserFile("..%2F..%2FEscape.kcd")), expected.b);
    EXPECT_FALSE(fs::exists(m_root / "Escape.kcd"));
}

// Runs one database through several actions. An unusable argument ends with 2 before any sync, and
// an action the conduit refuses ends with 1.
TEST_F(HotSyncEndToEnd, ActionsAndTheirExitCodes)
{
    TestPdbWriter db;
    db.name = "Run1";
    db.Add(HeaderRecord(HeaderSpec{})).Add(PacketRecord(SamplePacket(1)));
    SaveDb("Run1", db);
    const auto handheldBefore = ReadAll(m_root / "handheld" / "Run1.pdb");

    struct Case {
        const char* action;
        int exitCode;
        bool fileWritten;
        const char* output;
    };
    const Case cases[] = {
        {"3", 0, false, "Desktop overwrites handheld is not available"},
        {"6", 0, false, ""},
        {"8", 1, false, "OpenConduit returned 0x1113"},
        {"x", 2, false, "--action must be a number"},
        {"0", 0, true, "Version: 3"}, // synchronise exports the captures like the default action
    };
    for (const Case& c : cases) {
        // Removes the captures of the case before, so that a file found afterwards was written by
        // this run.
        fs::remove_all(m_root / "desktop" / "Tester");
        const RunResult run = HotSync(SyncArgs(std::string(" --user Tester --action ") + c.action));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.action << ": " << run.out;
        EXPECT_EQ(fs::exists(UserFile("Run1.kcd")), c.fileWritten) << c.action;
        EXPECT_NE(run.out.find(c.output), std::string::npos) << c.action << ": " << run.out;
        // None of the records has a flag to clear, so the handheld file must come through every
        // action byte for byte.
        EXPECT_EQ(ReadAll(m_root / "handheld" / "Run1.pdb"), handheldBefore) << c.action;
    }
}

TEST_F(HotSyncEndToEnd, FailedSaveKeepsTheOldBackupAndIsReported)
{
    TestPdbWriter db;
    db.name = "Run1";
    db.Add(HeaderRecord(HeaderSpec{})).Add(PacketRecord(SamplePacket(1)));
    SaveDb("Run1", db);
    // This also creates the user's folder, which the backup file on the next line needs.
    fs::create_directories(UserFile("Run1.kcd")); // a folder where the file should go: the save fails
    std::ofstream(UserFile("Run1.BAK")) << "the last good backup";

    const RunResult run = HotSync(SyncArgs());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("Could not save the local database. Error Code 1120"), std::string::npos) << run.out;
    const auto bak = ReadAll(UserFile("Run1.BAK"));
    EXPECT_EQ(std::string(bak.begin(), bak.end()), "the last good backup");
}

TEST_F(HotSyncEndToEnd, FindsTheRegisteredConduitAndExplainsWhenThereIsNone)
{
    // Without --conduit the program has to look in its registry, which is still empty at this
    // point.
    const RunResult none = HotSync(SyncArgs(), false);
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.out.find("none registered for creator \"Kvne\""), std::string::npos) << none.out;

    // This is the folder the child finds through XDG_CONFIG_HOME, so what is registered here is
    // visible to the next run.
    CConduitManager manager((m_root / "config" / "hotsync").string());
    fs::create_directories(m_root / "config" / "hotsync");
    ASSERT_EQ(manager.Register("Kvne", 0), 0);
    ASSERT_EQ(manager.SetPath("Kvne", KORVANE_CONDUIT_PATH), 0);
    const RunResult registered = HotSync(SyncArgs(), false);
    EXPECT_EQ(registered.exitCode, 0) << registered.out;
}

TEST_F(HotSyncEndToEnd, InstallsQueuedFilesOnTheHandheldBeforeTheSync)
{
    fs::create_directories(m_root / "config" / "hotsync");
    CInstallAide aide((m_root / "config" / "hotsync").string());
    ASSERT_EQ(aide.AddUser("Tester"), kPalmOk);
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // queued.
    std::ofstream(m_root / "KorvanePalm.prc") << "handheld application";
    ASSERT_EQ(aide.QueueFile("Tester", (m_root / "KorvanePalm.prc").string()), kPalmOk);

    const RunResult run = HotSync(SyncArgs());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Installed KorvanePalm.prc"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(m_root / "handheld" / "KorvanePalm.prc"));
    // The queue was filled by this process and emptied by the child, so this shows that an
    // installed file does not stay queued for the next sync.
    EXPECT_TRUE(aide.ReadQueue().empty());
}

TEST_F(HotSyncEndToEnd, ConfigureWithoutADisplayChoosesNothing)
{
    for (const char* args : {"configure --user Tester", "configure"}) {
        // The options for env have to stand before the program, so the program's path is part of
        // the arguments here and the prefix is just env. With the three variables removed there is
        // no display to open.
        const RunResult run = HotSync(std::string("-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") +
                                      KORVANE_HOTSYNC_PATH + "' " + args, true, "env ");
        EXPECT_EQ(run.exitCode, 1) << args << ": " << run.out;
        EXPECT_NE(run.out.find("cancelled"), std::string::npos) << args << ": " << run.out;
    }
}

namespace {
// Returns the stored user list as text, or an empty string when the file does not exist.
std::string Users(const fs::path& config)
{
    const auto bytes = ReadAll(config / "hotsync" / "users");
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST_F(HotSyncEndToEnd, AddsAndListsHotSyncUsers)
{
    struct Case {
        std::string args;
        int exitCode;
        const char* output;
    };
    // The cases run in order and share one configuration folder: the second Bo is refused because
    // the first was added, and the final list shows both accepted names. The shell expands the
    // printf, so the program receives a real tab.
    const Case cases[] = {
        {"adduser 'Ann Smith'", 0, "added HotSync user \"Ann Smith\""},
        {"adduser Bo", 0, "added HotSync user \"Bo\""},
        {"adduser Bo", 2, "a HotSync user named \"Bo\" exists already"},
        {"adduser ''", 2, "must not be empty"},
        {"adduser \"$(printf 'Cy\\tD')\"", 2, "must not hold control characters"},
        {"adduser a/b", 2, "must not be"},
        {"adduser", 2, "adduser needs one NAME"},
        {"users", 0, "Ann Smith\nBo\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = HotSync(c.args, false);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.output), std::string::npos) << c.args << ": " << run.out;
    }
    // The refused names have left nothing in the file, which holds one name per line in the order
    // they were added.
    EXPECT_EQ(Users(m_root / "config"), "Ann Smith\nBo\n");
    // The installer's user is the first one.
    CInstallAide aide((m_root / "config" / "hotsync").string());
    std::string first;
    EXPECT_EQ(aide.GetUserName(0, first), kPalmOk);
    EXPECT_EQ(first, "Ann Smith");
}

// The stored choice decides a HotSync without --action; a choice for one HotSync only is used once.
TEST_F(HotSyncEndToEnd, SyncFollowsTheStoredChoiceOfAction)
{
    TestPdbWriter db;
    db.name = "Run1";
    db.Add(HeaderRecord(HeaderSpec{})).Add(PacketRecord(SamplePacket(1)));
    SaveDb("Run1", db);
    CHotSyncActions actions((m_root / "config" / "hotsync").string());
    // Stores "do nothing" for the next HotSync only, with handheld overwrites desktop as the
    // default to return to.
    ASSERT_EQ(actions.Choose("Tester", "Kvne", SyncType::kDoNothing, false, SyncType::kHandheldOverwritesDesktop), kPalmOk);

    struct Step {
        const char* extra;
        bool exported;
    };
    // The order matters. If the first step used up the stored choice, the second would export; if
    // the second did not use it up, the third would not.
    const Step steps[] = {
        {" --user Tester --action 6", false}, // --action wins and leaves the stored choice alone
        {" --user Tester", false},            // the one-time "do nothing"
        {" --user Tester", true},             // back to the default
    };
    for (const Step& step : steps) {
        fs::remove_all(m_root / "desktop" / "Tester");
        const RunResult run = HotSync(SyncArgs(step.extra));
        EXPECT_EQ(run.exitCode, 0) << step.extra << ": " << run.out;
        EXPECT_EQ(fs::exists(UserFile("Run1.kcd")), step.exported) << step.extra << ": " << run.out;
    }
    // With the one-time choice gone, the current action and the default are the same again.
    EXPECT_EQ(actions.Find("Tester", "Kvne"), (CHotSyncAction{2, 2}));

    // A default of "do nothing" holds for every HotSync; without --user the first user's counts.
    ASSERT_EQ(CInstallAide((m_root / "config" / "hotsync").string()).AddUser("Tester"), kPalmOk);
    ASSERT_EQ(actions.Choose("Tester", "Kvne", SyncType::kDoNothing, true, 2), kPalmOk);
    // Runs twice because a choice wrongly treated as one-time would still pass the first round.
    for (int i = 0; i < 2; ++i) {
        fs::remove_all(m_root / "desktop" / "Run1.kcd");
        const RunResult run = HotSync(SyncArgs(""));
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_FALSE(fs::exists(m_root / "desktop" / "Run1.kcd")) << run.out;
    }
}

TEST_F(HotSyncEndToEnd, DatabasesWithCollidingNamesAreAllKept)
{
    const HeaderSpec header;
    // Each pair is a database name and the file it is saved in. The first two would collide if a
    // slash became an underscore, and the last two have the same name in different files.
    const char* const names[][2] = {{"a/b", "a1"}, {"a_b", "a2"}, {"Run1", "r1"}, {"Run1", "r2"}};
    int seed = 1;
    for (const auto& name : names) {
        TestPdbWriter db;
        db.name = name[0];
        db.Add(HeaderRecord(header)).Add(PacketRecord(SamplePacket(std::uint16_t(seed++))));
        SaveDb("", db, name[1]);
    }
    const RunResult run = HotSync(SyncArgs());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Starts the seeds again in the order of the names above, so each file is checked against its
    // own packet: Run1 must hold seed 3 from r1 and Run1 (2) seed 4 from r2.
    seed = 1;
    for (const char* file : {"a%2Fb", "a_b", "Run1", "Run1 (2)"}) {
        Stream expected;
        expected.U32(1).U16(1);
        ExpectV3(expected, SamplePacket(std::uint16_t(seed++)));
        ExpectNotes(expected, "Tue, 14 Nov 2023", "10:13:20 PM");
        ExpectConfig(expected, header);
        EXPECT_EQ(ReadAll(UserFile(std::string(file) + ".kcd")), expected.b) << file;
        EXPECT_EQ(ReadAll(UserFile(std::string(file) + ".BAK")), expected.b) << file;
    }
    EXPECT_NE(run.out.find("Another database is named \"Run1\": the one in r2.pdb is synchronized as \"Run1 (2)\"."),
              std::string::npos)
        << run.out;
}

namespace {
void MoveFirstRecordPastTheEnd(const fs::path& pdb)
{
    auto bytes = ReadAll(pdb);
    TestPdbWriter::Set32(bytes, 78, 0x00FFFFFF);
    std::ofstream(pdb, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A folder where the backup copy goes fails its save as a full disk would.
void BlockTheBackup(const fs::path& user, const std::string& name)
{
    fs::create_directories(user / (name + ".BAK"));
}
} // namespace

// Each failure names the database and says what went wrong; the code alone says neither.
TEST_F(HotSyncEndToEnd, AFailedDatabaseIsNamedInTheLogWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& pdb, const fs::path& user)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"Damaged", [](const fs::path& pdb, const fs::path&) { MoveFirstRecordPastTheEnd(pdb); }, "Damaged.pdb: "},
        {"Huge", [](const fs::path& pdb, const fs::path&) { fs::resize_file(pdb, CPdbDatabase::kMaxFileSize + 1); },
         "Huge.pdb: larger than"},
        {"Backup", [](const fs::path&, const fs::path& user) { BlockTheBackup(user, "Backup"); }, "the backup copy"},
    };
    for (const Case& c : cases) {
        fs::remove_all(m_root / "handheld");
        fs::remove_all(m_root / "desktop");
        fs::create_directories(m_root / "handheld");
        fs::create_directories(UserFile(""));
        TestPdbWriter db;
        db.name = c.name;
        db.Add(HeaderRecord(HeaderSpec{})).Add(PacketRecord(SamplePacket(1)));
        SaveDb(c.name, db);
        c.spoil(m_root / "handheld" / (std::string(c.name) + ".pdb"), UserFile(""));
        const RunResult run = HotSync(SyncArgs());
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.out;
        const std::string line = std::string("Database \"") + c.name + "\" was not synchronized: ";
        const auto at = run.out.find(line);
        ASSERT_NE(at, std::string::npos) << c.name << ": " << run.out;
        const std::string rest = run.out.substr(at + line.size(), run.out.find('\n', at) - at - line.size());
        EXPECT_NE(rest.find(c.reason), std::string::npos) << c.name << ": " << rest;
        EXPECT_NE(rest.find("Error Code "), std::string::npos) << c.name << ": " << rest;
    }
}

// One database that fails, damaged or with a backup that cannot be written, keeps none of the
// others off the desktop: all of them are written, the failed one is named, and the HotSync
// reports the failure.
TEST_F(HotSyncEndToEnd, AFailedDatabaseKeepsNoOtherCaptureOffTheDesktop)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& pdb, const fs::path& user)> spoil;
        bool failedWritesItsCapture;
    };
    const Case cases[] = {
        {"damaged", [](const fs::path& pdb, const fs::path&) { MoveFirstRecordPastTheEnd(pdb); }, false},
        {"backup blocked", [](const fs::path&, const fs::path& user) { BlockTheBackup(user, "Run3"); }, true},
    };
    const char* const names[] = {"Run1", "Run2", "Run3", "Run4", "Run5"};
    for (const Case& c : cases) {
        fs::remove_all(m_root / "handheld");
        fs::remove_all(m_root / "desktop");
        fs::create_directories(m_root / "handheld");
        fs::create_directories(UserFile(""));
        for (const char* name : names) {
            TestPdbWriter db;
            db.name = name;
            db.Add(HeaderRecord(HeaderSpec{})).Add(PacketRecord(SamplePacket(1)));
            SaveDb(name, db);
        }
        c.spoil(m_root / "handheld" / "Run3.pdb", UserFile(""));
        const RunResult run = HotSync(SyncArgs());
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.out;
        EXPECT_NE(run.out.find("Database \"Run3\" was not synchronized: "), std::string::npos) << c.what << ": " << run.out;
        for (const char* name : names) {
            const bool failed = std::string(name) == "Run3";
            EXPECT_EQ(fs::is_regular_file(UserFile(std::string(name) + ".kcd")), !failed || c.failedWritesItsCapture)
                << c.what << ", " << name;
            EXPECT_EQ(fs::is_regular_file(UserFile(std::string(name) + ".BAK")), !failed) << c.what << ", " << name;
        }
    }
}

// A .pdb file that holds no readable database may be a capture that an interrupted copy cut short:
// each is named with its reason, every healthy capture is still written, and the HotSync fails.
TEST_F(HotSyncEndToEnd, FilesThatHoldNoDatabaseAreNamedAndTheHotSyncFails)
{
    struct Unreadable {
        std::string file;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    std::vector<Unreadable> unreadable = {
        {"F.pdb", [](const fs::path& path) { std::ofstream(path).flush(); }, "not a database: the file is empty"},
        {"G.pdb", [](const fs::path& path) { std::ofstream(path) << std::string(40, 'g'); },
         "not a database: the file is shorter than a database header"},
        {"H.pdb", [](const fs::path& path) { fs::create_directory(path); }, "not a database: not a regular file"},
        {"I.pdb", [](const fs::path& path) { fs::create_symlink("moved.pdb", path); },
         "cannot be read: No such file or directory"},
        {"K\x1b[2J.pdb", [](const fs::path& path) { std::ofstream(path).flush(); }, "not a database: the file is empty"},
    };
    // Permissions do not stop root; there the dangling link above stands for a file that cannot be read.
    if (::geteuid() != 0)
        unreadable.push_back({"J.pdb",
                              [](const fs::path& path) {
                                  std::ofstream(path) << std::string(100, 'j');
                                  fs::permissions(path, fs::perms::none);
                              },
                              "cannot be read: Permission denied"});
    for (const Unreadable& u : unreadable)
        u.make(m_root / "handheld" / u.file);
    const HeaderSpec header;
    const char* const captures[][2] = {{"Run1", "A"}, {"Run2", "Ha"}, {"Run3", "Z"}};
    for (const auto& capture : captures) {
        TestPdbWriter db;
        db.name = capture[0];
        db.Add(HeaderRecord(header)).Add(PacketRecord(SamplePacket(1)));
        SaveDb(db.name, db, capture[1]);
    }

    const RunResult run = HotSync(SyncArgs());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("OpenConduit returned 0x4005"), std::string::npos) << run.out;
    Stream expected;
    expected.U32(1).U16(1);
    ExpectV3(expected, SamplePacket(1));
    ExpectNotes(expected, "Tue, 14 Nov 2023", "10:13:20 PM");
    ExpectConfig(expected, header);
    for (const auto& capture : captures) {
        EXPECT_EQ(ReadAll(UserFile(std::string(capture[0]) + ".kcd")), expected.b) << capture[0];
        EXPECT_EQ(ReadAll(UserFile(std::string(capture[0]) + ".BAK")), expected.b) << capture[0];
    }
    for (const Unreadable& u : unreadable) {
        std::string shown;
        for (const char c : u.file)
            shown += c == '\x1b' ? std::string("\\x1b") : std::string(1, c);
        const std::string line = "File \"" + shown + "\" was not synchronized: " + u.reason + ". Error Code 4005\n";
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
    EXPECT_EQ(run.out.find("Database "), std::string::npos) << run.out; // every database was synchronized
    for (const char c : run.out)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
}

TEST_F(HotSyncEndToEnd, ControlCharactersOfANameAreEscapedInTheLogAndMappedInFileNames)
{
    TestPdbWriter db;
    // The hexadecimal escape ends at the bracket, which is not a hex digit, so the name holds the
    // single byte 0x1B followed by [2J. That byte is expected as %1B in the file name.
    db.name = "Run\x1b[2J";
    db.Add(HeaderRecord(HeaderSpec{})).Add(PacketRecord(SamplePacket(1)));
    SaveDb("", db, "esc");
    TestPdbWriter empty;
    empty.name = "Empty\x07";
    SaveDb("", empty, "empty");
    const RunResult run = HotSync(SyncArgs());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(fs::exists(UserFile("Run%1B[2J.kcd")));
    EXPECT_NE(run.out.find("Database Empty\\x07 holds no records"), std::string::npos) << run.out;
    // Newlines are the one control character allowed. The cast matters where char is signed: a
    // byte from 0x80 up would be negative and count as below 0x20.
    for (const char c : run.out)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
}

// A handheld database that cannot be written back (here its temporary file's name would be too
// long, which stops even root) still gives the capture and its backup.
TEST_F(HotSyncEndToEnd, AHandheldThatCannotBeWrittenBackStillGivesTheCapture)
{
    TestPdbWriter db;
    db.name = "Run1";
    db.Add(HeaderRecord(HeaderSpec{}), 0x40).Add(PacketRecord(SamplePacket(1)), 0x40); // modified: flags to clear
    // With .pdb added the name has 255 characters, the usual limit for a file name, so the file
    // itself can be created but a longer name derived from it cannot.
    SaveDb("", db, std::string(251, 'n'));
    const RunResult run = HotSync(SyncArgs());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(fs::exists(UserFile("Run1.kcd"))) << run.out;
    EXPECT_TRUE(fs::exists(UserFile("Run1.BAK"))) << run.out;
    EXPECT_NE(run.out.find("Database \"Run1\" was not synchronized: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("OpenConduit returned 0x4007"), std::string::npos) << run.out;
}

TEST_F(HotSyncEndToEnd, FifosWhereFilesAreReadAreRefusedWithoutBlocking)
{
    TestPdbWriter db;
    db.name = "Run1";
    db.Add(HeaderRecord(HeaderSpec{})).Add(PacketRecord(SamplePacket(1)));
    SaveDb("Run1", db);
    const fs::path registry = m_root / "config" / "hotsync";
    fs::create_directories(registry);
    ASSERT_TRUE(MakeFifo((m_root / "queued.prc").string()));
    std::ofstream(registry / "install-queue") << "Tester\t" << (m_root / "queued.prc").string() << "\n";
    ASSERT_TRUE(MakeFifo((m_root / "handheld" / "pipe.pdb").string()));
    // timeout: a blocked open ends the test as a failure instead of hanging it.
    const RunResult run = HotSync(SyncArgs(), true, "timeout 20 '" + std::string(KORVANE_HOTSYNC_PATH) + "' ");
    EXPECT_EQ(run.exitCode, 1) << run.out; // the FIFO is named as a file that holds no database
    EXPECT_NE(run.out.find("queued.prc: not a regular file"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("File \"pipe.pdb\" was not synchronized: not a database: not a regular file."),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(fs::exists(UserFile("Run1.kcd"))) << run.out;

    ASSERT_TRUE(MakeFifo((registry / "users").string()));
    const RunResult users = HotSync("users", false, "timeout 20 '" + std::string(KORVANE_HOTSYNC_PATH) + "' ");
    EXPECT_EQ(users.exitCode, 0) << users.out;

    ASSERT_TRUE(MakeFifo((m_root / "conduit.so").string()));
    const RunResult conduit = HotSync(SyncArgs(" --conduit '" + (m_root / "conduit.so").string() + "'"), false,
                                      "timeout 20 '" + std::string(KORVANE_HOTSYNC_PATH) + "' ");
    EXPECT_EQ(conduit.exitCode, 2) << conduit.out;
    EXPECT_NE(conduit.out.find("conduit.so: not a regular file"), std::string::npos) << conduit.out;
}

// Differs from the test without a display in that DISPLAY is set but names one where no server is
// expected, so the attempt to connect has to end in the same cancelled result.
TEST_F(HotSyncEndToEnd, ConfigureOnADisplayThatCannotBeReachedChoosesNothing)
{
    for (const char* args : {"configure --user Tester", "configure"}) {
        const RunResult run = HotSync(std::string("-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:4711 '") +
                                      KORVANE_HOTSYNC_PATH + "' " + args, true, "env ");
        EXPECT_EQ(run.exitCode, 1) << args << ": " << run.out;
        EXPECT_NE(run.out.find("cancelled"), std::string::npos) << args << ": " << run.out;
    }
}
