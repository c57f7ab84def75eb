#include "installer/Installer.h"

#include "installer/ConsoleInput.h"
#include "installer/FileCopy.h"
#include "installer/InstallTables.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/DesktopFolders.h"
#include "platform/shell/IconTheme.h"
#include "platform/shell/ShellLink.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <utility>

namespace {
bool IsFolder(const std::string& strPath)
{
    struct stat info {};
    return ::stat(strPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes one folder; one that already exists counts as made.
bool MakeFolder(const std::string& strPath)
{
    return ::mkdir(strPath.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(strPath));
}

// Makes one link; false, with the reason, when it cannot be made.
bool MakeLink(CShellLink::EKind kind, const std::string& strTarget, const std::string& strLinkFile,
              const char* pDescription, std::string& strError)
{
    CShellLink link(kind);
    link.SetPath(strTarget);
    link.SetDescription(pDescription);
    link.SetIcon(kProgramIconName);
    if (link.Save(strLinkFile))
        return true;
    strError = link.Error();
    return false;
}
} // namespace

CInstaller::CInstaller(std::FILE* pIn, std::FILE* pOut, CShellEnvironment env, const std::string& strHotSyncFolder)
    : m_pIn(pIn), m_pOut(pOut), m_env(std::move(env)), m_installAide(strHotSyncFolder), m_conduitManager(strHotSyncFolder)
{
}

std::size_t CInstaller::MaxInstallFolder()
{
    return PATH_MAX - 1 - LongestInstallSuffix();
}

void CInstaller::Print(const char* pText)
{
    std::fputs(pText, m_pOut);
}

void CInstaller::WaitForEnter(const char* pPrompt)
{
    Print(pPrompt);
    std::fflush(m_pOut);
    // One character only: whatever else was typed stays for the next question.
    std::fgetc(m_pIn);
    Print("\n");
}

int CInstaller::Run()
{
    Print("Welcome to the Korvane setup.\n\n"
          "Korvane setup will install all of the Korvane Windows software to your hard disk,\n"
          "configure the software, and install the Palm conduit and software so that\n"
          "you'll be able to HotSync your Korvane data files to your computer.\n\n");
    WaitForEnter("Press ENTER to continue. ");

    if (CheckDistribution() && FindFolders() && AskInstallFolder() && CopyFiles()) {
        const bool bDesktopLinkMade = MakeLinks();
        bool bHandheldDone = QueueHandheldApplication();
        if (bHandheldDone)
            bHandheldDone = RegisterConduit();
        PrintSummary(bHandheldDone, bDesktopLinkMade);
    } else {
        Print("\n");
    }

    WaitForEnter("Press ENTER to exit the installer. ");
    std::fflush(m_pOut);
    return 0;
}

bool CInstaller::CheckDistribution()
{
    struct stat info {};
    if (::stat(kDistributionMarker, &info) == 0)
        return true;
    Print("Can't find setup files.  Please run Setup.exe from your Korvane CD-ROM.\n");
    return false;
}

bool CInstaller::FindFolders()
{
    // A missing desktop folder costs only the desktop links, which say so when they are made.
    m_strDesktopFolder = DesktopFolder(m_env);
    // Looked up as the programs folder is, though no step puts anything there.
    m_strStartupFolder = StartupFolder(m_env);
    if (m_strStartupFolder.empty()) {
        Print("Error retrieving the Windows startup directory.\n");
        return false;
    }
    m_strProgramsFolder = ProgramsFolder(m_env);
    if (m_strProgramsFolder.empty()) {
        Print("Error retrieving the Windows start menu programs directory.\n");
        return false;
    }
    return true;
}

std::string CInstaller::HomeFolder() const
{
    return m_env.strHome.size() > 1 && m_env.strHome[0] == '/' ? m_env.strHome : std::string();
}

std::string CInstaller::ExpandHome(const std::string& strAnswer) const
{
    const std::string strHome = HomeFolder();
    if (strHome.empty() || strAnswer.empty() || strAnswer[0] != '~' || (strAnswer.size() > 1 && strAnswer[1] != '/'))
        return strAnswer;
    return strHome + strAnswer.substr(1);
}

bool CInstaller::AskInstallFolder()
{
    // Without a usable home folder the default lies below the file system's root.
    const std::string strDefault = HomeFolder() + "/" + kDefaultInstallFolder;
    const std::size_t nMax = MaxInstallFolder();
    for (;;) {
        std::fprintf(m_pOut, "Install the software to [%s]: ", strDefault.c_str());
        std::fflush(m_pOut);
        const CConsoleAnswer answer = ReadConsoleLine(m_pIn, nMax);
        if (answer.bEnd) {
            // Nothing more can ever be read: asking again would never end.
            Print("Please enter a directory to install to.\n");
            return false;
        }
        std::string strFolder = answer.strText.empty() ? strDefault : ExpandHome(answer.strText);
        if (strFolder.back() != '/')
            strFolder += '/';
        if (answer.bTooLong || strFolder.size() > nMax) {
            std::fprintf(m_pOut, "That directory name is too long; please enter one of at most %zu characters.\n", nMax - 1);
            continue;
        }
        // The links name the installed files, and a desktop entry holds only UTF-8 text without
        // control characters; a NUL would also cut the name short in every system call.
        if (!CanWriteInDesktopEntry(AbsolutePath(strFolder))) {
            Print("That directory name cannot be used in a desktop shortcut; please enter another one.\n");
            continue;
        }
        if (!MakeFolder(strFolder)) {
            std::fprintf(m_pOut, "Error creating directory \"%s\".\n", strFolder.c_str());
            continue;
        }
        m_strInstallFolder = std::move(strFolder);
        break;
    }
    MakeSubfolders();
    Print("\n");
    return true;
}

void CInstaller::MakeSubfolders()
{
    for (const std::string_view subfolder : kInstallSubfolders) {
        const std::string strPath = m_strInstallFolder + std::string(subfolder);
        if (!MakeFolder(strPath))
            std::fprintf(m_pOut, "Error creating directory \"%s\".\n", strPath.c_str());
    }
}

bool CInstaller::CopyFiles()
{
    Print("Copying files...\n");
    for (const CInstallFile& file : kInstallFiles) {
        const std::string strName(file.strName);
        std::fprintf(m_pOut, " * %-15s", strName.c_str());
        std::fflush(m_pOut);
        const std::string strDestination = m_strInstallFolder + std::string(file.strSubfolder) + "/" + strName;
        std::string strError;
        if (!CopyInstallFile(strName, strDestination, strError)) {
            std::fprintf(m_pOut, ": failed (%s).\n", strError.c_str());
            return false;
        }
        Print(": ok.\n");
    }
    Print("\n");
    return true;
}

void CInstaller::PrintOutcome(bool bDone, const std::string& strError)
{
    if (bDone)
        Print(" done.\n");
    else
        std::fprintf(m_pOut, " failed (%s).\n", strError.c_str());
}

bool CInstaller::MakeDesktopLink(CShellLink::EKind kind, const std::string& strTarget, const char* pLinkName,
                                 const char* pDescription)
{
    std::string strError = "no desktop folder";
    const bool bDone = !m_strDesktopFolder.empty() &&
                       MakeLink(kind, strTarget, m_strDesktopFolder + "/" + pLinkName, pDescription, strError);
    PrintOutcome(bDone, strError);
    return bDone;
}

bool CInstaller::InstallIcons(std::string& strError)
{
    for (const int nSize : kProgramIconSizes) {
        const std::string strSource = ProgramIconFileName(nSize);
        const std::string strDestination = ThemeIconPath(m_env, nSize, kProgramIconName);
        if (strDestination.empty()) {
            strError = "cannot make the icon folders";
            return false;
        }
        if (!CopyInstallFile(strSource, strDestination, strError)) {
            strError = strSource + ": " + strError;
            return false;
        }
    }
    return true;
}

bool CInstaller::MakeLinks()
{
    using EKind = CShellLink::EKind;
    // Each link step says whether it worked and the install goes on either way: links are a
    // convenience, not the install.
    Print("Creating Korvane Win desktop shortcut...");
    std::fflush(m_pOut);
    const bool bProgramLinkMade = MakeDesktopLink(EKind::Program, m_strInstallFolder + kProgramTarget, kProgramLinkName, kProgramDescription);

    Print("Creating Korvane manual desktop shortcut...");
    std::fflush(m_pOut);
    MakeDesktopLink(EKind::Document, m_strInstallFolder + kManualTarget, kManualLinkName, kManualDescription);

    Print("Creating Windows start menu shortcuts...");
    std::fflush(m_pOut);
    std::string strError;
    PrintOutcome(MakeMenuEntries(strError), strError);
    return bProgramLinkMade;
}

bool CInstaller::MakeMenuEntries(std::string& strError)
{
    using EKind = CShellLink::EKind;
    // The icon goes in first, so that the menu shows it from the start.
    if (!InstallIcons(strError))
        return false;
    const std::string strMenu = m_strProgramsFolder + "/" + kStartMenuFolder;
    if (!MakeFolder(strMenu)) {
        strError = "cannot make " + strMenu;
        return false;
    }
    return MakeLink(EKind::Program, m_strInstallFolder + kProgramTarget, strMenu + "/" + kProgramLinkName, kProgramDescription, strError) &&
           MakeLink(EKind::Document, m_strInstallFolder + kManualTarget, strMenu + "/" + kManualLinkName, kManualDescription, strError) &&
           MakeLink(EKind::Document, m_strInstallFolder + kHandheldTarget, strMenu + "/" + kHandheldLinkName, kHandheldDescription, strError);
}

bool CInstaller::QueueHandheldApplication()
{
    Print("Setting up Palm PRC file for the next HotSync...");
    std::fflush(m_pOut);
    std::string strUser;
    const int nUserResult = m_installAide.GetUserName(0, strUser);
    if (nUserResult < 0) {
        std::fprintf(m_pOut, " failed (get user error %i)\n", nUserResult);
        if (nUserResult == kPalmNoUser)
            std::fprintf(m_pOut, "To add a HotSync user, run: \"%s%s\" adduser NAME\n", m_strInstallFolder.c_str(), kHotSyncTarget);
        return false;
    }
    m_installAide.RemoveQueuedFile(strUser, kHandheldFileName);
    const int nResult = m_installAide.QueueFile(strUser, m_strInstallFolder + kHandheldTarget);
    if (nResult != 0) {
        std::fprintf(m_pOut, " failed (pilot install file error %i)\n", nResult);
        return false;
    }
    Print(" done.\n");
    return true;
}

bool CInstaller::RegisterConduit()
{
    Print("Installing Palm conduit...");
    std::fflush(m_pOut);
    m_conduitManager.Remove(kConduitCreator); // nothing to remove on a first install
    int nResult = m_conduitManager.Register(kConduitCreator, kConduitType);
    if (nResult == 0)
        nResult = m_conduitManager.SetPath(kConduitCreator, m_strInstallFolder + kConduitTarget);
    if (nResult == 0)
        nResult = m_conduitManager.SetName(kConduitCreator, kConduitName);
    if (nResult == 0)
        nResult = m_conduitManager.SetPriority(kConduitCreator, kConduitPriority);
    if (nResult != 0) {
        std::fprintf(m_pOut, " failed (error %i).\n", nResult);
        return false;
    }
    Print(" done.\n");
    return true;
}

void CInstaller::PrintSummary(bool bHandheldDone, bool bDesktopLinkMade)
{
    Print("\n");
    std::fprintf(m_pOut, "All %ssoftware successfully installed.\n\n", bHandheldDone ? "" : "Windows ");
    if (bDesktopLinkMade)
        Print("A shortcut to the Korvane Win application has been placed\n"
              "on your desktop.  Double-click it to start Korvane Win.\n\n");
    if (bHandheldDone)
        Print("To install the Korvane Palm software, simply HotSync your\n"
              "Palm organizer and the Korvane Palm application will be\n"
              "installed automatically.\n\n");
    else
        Print("The installation of your Korvane Palm software was not successful,\n"
              "perhaps because you don't have the Palm HotSync manager installed.\n"
              "After making changes to fix this problem, just re-run this setup\n"
              "program to install the Palm conduit and Korvane Palm application.\n\n"
              "The setup program will not destroy any of your Korvane Win settings\n"
              "or data files, so it's always safe to run it again.\n\n");
}
