#include "headunit/ui/MainUnitCfgPropPage3.h"

#include "capture/MainUnit.h"
#include "headunit/ui/NumberText.h"

#include <QComboBox>

CMainUnitCfgPropPage3::CMainUnitCfgPropPage3(QWidget* parent)
    : CMainUnitCfgParamPage(QStringLiteral("Injector Scaling"), parent)
{
    m_pStockInjector = AddCombo(QStringLiteral("&Stock injector size"),
                                {QStringLiteral("450 cc"), QStringLiteral("510 cc"), QStringLiteral("550 cc")}, true);
    m_pCurrentInjector = AddCombo(QStringLiteral("&Current injector size"),
                                  {QStringLiteral("450 cc"), QStringLiteral("510 cc"), QStringLiteral("550 cc"),
                                   QStringLiteral("660 cc"), QStringLiteral("720 cc"), QStringLiteral("780 cc")},
                                  true);
    AddNote(QStringLiteral("Note: You can type in your actual injector sizes if they aren't listed in the drop-downs."));
}

void CMainUnitCfgPropPage3::LoadControls()
{
    m_pStockInjector->setEditText(QString::asprintf("%u cc", unsigned{m_pMainUnit->m_wStockInjectorCc}));
    m_pCurrentInjector->setEditText(QString::asprintf("%u cc", unsigned{m_pMainUnit->m_wCurrentInjectorCc}));
}

void CMainUnitCfgPropPage3::StoreControls()
{
    StoreWord(m_pMainUnit->m_wStockInjectorCc, Clamp(TextToInt(m_pStockInjector->currentText()), 420, 780),
              *m_pStockInjector);
    StoreWord(m_pMainUnit->m_wCurrentInjectorCc, Clamp(TextToInt(m_pCurrentInjector->currentText()), 420, 780),
              *m_pCurrentInjector);
    if (m_bModified) {
        const double scale = static_cast<double>(m_pMainUnit->m_wCurrentInjectorCc) / m_pMainUnit->m_wStockInjectorCc * 32768.0;
        m_pMainUnit->m_wInjectorScale = static_cast<std::uint16_t>(scale);
    }
}
