#include "desktop/config/LoggerCfgProvider.h"

#include "capture/TestSettingsProvider.h"
#include "platform/settings/MemoryProfileStore.h"

#include <gtest/gtest.h>

TEST(LoggerCfgProvider, CoreCodeReadsAndWritesTheSettingsRecord)
{
    CLoggerCfg cfg;
    cfg.Load(CMemoryProfileStore());
    cfg.m_nSpare2Function = 3;
    cfg.m_nDefaultPlotTime = 12;
    cfg.m_bRememberActiveViews = false;
    cfg.m_windows[12].SetYRange(10.0, 20.0);
    cfg.m_windows[8].SetShow(false);
    CLoggerCfgProvider provider(cfg);
    CScopedSettingsProvider installed(provider);

    ISettingsProvider& settings = GetSettingsProvider();
    EXPECT_EQ(settings.GetSpare2Function(), 3);
    EXPECT_EQ(settings.GetDefaultPlotTime(), 12);
    EXPECT_FALSE(settings.GetRememberActiveViews());
    EXPECT_FALSE(settings.GetWindowShow(8));
    EXPECT_TRUE(settings.GetWindowShow(9));
    double lo = 0, hi = 0;
    EXPECT_TRUE(settings.GetWindowYRange(12, lo, hi));
    EXPECT_EQ(hi, 20.0);
    EXPECT_FALSE(settings.GetWindowYRange(13, lo, hi));
    EXPECT_EQ(settings.GetDefaultNotes().GetSize(), 19);

    EXPECT_FALSE(settings.GetWindowRestore(6));
    settings.SetWindowRestore(6, true);
    EXPECT_TRUE(cfg.m_windows[6].GetRestore());
    // No record past the last window id.
    settings.SetWindowRestore(27, true);
    EXPECT_FALSE(settings.GetWindowRestore(27));
    EXPECT_FALSE(settings.GetWindowShow(-1));
}

TEST(LoggerCfgProvider, TheDefaultProviderAnswersLikeAFirstStart)
{
    CLoggerCfg cfg;
    cfg.Load(CMemoryProfileStore());
    const ISettingsProvider defaults;
    for (int id = 0; id < CLoggerCfg::kWindowCount; ++id)
        EXPECT_EQ(defaults.GetWindowRestore(id), cfg.m_windows[static_cast<std::size_t>(id)].GetRestore()) << id;
    ASSERT_EQ(defaults.GetDefaultNotes().GetSize(), cfg.m_defaultNotes.GetSize());
    for (int j = 0; j < cfg.m_defaultNotes.GetSize(); ++j) {
        EXPECT_EQ(defaults.GetDefaultNotes().GetName(j), cfg.m_defaultNotes.GetName(j));
        EXPECT_EQ(defaults.GetDefaultNotes().GetValue(j), cfg.m_defaultNotes.GetValue(j));
    }
    EXPECT_EQ(defaults.GetDefaultPlotTime(), cfg.m_nDefaultPlotTime);
}
