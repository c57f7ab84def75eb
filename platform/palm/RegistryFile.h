#pragma once
// The line-based text files that hold the HotSync registries (users, install queue, conduits).
//
// Format, one record a line, ending with "\n":
//   - a line that is empty or starts with "#" is a comment;
//   - any other line is a record: fields separated by one tab each. Inside a field a backslash
//     starts an escape: "\\" a backslash, "\t" a tab, "\n" a line feed, "\r" a carriage return,
//     "\0" a NUL, "\#" a "#" and "\&" nothing. So a field can hold any byte. The writer escapes a
//     "#" that begins a record and writes a record of one empty field as "\&", so that neither
//     reads back as a comment.
// Readers are tolerant: a line that does not parse (an unknown escape, a NUL, fewer fields than
// the record needs) is skipped, and extra fields are ignored. A rewrite keeps such lines and the
// comments as they were, so a hand edit that went wrong is never lost.
#include <cstddef>
#include <string>
#include <vector>

struct CRegistryLine {
    bool bRecord = false;             // false: a comment or a line that did not parse
    std::vector<std::string> aFields; // the record's fields, unescaped
    std::string strRaw;               // the line as read, without its "\n" (a "\r" before it stays)
};

class CRegistryFile {
public:
    // Files larger than this are refused as damaged; a registry holds a few short lines.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    // Reads the file. A missing file reads as empty and succeeds; a file that cannot be read or
    // is too large fails with Error(). nMinFields: lines with fewer fields are not records.
    bool Read(const std::string& strPath, std::size_t nMinFields);
    // Writes the lines (records from their fields, other lines from their raw text) safely: the
    // old file survives a failed write.
    bool Write(const std::string& strPath) const;

    std::vector<CRegistryLine>& Lines() { return m_aLines; }
    const std::vector<CRegistryLine>& Lines() const { return m_aLines; }
    void AddRecord(std::vector<std::string> aFields);
    const std::string& Error() const { return m_strError; }

    static std::string EscapeField(const std::string& strField);
    // The line of a record: its fields escaped and joined, never empty and never a comment. A
    // record without fields is written as one empty field.
    static std::string FormatRecord(const std::vector<std::string>& aFields);
    // False when the text holds an unknown escape, a lone trailing backslash or a NUL.
    static bool UnescapeField(const std::string& strText, std::string& strField);
    static bool ParseRecord(const std::string& strLine, std::vector<std::string>& aFields);

private:
    std::vector<CRegistryLine> m_aLines;
    mutable std::string m_strError;
};

// The folder of the HotSync registries: $XDG_CONFIG_HOME/hotsync, or ~/.config/hotsync when
// XDG_CONFIG_HOME is unset, empty or not absolute. Empty when neither can be determined.
std::string HotSyncRegistryFolder();
