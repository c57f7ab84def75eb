#include "headunit/MapImport.h"

#include "capture/CaptureStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class MapImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("korvane-mapimport-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Save(const std::string& name, const CMainUnit& unit, int samples)
    {
        const std::string path = (m_folder / name).string();
        std::string error;
        CNotesArray notes;
        notes.Add("Track", "Dry");
        EXPECT_TRUE(SaveCaptureFile(path, 1, std::vector<CDataPoint>(static_cast<std::size_t>(samples)), notes, unit, error))
            << error;
        return path;
    }

    std::filesystem::path m_folder;
};

// A map cell from a running value, counted from -limit up and wrapped round inside -limit..limit.
std::int16_t CellInRange(int value, int limit)
{
    return static_cast<std::int16_t>(value % (2 * limit + 1) - limit);
}

// A head-unit record with the given firmware (10002 and later: 250-RPM rows; 10001: 1000-RPM
// rows), its maps filled from `seed` within the cells' ranges and every tuning parameter set.
CMainUnit Unit(std::uint16_t firmware, int seed)
{
    CMainUnit unit;
    unit.m_Info.m_wFirmwareVersion = firmware;
    unit.SetRpmStep(unit.HasFineRpmMaps() ? 250 : 1000);
    for (std::size_t i = 0; i < unit.m_wFuelMap.size(); ++i) {
        unit.m_wFuelMap[i] = CellInRange(seed + static_cast<int>(i), kFuelCellLimit);
        unit.m_wTimingMap[i] = CellInRange(seed + static_cast<int>(i), kTimingCellLimit);
    }
    std::uint16_t value = static_cast<std::uint16_t>(seed);
    for (std::uint16_t* word : {&unit.m_wSerialNumber, &unit.m_wMasClampHigh, &unit.m_wInputCamType,
                                &unit.m_wOutputCamType, &unit.m_wForceMasBypass, &unit.m_wForceCamBypass,
                                &unit.m_wInjectorScale, &unit.m_wStockInjectorCc, &unit.m_wCurrentInjectorCc,
                                &unit.m_wLowMedSwitch, &unit.m_wMedHighSwitch, &unit.m_wIdleSmoothing,
                                &unit.m_wDecelSmoothing, &unit.m_wMasClampLow, &unit.m_wAnalogOut[0],
                                &unit.m_wAnalogOut[3], &unit.m_wMasTranslation, &unit.m_wKnockSensorType,
                                &unit.m_wKnockDisplay, &unit.m_wKnockThreshold, &unit.m_wKnockAddFuel,
                                &unit.m_wKnockRetard, &unit.m_wCapabilities[0]})
        *word = ++value;
    return unit;
}
} // namespace

TEST_F(MapImportTest, MapsOfTheSameGeometryAreCopiedWordForWord)
{
    for (int samples : {0, 30}) {  // a map file and a captured-data file
        const CMainUnit file = Unit(20000, 100);
        CMainUnit target = Unit(20000, 5000);
        const CMainUnit before = target;
        MapImportResult result;
        std::string error;
        ASSERT_TRUE(ImportFromFile(Save("same.kmp", file, samples), {true, true, false}, target, result, error)) << error;
        EXPECT_TRUE(result.bFuelImported);
        EXPECT_TRUE(result.bTimingImported);
        EXPECT_FALSE(result.bOtherImported);
        EXPECT_EQ(target.m_wFuelMap, file.m_wFuelMap);
        EXPECT_EQ(target.m_wTimingMap, file.m_wTimingMap);
        EXPECT_EQ(target.m_wSerialNumber, before.m_wSerialNumber);
        EXPECT_EQ(target.m_nFuelMapSize, before.m_nFuelMapSize);
    }
}

TEST_F(MapImportTest, OnlyTheAskedMapIsImported)
{
    const CMainUnit file = Unit(20000, 100);
    CMainUnit target = Unit(20000, 5000);
    const CMainUnit before = target;
    MapImportResult result;
    std::string error;
    ASSERT_TRUE(ImportFromFile(Save("timing.kmp", file, 0), {false, true, false}, target, result, error));
    EXPECT_FALSE(result.bFuelImported);
    EXPECT_EQ(target.m_wFuelMap, before.m_wFuelMap);
    EXPECT_EQ(target.m_wTimingMap, file.m_wTimingMap);
}

TEST_F(MapImportTest, ACoarseMapIsInterpolatedForAFineHeadUnit)
{
    const CMainUnit file = Unit(10001, 0);  // 33 words: fuel cell i holds i - 50
    CMainUnit target = Unit(20000, 5000);
    MapImportResult result;
    std::string error;
    ASSERT_TRUE(ImportFromFile(Save("coarse.kmp", file, 0), {true, false, false}, target, result, error));
    EXPECT_EQ(target.m_wFuelMap[0], -50);              // idle kept
    EXPECT_EQ(target.m_wFuelMap[1], -49);              // 1000 RPM Low
    EXPECT_EQ(target.m_wFuelMap[1 + 4 * 1], -48);      // 1250: -49 + (1 x 4 + 2) / 4
    EXPECT_EQ(target.m_wFuelMap[1 + 4 * 4], -45);      // 2000 RPM: the file's row 1
    EXPECT_EQ(target.m_wFuelMap[1 + 4 * 28 + 3], -18); // 8000 RPM WOT
}

TEST_F(MapImportTest, AFineMapGivesItsThousandRpmRowsToACoarseHeadUnit)
{
    const CMainUnit file = Unit(20000, 0);  // 117 words
    CMainUnit target = Unit(10001, 5000);
    MapImportResult result;
    std::string error;
    ASSERT_TRUE(ImportFromFile(Save("fine.kcd", file, 10), {false, true, false}, target, result, error));
    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(target.m_wTimingMap[static_cast<std::size_t>(1 + 4 * k + c)],
                      file.m_wTimingMap[static_cast<std::size_t>(1 + 16 * k + c)]);
}

TEST_F(MapImportTest, OtherParametersKeepTheHeadUnitsIdentityAndInjectorScale)
{
    const CMainUnit file = Unit(20000, 100);
    CMainUnit target = Unit(20000, 5000);
    target.m_Info.m_wFirmwareVersion = 20001;
    const CMainUnit before = target;
    MapImportResult result;
    std::string error;
    ASSERT_TRUE(ImportFromFile(Save("other.kcd", file, 5), {false, false, true}, target, result, error));
    EXPECT_TRUE(result.bOtherImported);
    EXPECT_EQ(target.m_wSerialNumber, file.m_wSerialNumber);
    EXPECT_EQ(target.m_wMasClampHigh, file.m_wMasClampHigh);
    EXPECT_EQ(target.m_wStockInjectorCc, file.m_wStockInjectorCc);
    EXPECT_EQ(target.m_wMasClampLow, file.m_wMasClampLow);
    EXPECT_EQ(target.m_wAnalogOut, file.m_wAnalogOut);
    EXPECT_EQ(target.m_wKnockRetard, file.m_wKnockRetard);
    EXPECT_EQ(target.m_wInjectorScale, before.m_wInjectorScale);
    EXPECT_EQ(target.m_wCapabilities, before.m_wCapabilities);
    EXPECT_EQ(target.m_Info.m_wFirmwareVersion, 20001);
    EXPECT_EQ(target.m_wFuelMap, before.m_wFuelMap);
}

TEST_F(MapImportTest, ARecordWithoutParametersImportsNone)
{
    CMainUnit file = Unit(20000, 100);
    file.m_wMasClampHigh = 0;
    CMainUnit target = Unit(20000, 5000);
    const CMainUnit before = target;
    MapImportResult result;
    std::string error;
    ASSERT_TRUE(ImportFromFile(Save("bare.kmp", file, 0), {false, false, true}, target, result, error));
    EXPECT_FALSE(result.bOtherImported);
    EXPECT_EQ(target.m_wSerialNumber, before.m_wSerialNumber);
}

TEST_F(MapImportTest, AFileThatIsNotAStreamChangesNothing)
{
    const std::string good = Save("good.kcd", Unit(20000, 100), 40);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case { const char* name; std::string content; };
    const Case cases[] = {
        {"cut.kcd", bytes.substr(0, bytes.size() - 3)},
        {"count.kcd", std::string("\x01\0\0\0\xFF\xFF\xFF\xFF\xFF\x7F", 10)},
        {"empty.kmp", ""},
    };
    for (const Case& c : cases) {
        const std::string path = (m_folder / c.name).string();
        std::ofstream(path, std::ios::binary) << c.content;
        CMainUnit target = Unit(20000, 5000);
        const CMainUnit before = target;
        MapImportResult result;
        std::string error;
        EXPECT_FALSE(ImportFromFile(path, {true, true, true}, target, result, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(target.m_wFuelMap, before.m_wFuelMap) << c.name;
        EXPECT_EQ(target.m_wSerialNumber, before.m_wSerialNumber) << c.name;
    }
    CMainUnit target;
    MapImportResult result;
    std::string error;
    EXPECT_FALSE(ImportFromFile((m_folder / "missing.kmp").string(), {true, false, false}, target, result, error));
}

TEST_F(MapImportTest, ANamedPipeIsRefusedAtOnceAndChangesNothing)
{
    const std::filesystem::path pipe = m_folder / "maps.kmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    CMainUnit target = Unit(20000, 5000);
    const CMainUnit before = target;
    MapImportResult result;
    std::string error;
    EXPECT_FALSE(ImportFromFile(pipe.string(), {true, true, true}, target, result, error));
    EXPECT_EQ(error, "cannot read " + pipe.string() + ": not a regular file");
    EXPECT_EQ(target.m_wFuelMap, before.m_wFuelMap);
}

// Cells outside what the grid accepts are clamped to the same limits as typed ones before they
// reach the record (and from there the head unit), and the result says how many were.
TEST_F(MapImportTest, CellsOutsideTheGridsLimitsAreClampedAndCounted)
{
    struct Case { std::uint16_t firmware; std::int16_t fuel; std::int16_t timing; std::int16_t expectFuel;
                  std::int16_t expectTiming; bool clamped; };
    const Case cases[] = {
        {20000, 32767, -32768, 50, -15, true},
        {20000, -51, 16, -50, 15, true},
        {20000, 50, -15, 50, -15, false},
        {10001, -32768, 32767, -50, 15, true},  // a coarse file resampled for a fine head unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        CMainUnit file = Unit(c.firmware, 7);
        file.m_wFuelMap.fill(c.fuel);
        file.m_wTimingMap.fill(c.timing);
        CMainUnit target = Unit(20000, 5000);
        MapImportResult result;
        std::string error;
        ASSERT_TRUE(ImportFromFile(Save("wild.kmp", file, 0), {true, true, false}, target, result, error)) << error;
        const int nCells = static_cast<int>(target.m_nFuelMapSize);
        for (int i = 0; i < CMainUnit::kMapWords; ++i) {
            ASSERT_EQ(target.m_wFuelMap[static_cast<std::size_t>(i)], c.expectFuel) << i;
            ASSERT_EQ(target.m_wTimingMap[static_cast<std::size_t>(i)], c.expectTiming) << i;
        }
        EXPECT_EQ(result.nFuelCellsClamped, c.clamped ? nCells : 0);
        EXPECT_EQ(result.nTimingCellsClamped, c.clamped ? nCells : 0);
    }
}
