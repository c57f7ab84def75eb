#pragma once
// The application's persistent settings, kept as integers and texts by section and entry, the
// way the framework's profile functions keep them. CLoggerCfg loads and saves through this
// interface; the desktop program installs a QSettings store (platform/framework), tests use
// CMemoryProfileStore.
//
// Section names are written with "\" as the separator ("Settings\Windows\Win3"); every store
// files them under ProfileSectionPath(section), which turns each "\" into "/".
#include <optional>
#include <string>

class IProfileStore {
public:
    virtual ~IProfileStore() = default;

    // The entry's value, or nDefault when the entry is missing or holds no integer.
    virtual int GetProfileInt(const std::string& section, const std::string& entry, int nDefault) const = 0;
    // The entry's text, or strDefault when the entry is missing.
    virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& strDefault) const = 0;
    // False when the store could not take the value.
    virtual bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue) = 0;
    virtual bool WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& value) = 0;
};

// "Settings\Windows\Win3" -> "Settings/Windows/Win3".
std::string ProfileSectionPath(const std::string& section);

// Integers stored as text: an optional sign and decimal digits filling the whole text, within
// the 32-bit range. Anything else is no integer. Independent of the locale.
std::optional<int> ParseProfileInt(const std::string& text);
std::string FormatProfileInt(int value);

// Real numbers stored as text: written as printf's "%f" writes them in the C locale
// (10.5 -> "10.500000"), read as the C library's strtod reads them in the C locale (leading
// blanks skipped, the longest number at the start taken, a text without one gives 0.0).
// Neither depends on the program's locale.
std::string FormatProfileDouble(double value);
double ParseProfileDouble(const std::string& text);
