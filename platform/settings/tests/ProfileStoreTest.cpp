#include "platform/settings/MemoryProfileStore.h"

#include "testing/CommaDecimalLocale.h"

#include <gtest/gtest.h>

TEST(ProfileStore, SectionsUseSlashesWhateverSeparatorTheCallerWrote)
{
    EXPECT_EQ(ProfileSectionPath("Settings\\Windows\\Win3"), "Settings/Windows/Win3");
    CMemoryProfileStore store;
    store.WriteProfileInt("Settings\\Windows\\Win3", "Show", 0);
    EXPECT_EQ(store.GetProfileInt("Settings/Windows/Win3", "Show", 1), 0);
    EXPECT_EQ(store.SectionCount(), 1);
}

TEST(ProfileStore, MissingOrNonIntegerEntriesGiveTheDefault)
{
    CMemoryProfileStore store;
    EXPECT_EQ(store.GetProfileInt("Settings", "DefaultPlotTime", 30), 30);
    EXPECT_EQ(store.GetProfileString("Settings", "Name", "none"), "none");
    store.WriteProfileString("Settings", "DefaultPlotTime", "12 seconds");
    EXPECT_EQ(store.GetProfileInt("Settings", "DefaultPlotTime", 30), 30);
    store.WriteProfileInt("Settings", "DefaultPlotTime", -7);
    EXPECT_EQ(store.GetProfileInt("Settings", "DefaultPlotTime", 30), -7);
}

TEST(ProfileStore, IntegerTexts)
{
    struct Case { const char* text; bool valid; int value; };
    const Case cases[] = {
        {"0", true, 0},           {"-1", true, -1},   {"+5", true, 5},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"", false, 0},     {"12x", false, 0},
        {" 3", false, 0},         {"-", false, 0},    {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseProfileInt(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        if (c.valid && parsed) {
            EXPECT_EQ(*parsed, c.value) << c.text;
        }
    }
}

TEST(ProfileStore, RealNumbersAreWrittenLikePercentFAndReadLikeStrtod)
{
    EXPECT_EQ(FormatProfileDouble(10.5), "10.500000");
    EXPECT_EQ(FormatProfileDouble(-100000.0), "-100000.000000");
    EXPECT_EQ(FormatProfileDouble(0.0000004), "0.000000");
    EXPECT_EQ(FormatProfileDouble(1.0 / 3.0), "0.333333");
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"10.5", 10.5}, {"  -2.25", -2.25}, {"3.5abc", 3.5}, {"abc", 0.0}, {"", 0.0},
        {"1e3", 1000.0}, {"10,5", 10.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseProfileDouble(c.text), c.value) << c.text;
}

TEST(ProfileStore, RealNumberTextsIgnoreACommaDecimalLocale)
{
    CCommaDecimalLocale comma;
    if (!comma.Available())
        GTEST_SKIP() << "no comma-decimal locale could be made on this machine";
    EXPECT_EQ(FormatProfileDouble(10.5), "10.500000");
    EXPECT_EQ(ParseProfileDouble("10.5"), 10.5);
    EXPECT_EQ(ParseProfileDouble("10,5"), 10.0);
}
