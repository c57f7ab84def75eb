#pragma once
// Writing freedesktop desktop entries (.desktop files) with values escaped so that any path
// survives: the string escapes of the Desktop Entry format, the quoting of Exec arguments and
// file URLs.
#include <string>

// A string value: backslash, line feed, tab and carriage return escaped, a leading space as \s.
std::string EscapeDesktopString(const std::string& strValue);
// One argument of an Exec line, always double-quoted, with ", `, $ and \ escaped by a backslash
// and % doubled. The result is a value still to be escaped with EscapeDesktopString.
std::string QuoteExecArgument(const std::string& strArgument);
// "file://" and the absolute path with every byte but the unreserved ones and "/" %-encoded.
std::string FileUrl(const std::string& strAbsolutePath);
// Desktop entries are UTF-8 text: paths that are not cannot be written into an Exec line.
bool IsValidUtf8(const std::string& strText);
// A value that a desktop entry can hold: UTF-8 without control characters (the format escapes
// only line feed, tab and carriage return, and those have no place in a name or a path here).
bool CanWriteInDesktopEntry(const std::string& strText);
// The path made absolute from the current folder (not resolved: symbolic links stay).
std::string AbsolutePath(const std::string& strPath);
