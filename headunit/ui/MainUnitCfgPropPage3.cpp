#include "headunit/ui/MainUnitCfgPropPage3.h"

#include "capture/MainUnit.h"
#include "headunit/ui/NumberText.h"

#include <QComboBox>

namespace {

constexpr int kSmallestInjectorCc = 420;
constexpr int kLargestInjectorCc = 780;

} // namespace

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
    const auto store = [this](std::uint16_t& word, const QComboBox& combo) {
        StoreWord(word, Clamp(TextToInt(combo.currentText()), kSmallestInjectorCc, kLargestInjectorCc), combo,
                  IsWithin(word, kSmallestInjectorCc, kLargestInjectorCc));
    };
    store(m_pMainUnit->m_wStockInjectorCc, *m_pStockInjector);
    store(m_pMainUnit->m_wCurrentInjectorCc, *m_pCurrentInjector);
}

// Once the page has stored a size (now or on an earlier visit), the scale follows the two sizes.
// A stock size of 0 gives no scale at all: the unit keeps the one it has.
void CMainUnitCfgPropPage3::StoreDependentWords()
{
    const std::uint16_t stock = m_pMainUnit->m_wStockInjectorCc;
    if (!m_bModified || stock == 0)
        return;
    const double scale = static_cast<double>(m_pMainUnit->m_wCurrentInjectorCc) / stock * 32768.0;
    m_pMainUnit->m_wInjectorScale = static_cast<std::uint16_t>(scale < 65535.0 ? scale : 65535.0);
}
