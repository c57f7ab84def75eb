#include "headunit/ui/MainUnitCfgPropPage8.h"

#include "capture/MainUnit.h"

#include <QComboBox>

namespace {

// "None", four DSM translations, and an EVO group of two values of which only the first has an
// entry.
constexpr int kTranslationDsm = 4;
constexpr int kTranslationEvo = 2;
constexpr int kTranslationCommon = 1;

} // namespace

CMainUnitCfgPropPage8::CMainUnitCfgPropPage8(QWidget* parent)
    : CMainUnitCfgParamPage(QStringLiteral("MAS Translation"), parent)
{
    m_pTranslationType = AddCombo(QStringLiteral("&Translation type"),
                                  {QStringLiteral("None"), QStringLiteral("GM 3\" MAF to 1G DSM"),
                                   QStringLiteral("GM 3.5\" MAF to 1G DSM"), QStringLiteral("GM 3\" MAF to 2G DSM"),
                                   QStringLiteral("GM 3.5\" MAF to 2G DSM"), QStringLiteral("GM 3\" MAF to EVO8")},
                                  false);
    AddNote(QStringLiteral("Note: See manual for jumper and analog output settings when using this feature."));
}

void CMainUnitCfgPropPage8::LoadControls()
{
    FilterVehicleCombo(*m_pTranslationType);
    SelectPosition(*m_pTranslationType,
                   ValueToComboIndex(m_pMainUnit->m_wMasTranslation, kTranslationDsm, kTranslationEvo, kTranslationCommon));
}

void CMainUnitCfgPropPage8::StoreControls()
{
    std::uint16_t& word = m_pMainUnit->m_wMasTranslation;
    StoreWord(word,
              ComboIndexToValue(SelectedPosition(*m_pTranslationType), kTranslationDsm, kTranslationEvo, kTranslationCommon),
              *m_pTranslationType, IsListValue(word, *m_pTranslationType, kTranslationDsm, kTranslationEvo, kTranslationCommon));
}
