#include "platform/shell/DesktopFolders.h"

#include "platform/shell/RegularFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
constexpr std::size_t kMaxUserDirsSize = 64 * 1024;

bool IsFolder(const std::string& strPath)
{
    struct stat info {};
    return !strPath.empty() && ::stat(strPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ReadSmallFile(const std::string& strPath)
{
    std::string strText;
    ReadRegularFile(strPath, kMaxUserDirsSize, strText);
    return strText;
}

// A value of user-dirs.dirs: "$HOME/rest" or "/absolute", double-quoted, backslash escapes.
std::string ParseUserDirValue(const std::string& strValue, const std::string& strHome)
{
    if (strValue.size() < 2 || strValue.front() != '"')
        return {};
    std::string strPath;
    std::size_t i = 1;
    for (; i < strValue.size() && strValue[i] != '"'; ++i) {
        if (strValue[i] == '\\' && i + 1 < strValue.size())
            ++i;
        strPath += strValue[i];
    }
    if (i == strValue.size())
        return {}; // no closing quote
    if (strPath.rfind("$HOME", 0) == 0 && (strPath.size() == 5 || strPath[5] == '/'))
        return strHome.empty() ? std::string() : strHome + strPath.substr(5);
    return !strPath.empty() && strPath[0] == '/' ? strPath : std::string();
}
} // namespace

std::string UserDirFromFile(const std::string& strUserDirsText, const std::string& strKey, const std::string& strHome)
{
    std::string strFound;
    std::size_t start = 0;
    while (start < strUserDirsText.size()) {
        std::size_t end = strUserDirsText.find('\n', start);
        if (end == std::string::npos)
            end = strUserDirsText.size();
        const std::string strLine = strUserDirsText.substr(start, end - start);
        start = end + 1;
        if (strLine.rfind(strKey + "=", 0) == 0)
            strFound = ParseUserDirValue(strLine.substr(strKey.size() + 1), strHome); // the last one wins, as in the shell
    }
    return strFound;
}

bool MakeFolders(const std::string& strFolder)
{
    if (strFolder.empty() || strFolder[0] != '/')
        return false;
    for (std::size_t slash = strFolder.find('/', 1);; slash = strFolder.find('/', slash + 1)) {
        const std::string strPart = strFolder.substr(0, slash);
        if (::mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return IsFolder(strFolder);
    }
}

std::string DesktopFolder(const CShellEnvironment& env)
{
    const std::string strConfig = env.ConfigHome();
    const std::string strHome = env.strHome.empty() || env.strHome[0] != '/' ? std::string() : env.strHome;
    const std::string aCandidates[] = {
        strConfig.empty() ? std::string() : UserDirFromFile(ReadSmallFile(strConfig + "/user-dirs.dirs"), "XDG_DESKTOP_DIR", strHome),
        !env.strDesktopDir.empty() && env.strDesktopDir[0] == '/' ? env.strDesktopDir : std::string(),
        strHome.empty() ? std::string() : strHome + "/Desktop",
    };
    for (const std::string& strCandidate : aCandidates)
        if (IsFolder(strCandidate))
            return strCandidate;
    return {};
}

std::string StartupFolder(const CShellEnvironment& env)
{
    const std::string strConfig = env.ConfigHome();
    return !strConfig.empty() && MakeFolders(strConfig + "/autostart") ? strConfig + "/autostart" : std::string();
}

std::string ProgramsFolder(const CShellEnvironment& env)
{
    const std::string strData = env.DataHome();
    return !strData.empty() && MakeFolders(strData + "/applications") ? strData + "/applications" : std::string();
}
