#include "platform/shell/ShellLink.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
TEST(ShellLink, ProgramLinkIsALauncher)
{
    CTempFolder folder;
    CShellLink link(CShellLink::EKind::Program);
    link.SetPath("/opt/My \"Korvane\"/Win32/KorvaneW");
    link.SetDescription("Korvane Windows Software");
    link.SetIcon("korvane");
    ASSERT_TRUE(link.Save(folder / "Korvane Win.desktop")) << link.Error();
    EXPECT_EQ(CTempFolder::Read(folder / "Korvane Win.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Korvane Win\n"
              "Comment=Korvane Windows Software\n"
              "Icon=korvane\n"
              "Exec=\"/opt/My \\\\\"Korvane\\\\\"/Win32/KorvaneW\"\n"
              "Terminal=false\n");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "Korvane Win.desktop").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
}

TEST(ShellLink, DocumentLinkOpensTheDocumentAndReplacesAnOlderLink)
{
    // A menu lists only entries of type Application, so a document is opened by xdg-open.
    CTempFolder folder;
    folder.Write("Korvane Manual.desktop", "old");
    CShellLink link(CShellLink::EKind::Document);
    link.SetPath("/opt/Kor vane $1/Docs/manual.pdf");
    link.SetDescription("Korvane Install/User's Manual");
    link.SetIcon("korvane");
    ASSERT_TRUE(link.Save(folder / "Korvane Manual.desktop")) << link.Error();
    EXPECT_EQ(CTempFolder::Read(folder / "Korvane Manual.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Korvane Manual\n"
              "Comment=Korvane Install/User's Manual\n"
              "Icon=korvane\n"
              "Exec=xdg-open \"/opt/Kor vane \\\\$1/Docs/manual.pdf\"\n"
              "Terminal=false\n");
}

TEST(ShellLink, RelativeTargetBecomesAbsolute)
{
    CShellLink link(CShellLink::EKind::Program);
    link.SetPath("Korvane/Win32/KorvaneW");
    const std::string strText = link.Text("Korvane Win");
    EXPECT_NE(strText.find("Exec=\"" + std::filesystem::current_path().string() + "/Korvane/Win32/KorvaneW\"\n"),
              std::string::npos)
        << strText;
}

TEST(ShellLink, TargetsNoEntryCanHoldAreRefusedAndLeaveNothing)
{
    const struct {
        const char* pCase;
        std::string strTarget;
    } aCases[] = {
        {"not UTF-8", "/opt/\xff/KorvaneW"},
        {"line feed", "/opt/a\nExec=rm -rf ~/KorvaneW"},
        {"escape character", "/opt/a\x1b[2J/KorvaneW"},
        {"NUL", std::string("/opt/a\0b/KorvaneW", 17)},
        {"delete", "/opt/a\x7f/KorvaneW"},
        {"no target", ""},
    };
    for (const CShellLink::EKind kind : {CShellLink::EKind::Program, CShellLink::EKind::Document}) {
        for (const auto& c : aCases) {
            CTempFolder folder;
            CShellLink link(kind);
            link.SetPath(c.strTarget);
            EXPECT_FALSE(link.Save(folder / "Korvane Win.desktop")) << c.pCase;
            EXPECT_FALSE(link.Error().empty()) << c.pCase;
            EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << c.pCase;
        }
    }
}

TEST(ShellLink, LinkInAMissingFolderFails)
{
    CTempFolder folder;
    CShellLink link(CShellLink::EKind::Document);
    link.SetPath("/opt/Korvane/Docs/manual.pdf");
    EXPECT_FALSE(link.Save(folder / "missing/Korvane Manual.desktop"));
    EXPECT_FALSE(link.Error().empty());
}
} // namespace
