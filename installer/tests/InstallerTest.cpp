// The installer run as the user runs it: a child process in a distribution folder, its answers
// scripted on standard input, with a home folder of its own.
#include "capture/CaptureStream.h"
#include "installer/Installer.h"
#include "platform/palm/ConduitManager.h"
#include "platform/palm/InstallAide.h"
#include "platform/shell/IconTheme.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const std::string kWelcome =
    "Welcome to the Korvane setup.\n\n"
    "Korvane setup will install all of the Korvane Windows software to your hard disk,\n"
    "configure the software, and install the Palm conduit and software so that\n"
    "you'll be able to HotSync your Korvane data files to your computer.\n\n"
    "Press ENTER to continue. \n";
const std::string kCopies =
    "Copying files...\n"
    " * KorvaneW       : ok.\n"
    " * KorvanePalm.prc: ok.\n"
    " * libKorvaneCn.so: ok.\n"
    " * libkorvane_sync.so: ok.\n"
    " * hotsync        : ok.\n"
    " * manual.pdf     : ok.\n"
    " * Sample1.kcd    : ok.\n"
    "\n";
const std::string kLinks =
    "Creating Korvane Win desktop shortcut... done.\n"
    "Creating Korvane manual desktop shortcut... done.\n"
    "Creating Windows start menu shortcuts... done.\n";
const std::string kHandheldDone =
    "Setting up Palm PRC file for the next HotSync... done.\n"
    "Installing Palm conduit... done.\n";
const std::string kShortcutNote =
    "A shortcut to the Korvane Win application has been placed\n"
    "on your desktop.  Double-click it to start Korvane Win.\n\n";
const std::string kHandheldNote =
    "To install the Korvane Palm software, simply HotSync your\n"
    "Palm organizer and the Korvane Palm application will be\n"
    "installed automatically.\n\n";
const std::string kSummaryDone = "\nAll software successfully installed.\n\n" + kShortcutNote + kHandheldNote;
const std::string kSummaryWindowsOnly =
    "\nAll Windows software successfully installed.\n\n" + kShortcutNote +
    "The installation of your Korvane Palm software was not successful,\n"
    "perhaps because you don't have the Palm HotSync manager installed.\n"
    "After making changes to fix this problem, just re-run this setup\n"
    "program to install the Palm conduit and Korvane Palm application.\n\n"
    "The setup program will not destroy any of your Korvane Win settings\n"
    "or data files, so it's always safe to run it again.\n\n";
const std::string kExit = "Press ENTER to exit the installer. \n";

struct CRun {
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strDist = m_root.MakeFolder("dist");
        m_strHome = m_root.MakeFolder("home");
        m_root.MakeFolder("home/Desktop");
        WriteDistributionFile("setup", "installer", 0755);
        WriteDistributionFile("KorvaneW", "desktop program", 0755);
        WriteDistributionFile("KorvanePalm.prc", "handheld application", 0644);
        WriteDistributionFile("libKorvaneCn.so", "conduit", 0755);
        WriteDistributionFile("libkorvane_sync.so", "sync manager", 0755);
        WriteDistributionFile("hotsync", "hotsync host", 0755);
        for (const int nSize : kProgramIconSizes)
            WriteDistributionFile(ProgramIconFileName(nSize), "icon " + std::to_string(nSize), 0644);
        WriteDistributionFile("manual.pdf", "%PDF manual", 0644);
        WriteDistributionFile("Sample1.kcd", std::string("capture\0bytes", 13), 0644);
        m_root.Write("home/.config/hotsync/users", "Ann\n");
    }

    void WriteDistributionFile(const std::string& strName, const std::string& strBytes, mode_t mode)
    {
        ::chmod(m_root.Write("dist/" + strName, strBytes).c_str(), mode);
    }

    std::string Prompt() const { return "Install the software to [" + m_strHome + "/Korvane]: "; }
    std::string Installed(const std::string& strPath) const { return m_strHome + "/Korvane/" + strPath; }

    // Runs the installer in the distribution folder with the input, HOME set to the test's home
    // and the XDG variables unset, so every folder follows from the home folder.
    CRun RunInstaller(const std::string& strInput)
    {
        const std::string strInputFile = m_root.Write("input", strInput);
        const std::string strOutFile = m_root / "stdout";
        const std::string strErrFile = m_root / "stderr";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int in = ::open(strInputFile.c_str(), O_RDONLY);
            const int out = ::open(strOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(strErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
                ::chdir(m_strDist.c_str()) != 0)
                ::_exit(127);
            ::setenv("HOME", m_strHome.c_str(), 1);
            for (const char* pName : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR", "XDG_CONFIG_DIRS"})
                ::unsetenv(pName);
            ::alarm(60); // an installer that hangs is killed, and the test fails
            ::execl(KORVANE_INSTALLER_PROGRAM, "installer", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        CRun run;
        int nStatus = 0;
        if (pid > 0 && ::waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus))
            run.nExit = WEXITSTATUS(nStatus);
        run.strOut = CTempFolder::Read(strOutFile);
        run.strErr = CTempFolder::Read(strErrFile);
        return run;
    }

    CTempFolder m_root;
    std::string m_strDist;
    std::string m_strHome;
};

// The first group of pattern that matched, of every line of the command's output that holds key.
std::vector<std::string> Lines(const std::string& strCommand, const std::string& strKey, const std::string& strPattern)
{
    std::vector<std::string> aFound;
    std::FILE* pPipe = ::popen(strCommand.c_str(), "r");
    if (pPipe == nullptr)
        return aFound;
    const std::regex key(strKey);
    const std::regex pattern(strPattern);
    char aLine[4096];
    while (std::fgets(aLine, sizeof aLine, pPipe) != nullptr) {
        std::smatch match;
        const std::string strLine = aLine;
        if (!std::regex_search(strLine, key) || !std::regex_search(strLine, match, pattern))
            continue;
        for (std::size_t i = 1; i < match.size(); ++i)
            if (match[i].matched) {
                aFound.push_back(match[i].str());
                break;
            }
    }
    ::pclose(pPipe);
    return aFound;
}

mode_t ModeOf(const std::string& strPath)
{
    struct stat info {};
    return ::stat(strPath.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST_F(InstallerTest, HappyPathInstallsEverything)
{
    const CRun run = RunInstaller("\n\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strErr, "");
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "\n" + kCopies + kLinks + kHandheldDone + kSummaryDone + kExit);

    for (const char* pFolder : {"Win32", "Palm", "Conduit", "Firmware", "Docs", "Sample Data Files"})
        EXPECT_TRUE(std::filesystem::is_directory(Installed(pFolder))) << pFolder;
    const struct {
        const char* pInstalled;
        const char* pSource;
        bool bExecutable;
    } aFiles[] = {
        {"Win32/KorvaneW", "KorvaneW", true},
        {"Palm/KorvanePalm.prc", "KorvanePalm.prc", false},
        {"Conduit/libKorvaneCn.so", "libKorvaneCn.so", true},
        {"Conduit/libkorvane_sync.so", "libkorvane_sync.so", true},
        {"Conduit/hotsync", "hotsync", true},
        {"Docs/manual.pdf", "manual.pdf", false},
        {"Sample Data Files/Sample1.kcd", "Sample1.kcd", false},
    };
    for (const auto& file : aFiles) {
        EXPECT_EQ(CTempFolder::Read(Installed(file.pInstalled)), CTempFolder::Read(m_strDist + "/" + file.pSource));
        EXPECT_EQ((ModeOf(Installed(file.pInstalled)) & S_IXUSR) != 0, file.bExecutable) << file.pInstalled;
    }

    // Every entry is a launcher that a menu lists, with the program icon from the user's theme.
    const auto Entry = [](const std::string& strName, const std::string& strComment, const std::string& strExec) {
        return "[Desktop Entry]\nType=Application\nName=" + strName + "\nComment=" + strComment +
               "\nIcon=korvane\nExec=" + strExec + "\nTerminal=false\n";
    };
    const std::string strProgramLink = Entry("Korvane Win", "Korvane Windows Software", "\"" + Installed("Win32/KorvaneW") + "\"");
    const std::string strManualLink =
        Entry("Korvane Manual", "Korvane Install/User's Manual", "xdg-open \"" + Installed("Docs/manual.pdf") + "\"");
    const std::string strMenu = m_strHome + "/.local/share/applications/Korvane/";
    EXPECT_EQ(CTempFolder::Read(m_strHome + "/Desktop/Korvane Win.desktop"), strProgramLink);
    EXPECT_EQ(CTempFolder::Read(m_strHome + "/Desktop/Korvane Manual.desktop"), strManualLink);
    EXPECT_EQ(CTempFolder::Read(strMenu + "Korvane Win.desktop"), strProgramLink);
    EXPECT_EQ(CTempFolder::Read(strMenu + "Korvane Manual.desktop"), strManualLink);
    EXPECT_EQ(CTempFolder::Read(strMenu + "Korvane Palm Software.desktop"),
              Entry("Korvane Palm Software", "Korvane Palm Software", "xdg-open \"" + Installed("Palm/KorvanePalm.prc") + "\""));
    for (const int nSize : kProgramIconSizes) {
        const std::string strSize = std::to_string(nSize);
        EXPECT_EQ(CTempFolder::Read(m_strHome + "/.local/share/icons/hicolor/" + strSize + "x" + strSize + "/apps/korvane.png"),
                  "icon " + strSize);
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_strHome + "/.config/autostart"));

    const std::string strHotSync = m_strHome + "/.config/hotsync";
    EXPECT_EQ(CInstallAide(strHotSync).ReadQueue(), (std::vector<CQueuedFile>{{"Ann", Installed("Palm/KorvanePalm.prc")}}));
    EXPECT_EQ(CConduitManager(strHotSync).ReadAll(),
              (std::vector<CConduitRecord>{{"Kvne", 1, 2, "Korvane Palm", Installed("Conduit/libKorvaneCn.so")}}));
}

TEST_F(InstallerTest, WithoutTheDistributionMarkerNothingIsCreated)
{
    std::filesystem::remove(m_strDist + "/setup");
    const CRun run = RunInstaller("\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, kWelcome + "Can't find setup files.  Please run Setup.exe from your Korvane CD-ROM.\n\n" + kExit);
    EXPECT_FALSE(std::filesystem::exists(m_strHome + "/Korvane"));
    EXPECT_FALSE(std::filesystem::exists(m_strHome + "/.local"));
    EXPECT_TRUE(std::filesystem::is_empty(m_strHome + "/Desktop"));
}

TEST_F(InstallerTest, MissingFileStopsTheCopyListAtItsLine)
{
    std::filesystem::remove(m_strDist + "/libKorvaneCn.so");
    const CRun run = RunInstaller("\n\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "\n" +
                              "Copying files...\n"
                              " * KorvaneW       : ok.\n"
                              " * KorvanePalm.prc: ok.\n"
                              " * libKorvaneCn.so: failed (open read error).\n"
                              "\n" + kExit);
    EXPECT_TRUE(std::filesystem::exists(Installed("Palm/KorvanePalm.prc"))) << "what was copied stays";
    EXPECT_FALSE(std::filesystem::exists(Installed("Docs/manual.pdf")));
    EXPECT_TRUE(std::filesystem::is_empty(m_strHome + "/Desktop"));
    EXPECT_FALSE(std::filesystem::exists(m_strHome + "/.config/hotsync/conduits"));
}

TEST_F(InstallerTest, WithoutHotSyncUserOnlyTheDesktopSoftwareIsInstalled)
{
    std::filesystem::remove(m_strHome + "/.config/hotsync/users");
    const CRun run = RunInstaller("\n\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "\n" + kCopies + kLinks +
                              "Setting up Palm PRC file for the next HotSync... failed (get user error -2)\n"
                              "To add a HotSync user, run: \"" + Installed("Conduit/hotsync") + "\" adduser NAME\n" +
                              kSummaryWindowsOnly + kExit);
    EXPECT_TRUE(std::filesystem::exists(m_strHome + "/Desktop/Korvane Win.desktop"));
    EXPECT_FALSE(std::filesystem::exists(m_strHome + "/.config/hotsync/conduits"));
    EXPECT_FALSE(std::filesystem::exists(m_strHome + "/.config/hotsync/install-queue"));
}

TEST_F(InstallerTest, RunningAgainReplacesFilesAndRegistersOnce)
{
    const std::string strExpected = kWelcome + Prompt() + "\n" + kCopies + kLinks + kHandheldDone + kSummaryDone + kExit;
    ASSERT_EQ(RunInstaller("\n\n\n").strOut, strExpected);
    WriteDistributionFile("KorvaneW", "newer desktop program", 0755);
    const CRun run = RunInstaller("\n\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, strExpected);
    EXPECT_EQ(CTempFolder::Read(Installed("Win32/KorvaneW")), "newer desktop program");

    const std::string strHotSync = m_strHome + "/.config/hotsync";
    EXPECT_EQ(CInstallAide(strHotSync).ReadQueue().size(), 1u);
    EXPECT_EQ(CConduitManager(strHotSync).ReadAll().size(), 1u);
}

TEST_F(InstallerTest, TypedAheadAtTheWelcomeAnswersTheFolderQuestion)
{
    // Only one character is taken at the welcome; the rest of that line is the install folder.
    const std::string strFolder = m_root / "My Korvane";
    const CRun run = RunInstaller("x" + strFolder + "\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "\n" + kCopies + kLinks + kHandheldDone + kSummaryDone + kExit);
    EXPECT_EQ(CTempFolder::Read(strFolder + "/Win32/KorvaneW"), "desktop program");
    EXPECT_NE(CTempFolder::Read(m_strHome + "/Desktop/Korvane Win.desktop").find("Exec=\"" + strFolder + "/Win32/KorvaneW\""),
              std::string::npos);
}

TEST_F(InstallerTest, InstallFolderAnswers)
{
    const std::string kUnusable = "That directory name cannot be used in a desktop shortcut; please enter another one.\n";
    const std::string strLong = "/" + std::string(CInstaller::MaxInstallFolder(), 'a');
    const struct {
        const char* pCase;
        std::string strAnswers;     // after the ENTER at the welcome
        std::string strQuestion;    // the transcript of the folder question
        std::string strInstalledAt; // where the program then is
    } aCases[] = {
        {"trailing slash", m_root / "a/" + "\n", Prompt() + "\n", m_root / "a/Win32/KorvaneW"},
        {"bare name", "bare\n", Prompt() + "\n", m_strDist + "/bare/Win32/KorvaneW"},
        {"folder that cannot be made", m_root / "no/such" + "\n\n",
         Prompt() + "Error creating directory \"" + (m_root / "no/such/") + "\".\n" + Prompt() + "\n", Installed("Win32/KorvaneW")},
        {"home folder", "~/Elsewhere\n", Prompt() + "\n", m_strHome + "/Elsewhere/Win32/KorvaneW"},
        {"tilde inside a name", "~x\n", Prompt() + "\n", m_strDist + "/~x/Win32/KorvaneW"},
        {"not UTF-8", m_root / "Gr\xfc\xdf" + "\n\n", Prompt() + kUnusable + Prompt() + "\n", Installed("Win32/KorvaneW")},
        {"control character", m_root / "a\x1b[31mb" + "\n\n", Prompt() + kUnusable + Prompt() + "\n", Installed("Win32/KorvaneW")},
        {"NUL", m_root / std::string("a\0b", 3) + "\n\n", Prompt() + kUnusable + Prompt() + "\n", Installed("Win32/KorvaneW")},
        {"answer past the path limit", strLong + "\n\n",
         Prompt() + "That directory name is too long; please enter one of at most " +
             std::to_string(CInstaller::MaxInstallFolder() - 1) + " characters.\n" + Prompt() + "\n",
         Installed("Win32/KorvaneW")},
    };
    for (const auto& c : aCases) {
        std::filesystem::remove_all(m_strHome + "/Korvane");
        const CRun run = RunInstaller("\n" + c.strAnswers + "\n");
        EXPECT_EQ(run.nExit, 0) << c.pCase;
        EXPECT_EQ(run.strOut, kWelcome + c.strQuestion + kCopies + kLinks + kHandheldDone + kSummaryDone + kExit) << c.pCase;
        EXPECT_TRUE(std::filesystem::exists(c.strInstalledAt)) << c.pCase;
    }
}

TEST_F(InstallerTest, EndOfInputAtTheFolderQuestionEndsTheInstaller)
{
    const CRun run = RunInstaller("\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "Please enter a directory to install to.\n\n" + kExit);
    EXPECT_FALSE(std::filesystem::exists(m_strHome + "/Korvane"));
}

TEST_F(InstallerTest, MissingDesktopFolderCostsOnlyTheDesktopLinks)
{
    std::filesystem::remove(m_strHome + "/Desktop");
    const CRun run = RunInstaller("\n\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "\n" + kCopies +
                              "Creating Korvane Win desktop shortcut... failed (no desktop folder).\n"
                              "Creating Korvane manual desktop shortcut... failed (no desktop folder).\n"
                              "Creating Windows start menu shortcuts... done.\n" +
                              kHandheldDone + "\nAll software successfully installed.\n\n" + kHandheldNote + kExit);
    EXPECT_TRUE(std::filesystem::exists(m_strHome + "/.local/share/applications/Korvane/Korvane Win.desktop"));
    EXPECT_FALSE(std::filesystem::exists(m_strHome + "/Desktop"));
}

TEST_F(InstallerTest, NonRegularFileInTheDistributionIsRefusedWithoutWaiting)
{
    // A named pipe would hold an ordinary open for ever (the child's alarm would end the test).
    std::filesystem::remove(m_strDist + "/manual.pdf");
    ASSERT_EQ(::mkfifo((m_strDist + "/manual.pdf").c_str(), 0644), 0);
    const CRun run = RunInstaller("\n\n\n");
    EXPECT_EQ(run.nExit, 0);
    const std::string strCopies = kCopies.substr(0, kCopies.find(" * manual.pdf"));
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "\n" + strCopies + " * manual.pdf     : failed (not a regular file).\n\n" + kExit);
}

TEST_F(InstallerTest, MissingIconFailsTheMenuStepOnly)
{
    std::filesystem::remove(m_strDist + "/" + ProgramIconFileName(48));
    const CRun run = RunInstaller("\n\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "\n" + kCopies +
                              "Creating Korvane Win desktop shortcut... done.\n"
                              "Creating Korvane manual desktop shortcut... done.\n"
                              "Creating Windows start menu shortcuts... failed (korvane-48.png: open read error).\n" +
                              kHandheldDone + kSummaryDone + kExit);
}
} // namespace

namespace {
TEST_F(InstallerTest, BuiltDistributionInstalls)
{
    // The folder the build assembles.
    m_strDist = KORVANE_DISTRIBUTION_FOLDER;
    if (!std::filesystem::exists(m_strDist))
        GTEST_SKIP() << "builds without Qt assemble no distribution folder";
    for (const char* pName : {"setup", "KorvaneW", "KorvanePalm.prc", "libKorvaneCn.so", "libkorvane_sync.so", "hotsync",
                              "manual.pdf", "Sample1.kcd", "korvane-16.png"})
        ASSERT_TRUE(std::filesystem::exists(m_strDist + "/" + pName)) << m_strDist << " has no " << pName;
    const CRun run = RunInstaller("\n\n\n");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, kWelcome + Prompt() + "\n" + kCopies + kLinks + kHandheldDone + kSummaryDone + kExit);

    std::uint32_t nFormat = 0;
    std::vector<CDataPoint> aPoints;
    CNotesArray notes;
    CMainUnit mainUnit;
    std::string strError;
    EXPECT_TRUE(LoadCaptureFile(Installed("Sample Data Files/Sample1.kcd"), nFormat, aPoints, notes, mainUnit, strError))
        << strError;
    EXPECT_FALSE(aPoints.empty());

    // The program icon in the user's theme: a PNG image of each size.
    for (const int nSize : kProgramIconSizes) {
        const std::string strSize = std::to_string(nSize);
        const std::string strPng = CTempFolder::Read(m_strHome + "/.local/share/icons/hicolor/" + strSize + "x" + strSize + "/apps/korvane.png");
        ASSERT_GT(strPng.size(), 24u) << nSize;
        const auto Be32 = [&](std::size_t at) {
            return std::uint32_t(std::uint8_t(strPng[at])) << 24 | std::uint32_t(std::uint8_t(strPng[at + 1])) << 16 |
                   std::uint32_t(std::uint8_t(strPng[at + 2])) << 8 | std::uint32_t(std::uint8_t(strPng[at + 3]));
        };
        EXPECT_EQ(strPng.substr(0, 8), "\x89PNG\r\n\x1a\n") << nSize;
        EXPECT_EQ(strPng.substr(12, 4), "IHDR") << nSize;
        EXPECT_EQ(Be32(16), std::uint32_t(nSize)) << "width";
        EXPECT_EQ(Be32(20), std::uint32_t(nSize)) << "height";
    }

    // The installed programs and libraries load without the build tree: every library of ours
    // is found beside what needs it, and no run path names a folder of this build.
    for (const char* pFile : {"Win32/KorvaneW", "Conduit/libKorvaneCn.so", "Conduit/libkorvane_sync.so", "Conduit/hotsync"}) {
        const std::string strFile = Installed(pFile);
        for (const std::string& strRunPath : Lines("readelf -d '" + strFile + "'", "R(UN)?PATH", "\\[(.*)\\]"))
            for (std::size_t at = 0; at <= strRunPath.size();) {
                const std::size_t colon = std::min(strRunPath.find(':', at), strRunPath.size());
                EXPECT_EQ(strRunPath.compare(at, 7, "$ORIGIN"), 0) << pFile << ": run path " << strRunPath;
                at = colon + 1;
            }
        const std::vector<std::string> aLoaded = Lines("env -u LD_LIBRARY_PATH ldd '" + strFile + "'", "=>", "=> (.*) \\(|=> (not found)");
        EXPECT_FALSE(aLoaded.empty()) << pFile;
        for (const std::string& strLoaded : aLoaded) {
            EXPECT_NE(strLoaded, "not found") << pFile;
            EXPECT_NE(strLoaded.rfind(KORVANE_BUILD_FOLDER, 0), 0u) << pFile << " loads " << strLoaded;
        }
    }
}
} // namespace
