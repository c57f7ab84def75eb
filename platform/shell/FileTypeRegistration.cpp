#include "platform/shell/FileTypeRegistration.h"

#include "platform/files/SafeFileWriter.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/DesktopFolders.h"
#include "platform/shell/IconTheme.h"
#include "platform/shell/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
bool Fail(std::string* pError, const std::string& strWhy)
{
    if (pError != nullptr)
        *pError = strWhy;
    return false;
}

bool HasText(const std::string& strPath, const std::string& strText)
{
    std::string strOld;
    return ReadRegularFile(strPath, strText.size(), strOld) == EReadResult::Read && strOld == strText;
}

// Writes the file unless it already holds the text; bChanged tells which.
bool Update(const std::string& strPath, const std::string& strText, bool& bChanged, std::string* pError)
{
    bChanged = !HasText(strPath, strText);
    if (!bChanged)
        return true;
    CSafeFileWriter writer;
    if (!writer.Open(strPath) || !writer.Write(strText.data(), strText.size()) || !writer.Commit())
        return Fail(pError, writer.Error());
    return true;
}

// Runs a desktop database tool on the folder, if the system has it; its outcome does not matter
// to the registration, which is complete once the files are written.
void RunCacheTool(const char* pTool, const std::string& strFolder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string strTool = pTool;
    std::string strArgument = strFolder;
    char* aArgv[] = {strTool.data(), strArgument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, pTool, &actions, nullptr, aArgv, environ) == 0) {
        int nStatus = 0;
        while (::waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
} // namespace

std::string CapturedDataMimeXml()
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kCapturedDataMimeType +
           "\">\n"
           "    <comment>Korvane Data File</comment>\n"
           "    <icon name=\"" + kProgramIconName + "\"/>\n"
           "    <glob pattern=\"*.kcd\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string CapturedDataDesktopEntry(const std::string& strAbsoluteProgramPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Korvane\n"
           "Comment=Korvane Data File\n"
           "Icon=" + std::string(kProgramIconName) + "\n"
           "Exec=" + EscapeDesktopString(QuoteExecArgument(strAbsoluteProgramPath)) + " %f\n"
           "MimeType=" + std::string(kCapturedDataMimeType) + ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

bool RegisterCapturedDataFileType(const std::string& strProgramPath, std::string* pError)
{
    return RegisterCapturedDataFileType(strProgramPath, CShellEnvironment::FromProcess(), pError);
}

bool RegisterCapturedDataFileType(const std::string& strProgramPath, const CShellEnvironment& env, std::string* pError)
{
    const std::string strProgram = AbsolutePath(strProgramPath);
    if (strProgram.empty() || !CanWriteInDesktopEntry(strProgram))
        return Fail(pError, "the program path cannot be written into a desktop entry");
    const std::string strData = env.DataHome();
    if (strData.empty())
        return Fail(pError, "no data folder: neither XDG_DATA_HOME nor HOME is an absolute path");
    const std::string strMime = strData + "/mime";
    const std::string strApplications = strData + "/applications";
    if (!MakeFolders(strMime + "/packages") || !MakeFolders(strApplications))
        return Fail(pError, "cannot make the folders below " + strData);

    bool bMimeChanged = false;
    bool bEntryChanged = false;
    if (!Update(strMime + "/packages/Korvane.Document.xml", CapturedDataMimeXml(), bMimeChanged, pError) ||
        !Update(strApplications + "/Korvane.Document.desktop", CapturedDataDesktopEntry(strProgram), bEntryChanged, pError))
        return false;
    if (bMimeChanged)
        RunCacheTool("update-mime-database", strMime);
    if (bEntryChanged)
        RunCacheTool("update-desktop-database", strApplications);
    return true;
}
