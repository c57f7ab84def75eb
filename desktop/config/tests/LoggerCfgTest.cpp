#include "desktop/config/LoggerCfg.h"

#include "platform/settings/MemoryProfileStore.h"
#include "testing/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {
std::vector<std::string> BuiltInNoteNames()
{
    return {"Date", "Time", "Temperature", "Tire Pressure", "Boost", "Track", "Track Conditions",
            "60 ft ET", "330 ft ET", "660 ft ET", "660 ft MPH", "1000 ft ET", "1320 ft ET", "1320 ft MPH",
            "Comment 1", "Comment 2", "Comment 3", "Comment 4", "Comment 5"};
}

CLoggerCfg Loaded(const CMemoryProfileStore& store)
{
    CLoggerCfg cfg;
    cfg.Load(store);
    return cfg;
}

// A record with every field away from its defaults.
void FillRecord(CWindowCfg& record, int i)
{
    record.SetRect(10 + i, 20 + i, 300 + i, 200 + i);
    record.SetStatus(i % 3);
    record.SetYRange(-1.5 * i, 2.25 * i + 1.0);
    record.SetRestore(i % 2 == 0);
    record.SetShow(i % 3 != 0);
}
} // namespace

TEST(LoggerCfg, AnEmptyStoreGivesEveryDefault)
{
    const CMemoryProfileStore store;
    const CLoggerCfg cfg = Loaded(store);
    EXPECT_TRUE(cfg.m_bRememberActiveViews);
    EXPECT_TRUE(cfg.m_bRememberWindowSettings);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 30);
    EXPECT_EQ(cfg.m_nSerialPortNum, 1);
    EXPECT_EQ(cfg.m_nSpare1Function, 0);
    EXPECT_EQ(cfg.m_nSpare2Function, 0);
    EXPECT_EQ(cfg.m_nMapSensorType, 0);
    EXPECT_FALSE(cfg.m_bLayoutSaved);

    const std::set<int> restored = {2, 3, 4, 5, 7, 10, 12, 13, 14, 17, 21, 22, 23};
    for (int i = 0; i < CLoggerCfg::kWindowCount; ++i) {
        const CWindowCfg& record = cfg.m_windows[static_cast<std::size_t>(i)];
        EXPECT_EQ(record.GetRestore(), restored.count(i) == 1) << "window " << i;
        EXPECT_TRUE(record.GetShow()) << "window " << i;
        EXPECT_EQ(record.GetStatus(), 0);
        EXPECT_FALSE(record.HasRect()) << "window " << i;
        EXPECT_FALSE(record.HasYRange()) << "window " << i;
    }

    const auto names = BuiltInNoteNames();
    ASSERT_EQ(cfg.m_defaultNotes.m_aNames, names);
    ASSERT_EQ(cfg.m_defaultNotes.m_aValues.size(), names.size());
    for (std::size_t j = 0; j < names.size(); ++j)
        EXPECT_EQ(cfg.m_defaultNotes.m_aValues[j], j < 14 ? "Unknown" : "") << names[j];
}

TEST(LoggerCfg, ASavedRunReloadsWithTheSameValuesAndMarksTheLayout)
{
    CLoggerCfg cfg;
    cfg.m_bRememberActiveViews = false;
    cfg.m_bRememberWindowSettings = false;
    cfg.m_nDefaultPlotTime = 45;
    cfg.m_nSerialPortNum = 4;
    cfg.m_nSpare1Function = 1;
    cfg.m_nSpare2Function = 8;
    cfg.m_nMapSensorType = 2;
    for (int i = 0; i < CLoggerCfg::kWindowCount; ++i)
        FillRecord(cfg.m_windows[static_cast<std::size_t>(i)], i);
    cfg.m_defaultNotes.m_aNames = {"Track", "Driver"};
    cfg.m_defaultNotes.m_aValues = {"Dry \"fast\"", "\xE9t\xE9"};

    CMemoryProfileStore store;
    ASSERT_TRUE(cfg.Save(store));
    // 7 settings, 27 records with 4 + 3 + 2 values, 50 note fields with 2.
    EXPECT_EQ(store.EntryCount(), 7 + 27 * 9 + 50 * 2);
    EXPECT_EQ(store.SectionCount(), 1 + 27 + 50);

    const CLoggerCfg back = Loaded(store);
    EXPECT_TRUE(back.m_bLayoutSaved);
    EXPECT_FALSE(back.m_bRememberActiveViews);
    EXPECT_FALSE(back.m_bRememberWindowSettings);
    EXPECT_EQ(back.m_nDefaultPlotTime, 45);
    EXPECT_EQ(back.m_nSerialPortNum, 4);
    EXPECT_EQ(back.m_nSpare1Function, 1);
    EXPECT_EQ(back.m_nSpare2Function, 8);
    EXPECT_EQ(back.m_nMapSensorType, 2);
    for (int i = 0; i < CLoggerCfg::kWindowCount; ++i) {
        const CWindowCfg& a = cfg.m_windows[static_cast<std::size_t>(i)];
        const CWindowCfg& b = back.m_windows[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.m_nLeft, a.m_nLeft);
        EXPECT_EQ(b.m_nTop, a.m_nTop);
        EXPECT_EQ(b.m_nWidth, a.m_nWidth);
        EXPECT_EQ(b.m_nHeight, a.m_nHeight);
        EXPECT_EQ(b.GetStatus(), a.GetStatus());
        EXPECT_EQ(b.m_dMinValue, a.m_dMinValue);
        EXPECT_EQ(b.m_dMaxValue, a.m_dMaxValue);
        EXPECT_EQ(b.GetRestore(), a.GetRestore()) << "window " << i;
        EXPECT_EQ(b.GetShow(), a.GetShow());
    }
    // 50 fields come back; those past the two saved are empty pairs.
    ASSERT_EQ(back.m_defaultNotes.m_aNames.size(), 50u);
    EXPECT_EQ(back.m_defaultNotes.m_aNames[0], "Track");
    EXPECT_EQ(back.m_defaultNotes.m_aValues[0], "Dry \"fast\"");
    EXPECT_EQ(back.m_defaultNotes.m_aValues[1], "\xE9t\xE9");
    EXPECT_EQ(back.m_defaultNotes.m_aNames[2], "");
    EXPECT_EQ(back.m_defaultNotes.m_aValues[49], "");
}

TEST(LoggerCfg, AFirstRunSavesEverySectionButNoUnsavedRectangleOrRange)
{
    CMemoryProfileStore store;
    Loaded(store).Save(store);
    for (int i = 0; i < CLoggerCfg::kWindowCount; ++i) {
        const std::string section = CLoggerCfg::WindowSection(i);
        EXPECT_TRUE(store.HasEntry(section, "Restore"));
        EXPECT_TRUE(store.HasEntry(section, "Show"));
        EXPECT_TRUE(store.HasEntry(section, "Status"));
        EXPECT_FALSE(store.HasEntry(section, "Left"));
        EXPECT_FALSE(store.HasEntry(section, "MinValue"));
    }
    for (int j = 0; j < CLoggerCfg::kNoteFieldCount; ++j)
        EXPECT_TRUE(store.HasEntry(CLoggerCfg::NoteSection(j), "Name"));
    // The 19 built-in notes were saved, so the next start reads them as 50 fields.
    EXPECT_EQ(store.GetProfileString("Settings\\Notes\\Field13", "Name", ""), "1320 ft MPH");
    EXPECT_EQ(store.GetProfileString("Settings\\Notes\\Field19", "Name", "x"), "");
    EXPECT_TRUE(Loaded(store).m_bLayoutSaved);
}

TEST(LoggerCfg, APartialRectangleIsNotSavedAndStaysStale)
{
    CMemoryProfileStore store;
    store.WriteProfileInt("Settings\\Windows\\Win5", "Left", 40);
    CLoggerCfg cfg = Loaded(store);
    int left = 7, top = 7, width = 7, height = 7;
    EXPECT_FALSE(cfg.m_windows[5].GetRect(left, top, width, height));
    EXPECT_EQ(left, 7);
    cfg.Save(store);
    EXPECT_EQ(store.GetProfileInt("Settings\\Windows\\Win5", "Left", 0), 40);
    EXPECT_FALSE(store.HasEntry("Settings\\Windows\\Win5", "Top"));
}

TEST(LoggerCfg, ValueRanges)
{
    struct Case { const char* min; const char* max; bool saved; double lo; double hi; };
    const Case cases[] = {
        {"10.5", nullptr, false, 0, 0},
        {nullptr, "20", false, 0, 0},
        {"10.5", "", false, 0, 0},
        {"10.5", "20", true, 10.5, 20.0},
        {"-100000.000000", "20", false, 0, 0},  // the unset mark read back
        {"abc", "20", true, 0.0, 20.0},         // a text that is no number reads as 0.0
        {"1,5", "2.5", true, 1.0, 2.5},
        {"nan", "20", false, 0, 0},             // ranges that no graph can span
        {"-5", "inf", false, 0, 0},
        {"-1e300", "20", false, 0, 0},
        {"-1e9", "1e9", true, -1e9, 1e9},
    };
    for (const Case& c : cases) {
        CMemoryProfileStore store;
        if (c.min)
            store.WriteProfileString("Settings\\Windows\\Win12", "MinValue", c.min);
        if (c.max)
            store.WriteProfileString("Settings\\Windows\\Win12", "MaxValue", c.max);
        double lo = 99, hi = 99;
        const bool saved = Loaded(store).m_windows[12].GetYRange(lo, hi);
        EXPECT_EQ(saved, c.saved) << (c.min ? c.min : "-") << " " << (c.max ? c.max : "-");
        if (c.saved && saved) {
            EXPECT_EQ(lo, c.lo);
            EXPECT_EQ(hi, c.hi);
        }
    }
}

TEST(LoggerCfg, RangesAreWrittenAsPercentFTexts)
{
    CLoggerCfg cfg;
    cfg.m_windows[12].SetYRange(10.5, -0.25);
    CMemoryProfileStore store;
    cfg.Save(store);
    EXPECT_EQ(store.GetProfileString("Settings\\Windows\\Win12", "MinValue", ""), "10.500000");
    EXPECT_EQ(store.GetProfileString("Settings\\Windows\\Win12", "MaxValue", ""), "-0.250000");
}

TEST(LoggerCfg, RangesSurviveACommaDecimalLocale)
{
    CCommaDecimalLocale comma;
    if (!comma.Available())
        GTEST_SKIP() << "no comma-decimal locale could be made on this machine";
    CLoggerCfg cfg;
    cfg.m_windows[3].SetYRange(0.5, 4.75);
    CMemoryProfileStore store;
    cfg.Save(store);
    EXPECT_EQ(store.GetProfileString("Settings\\Windows\\Win3", "MaxValue", ""), "4.750000");
    double lo = 0, hi = 0;
    ASSERT_TRUE(Loaded(store).m_windows[3].GetYRange(lo, hi));
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(hi, 4.75);
}

TEST(LoggerCfg, OneStoredNoteNameGivesFiftyFieldsNotTheBuiltInOnes)
{
    CMemoryProfileStore store;
    store.WriteProfileString("Settings\\Notes\\Field3", "Name", "Fuel");
    const CLoggerCfg cfg = Loaded(store);
    ASSERT_EQ(cfg.m_defaultNotes.m_aNames.size(), 50u);
    ASSERT_EQ(cfg.m_defaultNotes.m_aValues.size(), 50u);
    EXPECT_EQ(cfg.m_defaultNotes.m_aNames[3], "Fuel");
    EXPECT_EQ(cfg.m_defaultNotes.m_aNames[0], "");
}

TEST(LoggerCfg, RestoreFlagsComeFromTheStoreOnlyOnceALayoutWasSaved)
{
    CMemoryProfileStore store;
    store.WriteProfileInt("Settings\\Windows\\Win6", "Restore", 1);   // not a default view
    store.WriteProfileInt("Settings\\Windows\\Win2", "Restore", 0);   // a default view
    CLoggerCfg cfg = Loaded(store);
    EXPECT_FALSE(cfg.m_bLayoutSaved);
    EXPECT_FALSE(cfg.m_windows[6].GetRestore());
    EXPECT_TRUE(cfg.m_windows[2].GetRestore());

    store.WriteProfileInt("Settings\\Windows\\Win26", "Restore", 0);
    cfg = Loaded(store);
    EXPECT_TRUE(cfg.m_bLayoutSaved);
    EXPECT_TRUE(cfg.m_windows[6].GetRestore());
    EXPECT_FALSE(cfg.m_windows[2].GetRestore());
    EXPECT_TRUE(cfg.m_windows[3].GetRestore());  // missing: default 1
    EXPECT_FALSE(cfg.m_windows[26].GetRestore());
}

// Numbers out of range are taken as they are, and written back so: the plot time's users guard
// their arithmetic, and a port outside the listed ones still names its own device. A list choice
// that is no entry of its list would select no conversion, so it becomes the default entry.
TEST(LoggerCfg, NumbersOutOfRangeAreKeptAndListChoicesOutsideTheirListsAreNot)
{
    struct Case { const char* entry; int stored; int CLoggerCfg::*field; int expected; };
    const Case cases[] = {
        {"DefaultPlotTime", 2147483647, &CLoggerCfg::m_nDefaultPlotTime, 2147483647},
        {"DefaultPlotTime", 7200, &CLoggerCfg::m_nDefaultPlotTime, 7200},
        {"DefaultPlotTime", 0, &CLoggerCfg::m_nDefaultPlotTime, 0},
        {"DefaultPlotTime", -2147483647 - 1, &CLoggerCfg::m_nDefaultPlotTime, -2147483647 - 1},
        {"SerialPortNum", 12, &CLoggerCfg::m_nSerialPortNum, 12},
        {"SerialPortNum", 42, &CLoggerCfg::m_nSerialPortNum, 42},
        {"SerialPortNum", 0, &CLoggerCfg::m_nSerialPortNum, 0},
        {"SerialPortNum", 7, &CLoggerCfg::m_nSerialPortNum, 7},
        {"Spare1Function", 2, &CLoggerCfg::m_nSpare1Function, 0},
        {"Spare1Function", 1, &CLoggerCfg::m_nSpare1Function, 1},
        {"Spare2Function", 9, &CLoggerCfg::m_nSpare2Function, 0},
        {"Spare2Function", -1, &CLoggerCfg::m_nSpare2Function, 0},
        {"Spare2Function", 8, &CLoggerCfg::m_nSpare2Function, 8},
        {"MapSensorType", 3, &CLoggerCfg::m_nMapSensorType, 0},
        {"MapSensorType", 2, &CLoggerCfg::m_nMapSensorType, 2},
    };
    for (const Case& c : cases) {
        CMemoryProfileStore store;
        store.WriteProfileInt("Settings", c.entry, c.stored);
        const CLoggerCfg cfg = Loaded(store);
        EXPECT_EQ(cfg.*c.field, c.expected) << c.entry << " " << c.stored;
        CMemoryProfileStore saved;
        cfg.Save(saved);
        EXPECT_EQ(saved.GetProfileInt("Settings", c.entry, -99), c.expected) << c.entry << " " << c.stored;
    }
}

TEST(LoggerCfg, WindowRecordsOutOfRangeAreDroppedOrMasked)
{
    CMemoryProfileStore store;
    const auto writeRect = [&](int id, int left, int top, int width, int height) {
        const std::string section = CLoggerCfg::WindowSection(id);
        store.WriteProfileInt(section, "Left", left);
        store.WriteProfileInt(section, "Top", top);
        store.WriteProfileInt(section, "Width", width);
        store.WriteProfileInt(section, "Height", height);
    };
    writeRect(2, 10, 20, 2147483647, 300);
    writeRect(3, -40000, 20, 300, 200);
    writeRect(4, -20, 30, 32767, 400);
    store.WriteProfileInt(CLoggerCfg::WindowSection(5), "Status", 0x7FFFFFFF);
    store.WriteProfileInt(CLoggerCfg::WindowSection(6), "Status", 2);
    const CLoggerCfg cfg = Loaded(store);
    EXPECT_FALSE(cfg.m_windows[2].HasRect());
    EXPECT_FALSE(cfg.m_windows[3].HasRect());
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(cfg.m_windows[4].GetRect(left, top, width, height));
    EXPECT_EQ(left, -20);
    EXPECT_EQ(width, 32767);
    EXPECT_EQ(cfg.m_windows[5].GetStatus(), CWindowCfg::kStatusMinimized | CWindowCfg::kStatusMaximized);
    EXPECT_EQ(cfg.m_windows[6].GetStatus(), CWindowCfg::kStatusMaximized);
}

TEST(LoggerCfg, PlotTimeSetterIgnoresLessThanOneSecond)
{
    CLoggerCfg cfg;
    cfg.SetDefaultPlotTime(0);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 30);
    cfg.SetDefaultPlotTime(-5);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 30);
    cfg.SetDefaultPlotTime(1);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 1);
    cfg.SetDefaultPlotTime(7200);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 7200);
    cfg.SetDefaultPlotTime(2147483647);
    EXPECT_EQ(cfg.m_nDefaultPlotTime, 2147483647);
}

TEST(WindowCfg, ARectangleOrRangeCountsOnlyWhenComplete)
{
    struct Case { int l, t, w, h; bool saved; };
    const Case cases[] = {{0, 0, 100, 100, true}, {-1, 0, 100, 100, false}, {0, 0, 100, -1, false},
                          {-2, -3, 10, 10, true}};
    for (const Case& c : cases) {
        CWindowCfg record;
        record.SetRect(c.l, c.t, c.w, c.h);
        int l = 5, t = 5, w = 5, h = 5;
        EXPECT_EQ(record.GetRect(l, t, w, h), c.saved);
        if (c.saved) {
            EXPECT_EQ((std::vector<int>{l, t, w, h}), (std::vector<int>{c.l, c.t, c.w, c.h}));
        } else {
            EXPECT_EQ(l, 5);
        }
    }
    CWindowCfg record;
    record.SetYRange(-100000.0, 5.0);
    double lo = 1, hi = 1;
    EXPECT_FALSE(record.GetYRange(lo, hi));
    record.SetYRange(-99999.99, 5.0);
    EXPECT_TRUE(record.GetYRange(lo, hi));
    EXPECT_EQ(lo, -99999.99);
}
