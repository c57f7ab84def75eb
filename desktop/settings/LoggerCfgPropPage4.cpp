#include "desktop/settings/LoggerCfgPropPage4.h"

#include "desktop/config/LoggerCfg.h"

#include <QComboBox>
#include <QFormLayout>

namespace {

// Selects entry value, or nothing when the list has no such entry.
void SelectEntry(QComboBox& list, int value)
{
    list.setCurrentIndex(value >= 0 && value < list.count() ? value : -1);
}

void StoreEntry(const QComboBox& list, int& value)
{
    if (list.currentIndex() >= 0)
        value = list.currentIndex();
}

} // namespace

CLoggerCfgPropPage4::CLoggerCfgPropPage4(CLoggerCfg& cfg, QWidget* parent)
    : CPropertyPage(QStringLiteral("Miscellaneous"), parent)
    , m_pMapSensor(new QComboBox(this))
    , m_pSpare1(new QComboBox(this))
    , m_pSpare2(new QComboBox(this))
    , m_cfg(cfg)
{
    m_pSpare1->addItems({"Voltage", "5V EGT Adapter"});
    m_pSpare2->addItems({"Voltage", "PLX Wideband O2", "FJO Wideband O2", "LM-1 Wideband O2",
                         "TE WB1.5 Wideband O2", "TE 2A0 Wideband O2", "Zeitronix ZT2 Wideband O2",
                         "AEM Controller Wideband O2", "AEM Gauge Wideband O2"});
    m_pMapSensor->addItems({"SenSym ASCX30", "GM 3 Bar", "AEM 3.5 Bar"});
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Spare 1 used as"), m_pSpare1);
    layout->addRow(QStringLiteral("Spare 2 used as"), m_pSpare2);
    layout->addRow(QStringLiteral("MAP sensor type"), m_pMapSensor);
}

bool CLoggerCfgPropPage4::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SelectEntry(*m_pSpare1, m_cfg.m_nSpare1Function);
    SelectEntry(*m_pSpare2, m_cfg.m_nSpare2Function);
    SelectEntry(*m_pMapSensor, m_cfg.m_nMapSensorType);
    return true;
}

void CLoggerCfgPropPage4::OnOK()
{
    StoreEntry(*m_pSpare1, m_cfg.m_nSpare1Function);
    StoreEntry(*m_pSpare2, m_cfg.m_nSpare2Function);
    StoreEntry(*m_pMapSensor, m_cfg.m_nMapSensorType);
    CPropertyPage::OnOK();
}
