#pragma once
// "Communications" page of the application settings: the serial port of the head unit, COM1 to
// COM10, each shown with the device it opens (and after them a stored port outside that range,
// which is kept unless the user chooses another). For the selected port the user can choose one of
// the serial devices present (a USB adapter, say) or type a device path; OK names it for that
// port in the settings (section "Ports"), where the serial layer looks it up at every connect.
#include "platform/framework/PropertySheet.h"

#include <map>
#include <optional>
#include <string>

class CLoggerCfg;
class QComboBox;

class CLoggerCfgPropPage3 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CLoggerCfgPropPage3(CLoggerCfg& cfg, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // The chosen port is stored; with none chosen the stored port stays. Devices changed on the
    // page are named for their ports.
    void OnOK() override;

    // Where OnInitDialog looks for serial devices.
    std::string m_strDeviceFolder = "/dev";

    QComboBox* m_pPort;
    QComboBox* m_pDevice;

private:
    void ShowDeviceOfSelectedPort();
    void TakeDeviceOfSelectedPort(const QString& device);
    void UpdatePortEntry(int port);
    // The port of a list entry, and the entry of a port (-1 when the list does not show it).
    int PortAt(int index) const;
    int IndexOf(int port) const;

    CLoggerCfg& m_cfg;
    std::optional<int> m_nUnlistedPort;  // the stored port when the list does not offer it
    std::map<int, std::string> m_devicesAtStart;  // by port: what it opened when the page loaded
    std::map<int, std::string> m_devices;         // by port: what it will open after OK
};
