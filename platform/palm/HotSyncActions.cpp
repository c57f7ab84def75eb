#include "platform/palm/HotSyncActions.h"

#include "platform/palm/RegistryFile.h"

#include <charconv>
#include <utility>

namespace {
constexpr std::size_t kActionFields = 4;
enum { kUser, kCreator, kDefault, kNext };

bool ParseNumber(const std::string& strText, int& nValue)
{
    const char* pEnd = strText.data() + strText.size();
    const auto result = std::from_chars(strText.data(), pEnd, nValue);
    return !strText.empty() && result.ec == std::errc() && result.ptr == pEnd && nValue >= 0;
}

bool IsFor(const CRegistryLine& line, const std::string& strUser, const std::string& strCreator)
{
    return line.bRecord && line.aFields[kUser] == strUser && line.aFields[kCreator] == strCreator;
}

bool ValidKey(const std::string& strUser, const std::string& strCreator)
{
    return !strUser.empty() && strCreator.size() == 4;
}
} // namespace

CHotSyncActions::CHotSyncActions() : CHotSyncActions(HotSyncRegistryFolder()) {}

CHotSyncActions::CHotSyncActions(std::string strFolder) : m_strFolder(std::move(strFolder)) {}

std::optional<CHotSyncAction> CHotSyncActions::Find(const std::string& strUser, const std::string& strCreator) const
{
    CRegistryFile file;
    if (m_strFolder.empty() || !ValidKey(strUser, strCreator) || !file.Read(ActionsPath(), kActionFields))
        return std::nullopt;
    // The last record wins, should a hand edit have left two.
    std::optional<CHotSyncAction> found;
    for (const CRegistryLine& line : file.Lines()) {
        CHotSyncAction action;
        if (IsFor(line, strUser, strCreator) && ParseNumber(line.aFields[kDefault], action.nDefault) &&
            ParseNumber(line.aFields[kNext], action.nNext))
            found = action;
    }
    return found;
}

int CHotSyncActions::Store(const std::string& strUser, const std::string& strCreator, const CHotSyncAction& action)
{
    CRegistryFile file;
    if (!file.Read(ActionsPath(), kActionFields))
        return kPalmRegistryError;
    std::erase_if(file.Lines(), [&](const CRegistryLine& line) { return IsFor(line, strUser, strCreator); });
    file.AddRecord({strUser, strCreator, std::to_string(action.nDefault), std::to_string(action.nNext)});
    return file.Write(ActionsPath()) ? kPalmOk : kPalmRegistryError;
}

int CHotSyncActions::Choose(const std::string& strUser, const std::string& strCreator, int nAction, bool bDefault,
                            int nDefault)
{
    if (m_strFolder.empty() || !ValidKey(strUser, strCreator) || nAction < 0 || nDefault < 0)
        return kPalmBadArgument;
    CHotSyncAction action{Find(strUser, strCreator).value_or(CHotSyncAction{nDefault, nDefault}).nDefault, nAction};
    if (bDefault)
        action.nDefault = nAction;
    return Store(strUser, strCreator, action);
}

int CHotSyncActions::HotSyncDone(const std::string& strUser, const std::string& strCreator)
{
    if (m_strFolder.empty() || !ValidKey(strUser, strCreator))
        return kPalmBadArgument;
    const auto stored = Find(strUser, strCreator);
    if (!stored || stored->nNext == stored->nDefault)
        return kPalmOk;
    return Store(strUser, strCreator, CHotSyncAction{stored->nDefault, stored->nDefault});
}
