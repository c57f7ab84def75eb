#include "headunit/ui/MainUnitCfgPropPage7.h"

#include "capture/MainUnit.h"
#include "headunit/ui/NumberText.h"

#include <QLineEdit>

namespace {

constexpr double kFullScaleVolts = 4.98046875;
constexpr double kFullScaleCount = 4095.0;

} // namespace

CMainUnitCfgPropPage7::CMainUnitCfgPropPage7(QWidget* parent)
    : CMainUnitCfgParamPage(QStringLiteral("Analog Outputs"), parent)
{
    for (std::size_t i = 0; i < m_pAnalogOut.size(); ++i)
        m_pAnalogOut[i] = AddEdit(QStringLiteral("Analog output &%1").arg(i), QStringLiteral("volts"));
}

void CMainUnitCfgPropPage7::LoadControls()
{
    for (std::size_t i = 0; i < m_pAnalogOut.size(); ++i)
        m_pAnalogOut[i]->setText(QString::asprintf("%3.2f", m_pMainUnit->m_wAnalogOut[i] * kFullScaleVolts / kFullScaleCount));
}

void CMainUnitCfgPropPage7::StoreControls()
{
    for (std::size_t i = 0; i < m_pAnalogOut.size(); ++i) {
        // Clamped before it becomes an integer, so no entry is too large to convert.
        double count = TextToDouble(m_pAnalogOut[i]->text()) * kFullScaleCount / kFullScaleVolts;
        count = count < 0.0 ? 0.0 : count > kFullScaleCount ? kFullScaleCount : count;
        std::uint16_t& word = m_pMainUnit->m_wAnalogOut[i];
        StoreWord(word, static_cast<std::uint16_t>(count), *m_pAnalogOut[i], IsWithin(word, 0, 4095));
    }
}
