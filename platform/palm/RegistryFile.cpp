#include "platform/palm/RegistryFile.h"

#include "capture/SafeFileWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool ReadWholeFile(const std::string& strPath, std::string& strText, std::string& strError,
                   bool& bMissing)
{
    bMissing = false;
    // Without O_NONBLOCK a FIFO planted in the registry folder would block the open for ever.
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        bMissing = errno == ENOENT;
        strError = strPath + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool bOk = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!bOk)
        strError = strPath + ": not a regular file";
    else if (static_cast<std::size_t>(info.st_size) > CRegistryFile::kMaxFileSize) {
        strError = strPath + ": too large for a registry file";
        bOk = false;
    }
    if (bOk) {
        // Reads no more than the limit even if the file grows meanwhile.
        char aChunk[4096];
        for (;;) {
            const ssize_t got = ::read(fd, aChunk, sizeof aChunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                strError = strPath + ": " + std::strerror(errno);
                bOk = false;
                break;
            }
            if (got == 0)
                break;
            strText.append(aChunk, static_cast<std::size_t>(got));
            if (strText.size() > CRegistryFile::kMaxFileSize) {
                strError = strPath + ": too large for a registry file";
                bOk = false;
                break;
            }
        }
    }
    ::close(fd);
    return bOk;
}
// The registry folder and its parents are made on first use, as the base-directory rules ask
// (mode 0700); folders that exist keep their permissions.
bool MakeFolders(const std::string& strFolder, std::string& strError)
{
    for (std::size_t slash = strFolder.find('/', 1);; slash = strFolder.find('/', slash + 1)) {
        const std::string strPart = strFolder.substr(0, slash);
        if (::mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST) {
            strError = strPart + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}
} // namespace

std::string CRegistryFile::EscapeField(const std::string& strField)
{
    std::string strText;
    strText.reserve(strField.size());
    for (const char c : strField) {
        switch (c) {
        case '\\': strText += "\\\\"; break;
        case '\t': strText += "\\t"; break;
        case '\n': strText += "\\n"; break;
        case '\r': strText += "\\r"; break;
        case '\0': strText += "\\0"; break;
        default: strText += c; break;
        }
    }
    return strText;
}

std::string CRegistryFile::FormatRecord(const std::vector<std::string>& aFields)
{
    std::string strLine;
    for (std::size_t i = 0; i < aFields.size(); ++i) {
        if (i > 0)
            strLine += '\t';
        strLine += EscapeField(aFields[i]);
    }
    if (strLine.empty())
        return "\\&";
    if (strLine[0] == '#')
        strLine.insert(0, 1, '\\');
    return strLine;
}

bool CRegistryFile::UnescapeField(const std::string& strText, std::string& strField)
{
    strField.clear();
    for (std::size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == '\0')
            return false;
        if (c != '\\') {
            strField += c;
            continue;
        }
        if (++i == strText.size())
            return false;
        switch (strText[i]) {
        case '\\': strField += '\\'; break;
        case 't': strField += '\t'; break;
        case 'n': strField += '\n'; break;
        case 'r': strField += '\r'; break;
        case '0': strField += '\0'; break;
        case '#': strField += '#'; break;
        case '&': break;
        default: return false;
        }
    }
    return true;
}

bool CRegistryFile::ParseRecord(const std::string& strLine, std::vector<std::string>& aFields)
{
    aFields.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = strLine.find('\t', start);
        std::string strField;
        if (!UnescapeField(strLine.substr(start, tab == std::string::npos ? std::string::npos : tab - start), strField))
            return false;
        aFields.push_back(std::move(strField));
        if (tab == std::string::npos)
            return true;
        start = tab + 1;
    }
}

bool CRegistryFile::Read(const std::string& strPath, std::size_t nMinFields)
{
    m_aLines.clear();
    m_strError.clear();
    std::string strText;
    bool bMissing = false;
    if (!ReadWholeFile(strPath, strText, m_strError, bMissing)) {
        if (bMissing) {
            m_strError.clear();
            return true;
        }
        return false;
    }
    std::size_t start = 0;
    while (start < strText.size()) {
        std::size_t end = strText.find('\n', start);
        if (end == std::string::npos)
            end = strText.size();
        CRegistryLine line;
        line.strRaw = strText.substr(start, end - start);
        // A file edited on another system ends its lines in "\r\n"; the raw text keeps the "\r" so
        // that a rewrite gives back the line as it was.
        std::string strRecord = line.strRaw;
        if (!strRecord.empty() && strRecord.back() == '\r')
            strRecord.pop_back();
        if (!strRecord.empty() && strRecord[0] != '#') {
            line.bRecord = ParseRecord(strRecord, line.aFields) && line.aFields.size() >= nMinFields;
            if (!line.bRecord)
                line.aFields.clear();
        }
        m_aLines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

void CRegistryFile::AddRecord(std::vector<std::string> aFields)
{
    CRegistryLine line;
    line.bRecord = true;
    line.aFields = std::move(aFields);
    m_aLines.push_back(std::move(line));
}

bool CRegistryFile::Write(const std::string& strPath) const
{
    std::string strText;
    for (const CRegistryLine& line : m_aLines) {
        strText += line.bRecord ? FormatRecord(line.aFields) : line.strRaw;
        strText += '\n';
    }
    const std::size_t slash = strPath.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(strPath.substr(0, slash), m_strError))
        return false;
    CSafeFileWriter writer;
    if (!writer.Open(strPath) || !writer.Write(strText.data(), strText.size()) || !writer.Commit()) {
        m_strError = writer.Error();
        return false;
    }
    return true;
}

std::string HotSyncRegistryFolder()
{
    const char* pConfig = std::getenv("XDG_CONFIG_HOME");
    if (pConfig != nullptr && pConfig[0] == '/')
        return std::string(pConfig) + "/hotsync";
    const char* pHome = std::getenv("HOME");
    if (pHome != nullptr && pHome[0] == '/')
        return std::string(pHome) + "/.config/hotsync";
    return {};
}
