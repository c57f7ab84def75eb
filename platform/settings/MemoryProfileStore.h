#pragma once
// A profile store held in memory, for tests and for a program run without persistent settings.
// Values are kept as texts, as the QSettings store keeps them, so an integer read from an entry
// that holds a text behaves the same way in both.
#include "platform/settings/ProfileStore.h"

#include <map>
#include <string>
#include <utility>

class CMemoryProfileStore : public IProfileStore {
public:
    int GetProfileInt(const std::string& section, const std::string& entry, int nDefault) const override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& strDefault) const override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) override;

    bool HasEntry(const std::string& section, const std::string& entry) const;
    int EntryCount() const { return static_cast<int>(m_values.size()); }
    // Number of distinct sections that hold at least one entry.
    int SectionCount() const;
    void Clear() { m_values.clear(); }

private:
    using Key = std::pair<std::string, std::string>; // (section path, entry)
    static Key MakeKey(const std::string& section, const std::string& entry);

    std::map<Key, std::string> m_values;
};
