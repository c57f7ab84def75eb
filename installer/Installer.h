#pragma once
// The console installer: asks for an install folder, copies the suite from the distribution
// folder (the current folder) into it, makes the desktop and start-menu links, queues the
// handheld application for the first HotSync user's next HotSync and, when that worked,
// registers the conduit. It prints every step and its outcome, stops at the first failed step
// of the installation itself, and waits for ENTER at the start and at the end.
#include "platform/palm/ConduitManager.h"
#include "platform/palm/InstallAide.h"
#include "platform/shell/ShellEnvironment.h"
#include "platform/shell/ShellLink.h"

#include <cstdio>
#include <string>

class CInstaller {
public:
    CInstaller(std::FILE* pIn, std::FILE* pOut, CShellEnvironment env, const std::string& strHotSyncFolder);

    // Runs every step; returns the exit code.
    int Run();

    // The longest install folder accepted, with its "/": every path made from it fits the
    // system's path limit.
    static std::size_t MaxInstallFolder();

private:
    bool CheckDistribution();
    bool FindFolders();
    std::string HomeFolder() const;
    // An answer "~" or "~/..." names the home folder.
    std::string ExpandHome(const std::string& strAnswer) const;
    bool AskInstallFolder();
    void MakeSubfolders();
    bool CopyFiles();
    // True when the desktop link to the program was made.
    bool MakeLinks();
    bool MakeDesktopLink(CShellLink::EKind kind, const std::string& strTarget, const char* pLinkName, const char* pDescription);
    bool MakeMenuEntries(std::string& strError);
    bool InstallIcons(std::string& strError);
    void PrintOutcome(bool bDone, const std::string& strError);
    bool QueueHandheldApplication();
    bool RegisterConduit();
    void PrintSummary(bool bHandheldDone, bool bDesktopLinkMade);
    void WaitForEnter(const char* pPrompt);
    void Print(const char* pText);

    std::FILE* m_pIn;
    std::FILE* m_pOut;
    CShellEnvironment m_env;
    CInstallAide m_installAide;
    CConduitManager m_conduitManager;

    std::string m_strDesktopFolder;
    std::string m_strStartupFolder;
    std::string m_strProgramsFolder;
    std::string m_strInstallFolder; // always ends with "/"
};
