#include "platform/shell/DesktopFolders.h"

#include "platform/shell/tests/ChildProcess.h"
#include "testing/TempFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {
class DesktopFoldersTest : public ::testing::Test {
protected:
    CTempFolder m_root;
    CShellEnvironment m_env{m_root / "home", "", "", ""};
};

TEST(UserDirFromFile, ReadsTheKeysOfUserDirsDirs)
{
    const struct {
        const char* pText;
        const char* pExpected;
    } aCases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/ann/Desktop"},
        {"# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/ann/Schreibtisch"},
        {"XDG_DESKTOP_DIR=\"/data/desk top\"", "/data/desk top"},
        {"XDG_DESKTOP_DIR=\"$HOME/a\\\"b\"\n", "/home/ann/a\"b"},
        {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/ann"},
        {"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"\n", "/second"},
        {"XDG_DESKTOP_DIR=\"relative/desk\"\n", ""},
        {"XDG_DESKTOP_DIR=\"$HOMEWORK/x\"\n", ""},
        {"XDG_DESKTOP_DIR=\"/unterminated\n", ""},
        {"XDG_DESKTOP_DIR=$HOME/unquoted\n", ""},
        {" XDG_DESKTOP_DIR=\"/indented\"\n", ""},
        {"", ""},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(UserDirFromFile(c.pText, "XDG_DESKTOP_DIR", "/home/ann"), c.pExpected) << c.pText;
}

TEST_F(DesktopFoldersTest, DesktopPrefersTheUserDirThenFallsBackToHomeDesktop)
{
    EXPECT_EQ(DesktopFolder(m_env), "") << "no desktop folder exists";

    m_root.MakeFolder("home/Desktop");
    EXPECT_EQ(DesktopFolder(m_env), m_root / "home/Desktop");

    m_root.Write("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    EXPECT_EQ(DesktopFolder(m_env), m_root / "home/Desktop") << "a named folder that does not exist gives way";
    m_root.MakeFolder("home/Bureau");
    EXPECT_EQ(DesktopFolder(m_env), m_root / "home/Bureau");

    // The config folder follows XDG_CONFIG_HOME.
    m_env.strConfigHome = m_root / "config";
    m_root.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + (m_root / "elsewhere") + "\"\n");
    m_root.MakeFolder("elsewhere");
    EXPECT_EQ(DesktopFolder(m_env), m_root / "elsewhere");
}

TEST_F(DesktopFoldersTest, DesktopFromTheEnvironmentWhenTheFileNamesNone)
{
    m_root.MakeFolder("home/Desktop");
    m_root.MakeFolder("envdesk");
    m_env.strDesktopDir = m_root / "envdesk";
    EXPECT_EQ(DesktopFolder(m_env), m_root / "envdesk");
    m_env.strDesktopDir = "relative";
    EXPECT_EQ(DesktopFolder(m_env), m_root / "home/Desktop");
}

TEST_F(DesktopFoldersTest, StartupAndProgramsAreMadeBelowTheBaseFolders)
{
    EXPECT_EQ(StartupFolder(m_env), m_root / "home/.config/autostart");
    EXPECT_EQ(ProgramsFolder(m_env), m_root / "home/.local/share/applications");
    struct stat info {};
    ASSERT_EQ(::stat((m_root / "home/.local/share/applications").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    m_env.strConfigHome = m_root / "cfg";
    m_env.strDataHome = m_root / "data";
    EXPECT_EQ(StartupFolder(m_env), m_root / "cfg/autostart");
    EXPECT_EQ(ProgramsFolder(m_env), m_root / "data/applications");
}

TEST_F(DesktopFoldersTest, FolderThatCannotBeHadIsAbsent)
{
    // A file where the folder belongs, and an environment with no usable home.
    m_env.strConfigHome = m_root.Write("cfg", "not a folder");
    m_env.strDataHome = m_root / "data";
    m_root.Write("data/applications", "not a folder");
    EXPECT_EQ(StartupFolder(m_env), "");
    EXPECT_EQ(ProgramsFolder(m_env), "");

    const CShellEnvironment homeless{"", "relative", "relative", ""};
    EXPECT_EQ(DesktopFolder(homeless), "");
    EXPECT_EQ(StartupFolder(homeless), "");
    EXPECT_EQ(ProgramsFolder(homeless), "");
}
TEST_F(DesktopFoldersTest, NamedPipeAsUserDirsIsPassedOverWithoutWaiting)
{
    m_root.MakeFolder("home/Desktop");
    m_root.MakeFolder("home/.config");
    ASSERT_EQ(::mkfifo((m_root / "home/.config/user-dirs.dirs").c_str(), 0600), 0);
    const std::optional<int> result = ResultInChild([&] { return DesktopFolder(m_env) == m_root / "home/Desktop" ? 0 : 1; });
    EXPECT_EQ(result, 0);
}
} // namespace
