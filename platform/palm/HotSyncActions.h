#pragma once
// The HotSync action each user has chosen for each conduit, kept as the HotSync Manager keeps
// it: a default action, used at every HotSync, and the action of the next HotSync. A choice "for
// this HotSync only" sets the next action alone, which falls back to the default once that
// HotSync has run; a choice "set as default" sets both. They live in the HotSync registry folder
// (HotSyncRegistryFolder()) in the registry file (RegistryFile.h)
//
//   conduit-actions   one record a line: user name, creator (four characters), default action,
//                     action of the next HotSync (decimal numbers)
#include "platform/palm/PalmResult.h"

#include <optional>
#include <string>

struct CHotSyncAction {
    int nDefault = 0;
    int nNext = 0;
    bool operator==(const CHotSyncAction&) const = default;
};

class CHotSyncActions {
public:
    // strFolder: the registry folder; the default is HotSyncRegistryFolder().
    CHotSyncActions();
    explicit CHotSyncActions(std::string strFolder);

    // The user's actions for the creator's conduit, if a choice was ever stored.
    std::optional<CHotSyncAction> Find(const std::string& strUser, const std::string& strCreator) const;
    // Stores a choice. bDefault: it becomes the default and the next action; otherwise it is the
    // next action only, beside the stored default (nDefault when none is stored yet).
    int Choose(const std::string& strUser, const std::string& strCreator, int nAction, bool bDefault, int nDefault);
    // A HotSync has run: the next action is the default again. kPalmOk also when nothing was
    // stored or nothing changes.
    int HotSyncDone(const std::string& strUser, const std::string& strCreator);

    std::string ActionsPath() const { return m_strFolder + "/conduit-actions"; }

private:
    int Store(const std::string& strUser, const std::string& strCreator, const CHotSyncAction& action);

    std::string m_strFolder;
};
