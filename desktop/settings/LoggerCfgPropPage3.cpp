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
    return "/dev/ttyS" + std::to_string(port - 1);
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
    for (int port = CLoggerCfg::kSerialPortMin; port <= CLoggerCfg::kSerialPortMax; ++port) {
        m_devicesAtStart[port] = m_devices[port] = GetComPortDevice(port);
        UpdatePortEntry(port);
    }
    {
        const QSignalBlocker blocker(m_pDevice);
        for (const std::string& device : ListSerialDevices(m_strDeviceFolder))
            m_pDevice->addItem(QString::fromLocal8Bit(device.c_str()));
    }
    const int port = m_cfg.m_nSerialPortNum;
    const bool listed = port >= CLoggerCfg::kSerialPortMin && port <= CLoggerCfg::kSerialPortMax;
    m_pPort->setCurrentIndex(listed ? port - CLoggerCfg::kSerialPortMin : -1);
    ShowDeviceOfSelectedPort();
    connect(m_pPort, &QComboBox::currentIndexChanged, this, &CLoggerCfgPropPage3::ShowDeviceOfSelectedPort);
    connect(m_pDevice, &QComboBox::currentTextChanged, this, &CLoggerCfgPropPage3::TakeDeviceOfSelectedPort);
    return true;
}

void CLoggerCfgPropPage3::OnOK()
{
    if (const int index = m_pPort->currentIndex(); index >= 0)
        m_cfg.m_nSerialPortNum = index + CLoggerCfg::kSerialPortMin;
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
    m_pDevice->setEditText(index >= 0 ? QString::fromLocal8Bit(m_devices[index + CLoggerCfg::kSerialPortMin].c_str())
                                      : QString());
}

void CLoggerCfgPropPage3::TakeDeviceOfSelectedPort(const QString& device)
{
    const int index = m_pPort->currentIndex();
    if (index < 0)
        return;
    const int port = index + CLoggerCfg::kSerialPortMin;
    const std::string text = device.trimmed().toLocal8Bit().toStdString();
    m_devices[port] = text.empty() ? DefaultDevice(port) : text;
    UpdatePortEntry(port);
}

void CLoggerCfgPropPage3::UpdatePortEntry(int port)
{
    m_pPort->setItemText(port - CLoggerCfg::kSerialPortMin,
                         QStringLiteral("COM%1  (%2)").arg(port).arg(QString::fromLocal8Bit(m_devices[port].c_str())));
}
