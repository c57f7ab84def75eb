#include "platform/shell/FileTypeRegistration.h"

#include "platform/shell/tests/ChildProcess.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {
class FileTypeRegistrationTest : public ::testing::Test {
protected:
    std::string EntryPath() const { return m_root / "data/applications/Korvane.Document.desktop"; }
    std::string MimePath() const { return m_root / "data/mime/packages/Korvane.Document.xml"; }

    CTempFolder m_root;
    CShellEnvironment m_env{m_root / "home", m_root / "config", m_root / "data", ""};
};

TEST_F(FileTypeRegistrationTest, WritesTheMimeTypeAndAnEntryThatTakesTheFileAsArgument)
{
    std::string strError;
    ASSERT_TRUE(RegisterCapturedDataFileType("/opt/Korvane $x/Win32/KorvaneW", m_env, &strError)) << strError;
    EXPECT_EQ(CTempFolder::Read(EntryPath()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Korvane\n"
              "Comment=Korvane Data File\n"
              "Icon=korvane\n"
              "Exec=\"/opt/Korvane \\\\$x/Win32/KorvaneW\" %f\n"
              "MimeType=application/x-korvane-document;\n"
              "NoDisplay=true\n"
              "Terminal=false\n");
    const std::string strXml = CTempFolder::Read(MimePath());
    EXPECT_NE(strXml.find("<mime-type type=\"application/x-korvane-document\">"), std::string::npos) << strXml;
    EXPECT_NE(strXml.find("<comment>Korvane Data File</comment>"), std::string::npos) << strXml;
    EXPECT_NE(strXml.find("<glob pattern=\"*.kcd\"/>"), std::string::npos) << strXml;
    EXPECT_NE(strXml.find("<icon name=\"korvane\"/>"), std::string::npos) << strXml;
}

TEST_F(FileTypeRegistrationTest, NamedPipeInPlaceOfTheEntryIsReplacedWithoutWaiting)
{
    // Every start compares the entry with what it should hold: a pipe planted there must not
    // hold the program up.
    m_root.MakeFolder("data/applications");
    ASSERT_EQ(::mkfifo(EntryPath().c_str(), 0600), 0);
    const std::optional<int> result = ResultInChild([&] { return RegisterCapturedDataFileType("/opt/a/KorvaneW", m_env, nullptr) ? 0 : 1; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CTempFolder::Read(EntryPath()), CapturedDataDesktopEntry("/opt/a/KorvaneW"));
}

TEST_F(FileTypeRegistrationTest, EveryStartLeavesUpToDateFilesAloneAndFollowsAMovedProgram)
{
    ASSERT_TRUE(RegisterCapturedDataFileType("/opt/a/KorvaneW", m_env, nullptr));
    const auto stamp = std::filesystem::last_write_time(EntryPath());
    std::filesystem::last_write_time(EntryPath(), stamp - std::chrono::hours(1));
    ASSERT_TRUE(RegisterCapturedDataFileType("/opt/a/KorvaneW", m_env, nullptr));
    EXPECT_EQ(std::filesystem::last_write_time(EntryPath()), stamp - std::chrono::hours(1));

    ASSERT_TRUE(RegisterCapturedDataFileType("/opt/b/KorvaneW", m_env, nullptr));
    EXPECT_NE(CTempFolder::Read(EntryPath()).find("Exec=\"/opt/b/KorvaneW\" %f\n"), std::string::npos);
}

TEST_F(FileTypeRegistrationTest, FailuresAreReported)
{
    std::string strError;
    for (const char* pProgram : {"/opt/\xff/KorvaneW", "/opt/a\nMimeType=text/plain;/KorvaneW", "/opt/a\x1b]0;b/KorvaneW"}) {
        strError.clear();
        EXPECT_FALSE(RegisterCapturedDataFileType(pProgram, m_env, &strError)) << pProgram;
        EXPECT_FALSE(strError.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(EntryPath()));

    strError.clear();
    const CShellEnvironment homeless{"", "", "relative", ""};
    EXPECT_FALSE(RegisterCapturedDataFileType("/opt/KorvaneW", homeless, &strError));
    EXPECT_FALSE(strError.empty());

    strError.clear();
    m_root.Write("data/applications", "a file where the folder belongs");
    EXPECT_FALSE(RegisterCapturedDataFileType("/opt/KorvaneW", m_env, &strError));
    EXPECT_FALSE(strError.empty());
}
} // namespace
