#include "desktop/settings/LoggerCfgPropPage3.h"

#include "desktop/settings/ComPortSettings.h"
#include "desktop/config/LoggerCfg.h"
#include "platform/serial/ComPortDevice.h"
#include "platform/serial/SerialDeviceList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// The lists are at least this many characters wide; the port list grows to show its longest
// entry whole, device name and all, and the device list beside it takes the same width.
constexpr int kShownCharacters = 34;

std::string DefaultDevice(int port)
{
    return "/dev/ttyS" + std::to_string(static_cast<long long>(port) - 1);
}

} // namespace

CLoggerCfgPropPage3::CLoggerCfgPropPage3(CLoggerCfg& cfg, QWidget* parent)
    : CPropertyPage(QStringLiteral("Communications"), parent)
    , m_pPort(new QComboBox(this))
    , m_pDevice(new QComboBox(this))
    , m_cfg(cfg)
{
    for (int port = CLoggerCfg::kSerialPortMin; port <= CLoggerCfg::kSerialPortMax; ++port)
        m_pPort->addItem(QStringLiteral("COM%1").arg(port));
    m_pDevice->setEditable(true);
    m_pDevice->setInsertPolicy(QComboBox::NoInsert);
    for (QComboBox* list : {m_pPort, m_pDevice})
        list->setMinimumContentsLength(kShownCharacters);
    m_pPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pDevice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Serial port"), m_pPort);
    layout->addRow(QStringLiteral("Device"), m_pDevice);
    auto* note = new QLabel(QStringLiteral("Choose the device that the selected port opens: a USB serial adapter "
                                           "shows as /dev/ttyUSB0 or /dev/ttyACM0, or under /dev/serial/by-id."),
                            this);
    note->setWordWrap(true);
    layout->addRow(note);
}

bool CLoggerCfgPropPage3::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // A stored port that the list does not offer is kept, and shown after the list's ports so the
    // page tells which port the link opens; it stays unless the user chooses another.
    const int stored = m_cfg.m_nSerialPortNum;
    if (stored < CLoggerCfg::kSerialPortMin || stored > CLoggerCfg::kSerialPortMax) {
        m_nUnlistedPort = stored;
        m_pPort->addItem(QString());
    }
    for (int index = 0; index < m_pPort->count(); ++index) {
        const int port = PortAt(index);
        m_devicesAtStart[port] = m_devices[port] = GetComPortDevice(port);
        UpdatePortEntry(port);
    }
    {
        const QSignalBlocker blocker(m_pDevice);
        for (const std::string& device : ListSerialDevices(m_strDeviceFolder))
            m_pDevice->addItem(QString::fromLocal8Bit(device.c_str()));
    }
    m_pPort->setCurrentIndex(IndexOf(stored));
    ShowDeviceOfSelectedPort();
    connect(m_pPort, &QComboBox::currentIndexChanged, this, &CLoggerCfgPropPage3::ShowDeviceOfSelectedPort);
    connect(m_pDevice, &QComboBox::currentTextChanged, this, &CLoggerCfgPropPage3::TakeDeviceOfSelectedPort);
    return true;
}

void CLoggerCfgPropPage3::OnOK()
{
    if (const int index = m_pPort->currentIndex(); index >= 0)
        m_cfg.m_nSerialPortNum = PortAt(index);
    for (const auto& [port, device] : m_devices) {
        if (device == m_devicesAtStart[port])
            continue;
        // The default device needs no name; an empty name falls back to it as well.
        SetComPortSetting(port, device == DefaultDevice(port) ? std::string() : device);
    }
    CPropertyPage::OnOK();
}

void CLoggerCfgPropPage3::ShowDeviceOfSelectedPort()
{
    const int index = m_pPort->currentIndex();
    const QSignalBlocker blocker(m_pDevice);
    m_pDevice->setEnabled(index >= 0);
    m_pDevice->setEditText(index >= 0 ? QString::fromLocal8Bit(m_devices[PortAt(index)].c_str()) : QString());
}

void CLoggerCfgPropPage3::TakeDeviceOfSelectedPort(const QString& device)
{
    const int index = m_pPort->currentIndex();
    if (index < 0)
        return;
    const int port = PortAt(index);
    const std::string text = device.trimmed().toLocal8Bit().toStdString();
    m_devices[port] = text.empty() ? DefaultDevice(port) : text;
    UpdatePortEntry(port);
}

void CLoggerCfgPropPage3::UpdatePortEntry(int port)
{
    m_pPort->setItemText(IndexOf(port),
                         QStringLiteral("COM%1  (%2)").arg(port).arg(QString::fromLocal8Bit(m_devices[port].c_str())));
}

int CLoggerCfgPropPage3::PortAt(int index) const
{
    const int listed = CLoggerCfg::kSerialPortMax - CLoggerCfg::kSerialPortMin + 1;
    return index < listed || !m_nUnlistedPort ? index + CLoggerCfg::kSerialPortMin : *m_nUnlistedPort;
}

int CLoggerCfgPropPage3::IndexOf(int port) const
{
    if (port >= CLoggerCfg::kSerialPortMin && port <= CLoggerCfg::kSerialPortMax)
        return port - CLoggerCfg::kSerialPortMin;
    return m_nUnlistedPort && port == *m_nUnlistedPort ? m_pPort->count() - 1 : -1;
}
