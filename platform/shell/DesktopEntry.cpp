#include "platform/shell/DesktopEntry.h"

#include <filesystem>

std::string EscapeDesktopString(const std::string& strValue)
{
    std::string strText;
    for (std::size_t i = 0; i < strValue.size(); ++i) {
        const char c = strValue[i];
        switch (c) {
        case '\\': strText += "\\\\"; break;
        case '\n': strText += "\\n"; break;
        case '\t': strText += "\\t"; break;
        case '\r': strText += "\\r"; break;
        case ' ': strText += i == 0 ? "\\s" : " "; break;
        default: strText += c; break;
        }
    }
    return strText;
}

std::string QuoteExecArgument(const std::string& strArgument)
{
    std::string strText = "\"";
    for (const char c : strArgument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            strText += '\\';
        strText += c;
        if (c == '%')
            strText += '%';
    }
    return strText + "\"";
}

std::string FileUrl(const std::string& strAbsolutePath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string strUrl = "file://";
    for (const char c : strAbsolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        const bool bPlain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                            byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
        if (bPlain) {
            strUrl += c;
        } else {
            strUrl += '%';
            strUrl += kHex[byte >> 4];
            strUrl += kHex[byte & 0x0F];
        }
    }
    return strUrl;
}

bool IsValidUtf8(const std::string& strText)
{
    for (std::size_t i = 0; i < strText.size();) {
        const auto lead = static_cast<unsigned char>(strText[i]);
        std::size_t nMore = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) { nMore = 1; code = lead & 0x1F; }
        else if (lead >= 0xE0 && lead <= 0xEF) { nMore = 2; code = lead & 0x0F; }
        else if (lead >= 0xF0 && lead <= 0xF4) { nMore = 3; code = lead & 0x07; }
        else return false;
        if (i + nMore >= strText.size())
            return false;
        for (std::size_t k = 1; k <= nMore; ++k) {
            const auto next = static_cast<unsigned char>(strText[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((nMore == 2 && code < 0x800) || (nMore == 3 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) ||
            code > 0x10FFFF)
            return false;
        i += nMore + 1;
    }
    return true;
}

bool CanWriteInDesktopEntry(const std::string& strText)
{
    for (const char c : strText)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return IsValidUtf8(strText);
}

std::string AbsolutePath(const std::string& strPath)
{
    if (strPath.empty() || strPath[0] == '/')
        return strPath;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(strPath, error);
    return error ? std::string() : absolute.string();
}
