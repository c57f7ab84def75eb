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
    const auto store = [this](std::uint16_t& word, const QLineEdit& edit) {
        const int hz = TextToInt(edit.text());
        StoreWord(word, Clamp(PeriodOfFrequency(hz < 1 ? 1 : hz), 208, 6250), edit, IsWithin(word, 208, 6250));
    };
    store(m_pMainUnit->m_wLowMedSwitch, *m_pLowMedSwitch);
    store(m_pMainUnit->m_wMedHighSwitch, *m_pMedHighSwitch);
}
