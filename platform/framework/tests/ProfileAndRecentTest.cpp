#include "platform/settings/MemoryProfileStore.h"
#include "platform/framework/QSettingsProfileStore.h"
#include "platform/framework/RecentFileList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(QSettingsProfileStore, KeepsIntegersAndBytesUnderSlashSections)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/Korvane.conf";
    {
        CQSettingsProfileStore store(file);
        EXPECT_TRUE(store.WriteProfileInt("Settings\\Windows\\Win3", "Left", -12));
        EXPECT_TRUE(store.WriteProfileString("Settings\\Notes\\Field0", "Value", "caf\xe9 ; \"x\""));
        EXPECT_TRUE(store.WriteProfileString("Settings", "Word", "abc"));
        EXPECT_TRUE(store.Flush());
    }
    CQSettingsProfileStore store(file);
    EXPECT_EQ(store.GetProfileInt("Settings\\Windows\\Win3", "Left", 0), -12);
    EXPECT_EQ(store.GetProfileString("Settings\\Notes\\Field0", "Value", ""), "caf\xe9 ; \"x\"");
    EXPECT_EQ(store.GetProfileInt("Settings", "Word", 7), 7);       // a text is no integer
    EXPECT_EQ(store.GetProfileInt("Settings", "Missing", 30), 30);
    EXPECT_EQ(store.GetProfileString("Settings", "Missing", "d"), "d");

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    EXPECT_TRUE(text.contains("[Settings]"));
    EXPECT_TRUE(text.contains("Windows\\Win3\\Left=-12") || text.contains("Windows/Win3/Left=-12"))
        << text.toStdString();
}

TEST(QSettingsProfileStore, UsesTheOrganisationAndApplicationFile)
{
    CQSettingsProfileStore store("OrvellSoftware", "Korvane");
    EXPECT_TRUE(store.FileName().endsWith("/OrvellSoftware/Korvane.conf")) << store.FileName().toStdString();
    EXPECT_TRUE(store.FileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

TEST(RecentFileList, NewestFirstOncePerFileAtMostItsSize)
{
    CRecentFileList list(6);
    for (int i = 1; i <= 8; ++i)
        list.Add("/d/run" + std::to_string(i) + ".kcd");
    list.Add("/d/./run5.kcd"); // the same file as run5
    ASSERT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list[0], "/d/./run5.kcd");
    EXPECT_EQ(list[1], "/d/run8.kcd");
    EXPECT_EQ(list[5], "/d/run3.kcd");

    CMemoryProfileStore store;
    EXPECT_TRUE(list.Save(store));
    CRecentFileList loaded(6);
    loaded.Load(store);
    EXPECT_EQ(loaded.GetFiles(), list.GetFiles());
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1", ""), "/d/./run5.kcd");

    list.Remove(0);
    list.Remove(10); // no such entry: nothing
    EXPECT_EQ(list.GetCount(), 5);
}

} // namespace
