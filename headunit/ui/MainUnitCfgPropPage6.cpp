#include "headunit/ui/MainUnitCfgPropPage6.h"

#include "capture/MainUnit.h"
#include "headunit/ui/NumberText.h"

#include <QLineEdit>

CMainUnitCfgPropPage6::CMainUnitCfgPropPage6(QWidget* parent)
    : CMainUnitCfgParamPage(QStringLiteral("Load Switching"), parent)
{
    m_pLowMedSwitch = AddEdit(QStringLiteral("&Low/Medium load at"), QStringLiteral("Hz"));
    m_pMedHighSwitch = AddEdit(QStringLiteral("&Medium/High load at"), QStringLiteral("Hz"));
    AddNote(QStringLiteral("Note: This specifies the input MAS frequencies at which the Korvane switches between "
                           "low, medium and high load fuel and timing maps."));
}

void CMainUnitCfgPropPage6::LoadControls()
{
    m_pLowMedSwitch->setText(QString::asprintf("%i", FrequencyOfPeriod(m_pMainUnit->m_wLowMedSwitch)));
    m_pMedHighSwitch->setText(QString::asprintf("%i", FrequencyOfPeriod(m_pMainUnit->m_wMedHighSwitch)));
    const bool readOnly = !m_pMainUnit->HasLoadSwitching();
    m_pLowMedSwitch->setReadOnly(readOnly);
    m_pMedHighSwitch->setReadOnly(readOnly);
}

void CMainUnitCfgPropPage6::StoreControls()
{
    // An entry below 1 Hz counts as 1 Hz, which the clamp makes the slowest switch point.
    const auto period = [](const QLineEdit& edit) {
        const int hz = TextToInt(edit.text());
        return Clamp(PeriodOfFrequency(hz < 1 ? 1 : hz), 208, 6250);
    };
    StoreWord(m_pMainUnit->m_wLowMedSwitch, period(*m_pLowMedSwitch), *m_pLowMedSwitch);
    StoreWord(m_pMainUnit->m_wMedHighSwitch, period(*m_pMedHighSwitch), *m_pMedHighSwitch);
}
