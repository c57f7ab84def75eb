#include "platform/shell/ShellLink.h"

#include "platform/files/SafeFileWriter.h"
#include "platform/shell/DesktopEntry.h"

#include <sys/stat.h>

namespace {
std::string LinkName(const std::string& strLinkFile)
{
    const std::size_t slash = strLinkFile.find_last_of('/');
    std::string strName = slash == std::string::npos ? strLinkFile : strLinkFile.substr(slash + 1);
    constexpr std::string_view kSuffix = ".desktop";
    if (strName.size() > kSuffix.size() && strName.ends_with(kSuffix))
        strName.resize(strName.size() - kSuffix.size());
    return strName;
}

mode_t ExecutableMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}
} // namespace

std::string CShellLink::Text(const std::string& strName) const
{
    const std::string strTarget = AbsolutePath(m_strPath);
    for (const std::string* pValue : {&strTarget, &strName, &m_strDescription, &m_strIcon})
        if (!CanWriteInDesktopEntry(*pValue))
            return {};
    if (strTarget.empty())
        return {};
    std::string strText = "[Desktop Entry]\nType=Application\n";
    strText += "Name=" + EscapeDesktopString(strName) + "\n";
    if (!m_strDescription.empty())
        strText += "Comment=" + EscapeDesktopString(m_strDescription) + "\n";
    if (!m_strIcon.empty())
        strText += "Icon=" + EscapeDesktopString(m_strIcon) + "\n";
    const std::string strExec = m_kind == EKind::Program ? QuoteExecArgument(strTarget) : "xdg-open " + QuoteExecArgument(strTarget);
    strText += "Exec=" + EscapeDesktopString(strExec) + "\nTerminal=false\n";
    return strText;
}

bool CShellLink::Save(const std::string& strLinkFile)
{
    m_strError.clear();
    const std::string strText = Text(LinkName(strLinkFile));
    if (strText.empty()) {
        m_strError = "the target cannot be written into a desktop entry"; // nor, raw, onto a terminal
        return false;
    }
    CSafeFileWriter writer;
    if (!writer.Open(strLinkFile) || !writer.Write(strText.data(), strText.size()) || !writer.Commit()) {
        m_strError = writer.Error();
        return false;
    }
    ::chmod(strLinkFile.c_str(), ExecutableMode());
    return true;
}
