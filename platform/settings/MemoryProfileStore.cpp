#include "platform/settings/MemoryProfileStore.h"

#include <set>

CMemoryProfileStore::Key CMemoryProfileStore::MakeKey(const std::string& section, const std::string& entry)
{
    return {ProfileSectionPath(section), entry};
}

int CMemoryProfileStore::GetProfileInt(const std::string& section, const std::string& entry, int nDefault) const
{
    const auto it = m_values.find(MakeKey(section, entry));
    if (it == m_values.end())
        return nDefault;
    return ParseProfileInt(it->second).value_or(nDefault);
}

std::string CMemoryProfileStore::GetProfileString(const std::string& section, const std::string& entry,
                                                  const std::string& strDefault) const
{
    const auto it = m_values.find(MakeKey(section, entry));
    return it == m_values.end() ? strDefault : it->second;
}

bool CMemoryProfileStore::WriteProfileInt(const std::string& section, const std::string& entry, int nValue)
{
    m_values[MakeKey(section, entry)] = FormatProfileInt(nValue);
    return true;
}

bool CMemoryProfileStore::WriteProfileString(const std::string& section, const std::string& entry,
                                             const std::string& value)
{
    m_values[MakeKey(section, entry)] = value;
    return true;
}

bool CMemoryProfileStore::HasEntry(const std::string& section, const std::string& entry) const
{
    return m_values.count(MakeKey(section, entry)) != 0;
}

int CMemoryProfileStore::SectionCount() const
{
    std::set<std::string> sections;
    for (const auto& [key, value] : m_values)
        sections.insert(key.first);
    return static_cast<int>(sections.size());
}
