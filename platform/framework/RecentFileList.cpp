#include "platform/framework/RecentFileList.h"

#include "platform/settings/ProfileStore.h"
#include "platform/docview/PathCompare.h"

#include <algorithm>

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    std::erase_if(m_aFiles, [&](const std::string& file) { return IsSamePath(file, path); });
    m_aFiles.insert(m_aFiles.begin(), path);
    if (GetCount() > m_nSize)
        m_aFiles.resize(m_nSize);
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_aFiles.erase(m_aFiles.begin() + index);
}

void CRecentFileList::Load(const IProfileStore& store)
{
    m_aFiles.clear();
    for (int i = 1; i <= m_nSize; ++i) {
        const std::string file = store.GetProfileString(kSection, "File" + std::to_string(i), "");
        if (!file.empty() && std::none_of(m_aFiles.begin(), m_aFiles.end(),
                                          [&](const std::string& f) { return IsSamePath(f, file); }))
            m_aFiles.push_back(file);
    }
}

bool CRecentFileList::Save(IProfileStore& store) const
{
    bool ok = true;
    for (int i = 0; i < m_nSize; ++i)
        ok &= store.WriteProfileString(kSection, "File" + std::to_string(i + 1),
                                       i < GetCount() ? m_aFiles[i] : std::string());
    return ok;
}
