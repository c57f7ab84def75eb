#pragma once
// The profile store of the desktop program, over QSettings: organisation "OrvellSoftware",
// application "Korvane", so ~/.config/OrvellSoftware/Korvane.conf (under XDG_CONFIG_HOME).
// Sections keep their text with "\" turned into "/"; values are kept as texts, as the memory
// store keeps them; 8-bit texts cross as Latin-1 so every byte survives.
#include "platform/settings/ProfileStore.h"

#include <QSettings>

#include <memory>

class CQSettingsProfileStore : public IProfileStore {
public:
    CQSettingsProfileStore(const QString& organisation, const QString& application);
    // A store in one ini file (tests).
    explicit CQSettingsProfileStore(const QString& iniFile);

    int GetProfileInt(const std::string& section, const std::string& entry, int nDefault) const override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& strDefault) const override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;

    // Writes everything to disk; false when the file could not be written.
    bool Flush();
    QString FileName() const { return m_settings->fileName(); }

private:
    static QString Key(const std::string& section, const std::string& entry);

    std::unique_ptr<QSettings> m_settings;
};
