#include "capture/Archive.h"
#include "capture/SafeFileWriter.h"
#include "capture/tests/HexBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::vector<std::uint8_t> Stored(const std::function<void(CArchive&)>& store)
{
    CArchive ar;
    store(ar);
    return ar.TakeBuffer();
}

std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CArchiveException& e) {
        return e.what();
    }
    return "(no error)";
}
} // namespace

TEST(ArchiveTest, NumbersAreLittleEndianAndReadBack)
{
    const auto bytes = Stored([](CArchive& ar) {
        ar.WriteU8(0xAB);
        ar.WriteU16(0x1234);
        ar.WriteU32(0x89ABCDEF);
        ar.WriteI32(-2);
        ar.WriteF32(-1.5f);
    });
    EXPECT_EQ(ToHex(bytes), Hex("AB 3412 EFCDAB89 FEFFFFFF 0000C0BF"));

    CArchive ar(bytes.data(), bytes.size());
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_EQ(ar.ReadU8(), 0xAB);
    EXPECT_EQ(ar.ReadU16(), 0x1234);
    EXPECT_EQ(ar.ReadU32(), 0x89ABCDEFu);
    EXPECT_EQ(ar.BytesRemaining(), 8u);
    EXPECT_EQ(ar.ReadI32(), -2);
    EXPECT_EQ(ar.ReadF32(), -1.5f);
    EXPECT_EQ(ar.BytesRemaining(), 0u);
}

TEST(ArchiveTest, CountTakesItsShortFormBelow65535AndItsLongFormFromThereOn)
{
    const struct {
        std::size_t count;
        const char* hex;
    } cases[] = {
        {0, "0000"},
        {65534, "FEFF"},
        {65535, "FFFF FFFF0000"},
        {65536, "FFFF 00000100"},
    };
    for (const auto& c : cases) {
        const auto bytes = Stored([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(ToHex(bytes), Hex(c.hex)) << c.count;
        CArchive ar(bytes.data(), bytes.size());
        EXPECT_EQ(ar.ReadCount(0), c.count);
    }
}

TEST(ArchiveTest, StringTakesTheShortestOfItsThreePrefixes)
{
    const struct {
        std::size_t length;
        const char* prefix;
    } cases[] = {
        {0, "00"},
        {254, "FE"},
        {255, "FF FF00"},
        {65533, "FF FDFF"},
        {65534, "FF FFFF FEFF0000"},
        {70000, "FF FFFF 70110100"},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        const auto bytes = Stored([&](CArchive& ar) { ar.WriteString(text); });
        const std::string prefix = Hex(c.prefix);
        ASSERT_EQ(bytes.size(), prefix.size() / 2 + c.length) << c.length;
        EXPECT_EQ(ToHex(bytes.data(), prefix.size() / 2), prefix) << c.length;
        CArchive ar(bytes.data(), bytes.size());
        EXPECT_EQ(ar.ReadString(), text);
        EXPECT_EQ(ar.BytesRemaining(), 0u);
    }
}

TEST(ArchiveTest, ReaderAcceptsTheLongerPrefixesForShortTexts)
{
    for (const char* hex : {"03 616263", "FF 0300 616263", "FF FFFF 03000000 616263"}) {
        const auto bytes = FromHex(hex);
        CArchive ar(bytes.data(), bytes.size());
        EXPECT_EQ(ar.ReadString(), "abc") << hex;
    }
}

TEST(ArchiveTest, TextsKeepEveryByte)
{
    const std::vector<std::string> texts = {std::string("\xB0" "F\0\xFF", 4), "", "plain"};
    const auto bytes = Stored([&](CArchive& ar) { ar.WriteTextArray(texts); });
    EXPECT_EQ(ToHex(bytes), Hex("0300 04B04600FF 00 05706C61696E"));
    CArchive ar(bytes.data(), bytes.size());
    EXPECT_EQ(ar.ReadTextArray(), texts);
}

TEST(ArchiveTest, BadInputFailsWithWhatWasCutShortOrImpossible)
{
    const struct {
        const char* hex;
        std::function<void(CArchive&)> read;
        const char* error;
    } cases[] = {
        {"010203", [](CArchive& ar) { ar.ReadU32(); }, "cut short"},
        {"", [](CArchive& ar) { ar.ReadU8(); }, "cut short"},
        {"FFFF FFFFFFFF 00000000", [](CArchive& ar) { ar.ReadCount(4); }, "count 4294967295 exceeds the 4 bytes left"},
        {"0300 00000000", [](CArchive& ar) { ar.ReadCount(4); }, "count 3 exceeds the 4 bytes left"},
        {"FF FFFF 00286BEE 616263", [](CArchive& ar) { ar.ReadString(); },
         "text length 4000000000 exceeds the 3 bytes left"},
        {"FF 03", [](CArchive& ar) { ar.ReadString(); }, "cut short"},
        {"0500 00 00", [](CArchive& ar) { ar.ReadTextArray(); }, "count 5 exceeds the 2 bytes left"},
        {"0200 01 61 05 6162", [](CArchive& ar) { ar.ReadTextArray(); },
         "text 2 of 2: text length 5 exceeds the 2 bytes left"},
    };
    for (const auto& c : cases) {
        const auto bytes = FromHex(c.hex);
        CArchive ar(bytes.data(), bytes.size());
        EXPECT_EQ(ErrorOf([&] { c.read(ar); }), c.error) << c.hex;
    }
}

TEST(ArchiveTest, StoringAndLoadingAreNotMixed)
{
    CArchive storing;
    EXPECT_TRUE(storing.IsStoring());
    EXPECT_NE(ErrorOf([&] { storing.ReadU16(); }), "(no error)");

    const std::uint8_t byte = 1;
    CArchive loading(&byte, 1);
    EXPECT_NE(ErrorOf([&] { loading.WriteU16(1); }), "(no error)");
    EXPECT_EQ(loading.ReadU8(), 1);
}

class ArchiveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("archive-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

TEST_F(ArchiveFileTest, FileSinkWritesWhatMemoryHoldsAndFromFileReadsItBack)
{
    // More than the file sink's buffer, so it flushes on the way.
    const std::string big(3 << 20, 'k');
    const auto store = [&](CArchive& ar) {
        ar.WriteU32(7);
        ar.WriteString(big);
        ar.WriteU16(9);
    };
    const auto expected = Stored(store);

    const std::string path = (m_dir / "out.kcd").string();
    CSafeFileWriter file;
    ASSERT_TRUE(file.Open(path));
    CArchive ar(file);
    store(ar);
    ar.Flush();
    ASSERT_TRUE(file.Commit()) << file.Error();

    CArchive in = CArchive::FromFile(path);
    EXPECT_EQ(in.BytesRemaining(), expected.size());
    EXPECT_EQ(in.ReadU32(), 7u);
    EXPECT_EQ(in.ReadString(), big);
    EXPECT_EQ(in.ReadU16(), 9);
}

TEST_F(ArchiveFileTest, FromFileNamesTheFileItCannotRead)
{
    const std::string missing = (m_dir / "missing.kcd").string();
    EXPECT_NE(ErrorOf([&] { CArchive::FromFile(missing); }).find(missing), std::string::npos);
    EXPECT_NE(ErrorOf([&] { CArchive::FromFile(m_dir.string()); }).find("not a regular file"), std::string::npos);
}
