#include "headunit/ui/MainUnitCfgPropPage9.h"

#include "capture/MainUnit.h"
#include "headunit/ui/NumberText.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Knock sensor types: no common entry, two DSM, one EVO.
constexpr int kSensorDsm = 2;
constexpr int kSensorEvo = 1;
constexpr int kSensorCommon = 0;

} // namespace

CMainUnitCfgPropPage9::CMainUnitCfgPropPage9(QWidget* parent)
    : CMainUnitCfgParamPage(QStringLiteral("Knock"), parent)
{
    m_pSensorType = AddCombo(QStringLiteral("Knock sensor &type"),
                             {QStringLiteral("1990-1994 DSMs"), QStringLiteral("1995-1999 DSMs"), QStringLiteral("2003+ EVO8")},
                             false);
    m_pDisplay = AddCombo(QStringLiteral("Knock &display"),
                          {QStringLiteral("Peak-Hold w/Decay"), QStringLiteral("Instantaneous")}, false);
    QFormLayout* control = AddGroup(QStringLiteral("Detonation Control"));
    m_pAddFuel = AddEdit(QStringLiteral("&Add"), QStringLiteral("% fuel"), control);
    m_pRetard = AddEdit(QStringLiteral("And &subtract"), QStringLiteral("deg timing"), control);
    m_pThreshold = AddEdit(QStringLiteral("For knock &over"), QStringLiteral("volts"), control);
    AddNote(QStringLiteral("Note: set fuel and timing correction to zero to disable this feature. Fuel and timing "
                           "corrections apply at WOT only."));
}

void CMainUnitCfgPropPage9::LoadControls()
{
    FilterVehicleCombo(*m_pSensorType);
    SelectPosition(*m_pSensorType, ValueToComboIndex(m_pMainUnit->m_wKnockSensorType, kSensorDsm, kSensorEvo, kSensorCommon));
    SelectPosition(*m_pDisplay, m_pMainUnit->m_wKnockDisplay);
    // The threshold shows over 1024 steps and is stored over 1023, as the head unit's tools do.
    m_pThreshold->setText(QString::asprintf("%3.2f", m_pMainUnit->m_wKnockThreshold * 5.0 / 1024.0));
    m_pAddFuel->setText(QString::asprintf("%u", unsigned{m_pMainUnit->m_wKnockAddFuel}));
    m_pRetard->setText(QString::asprintf("%u", unsigned{m_pMainUnit->m_wKnockRetard}));
}

void CMainUnitCfgPropPage9::StoreControls()
{
    CMainUnit& unit = *m_pMainUnit;
    StoreWord(unit.m_wKnockSensorType,
              ComboIndexToValue(SelectedPosition(*m_pSensorType), kSensorDsm, kSensorEvo, kSensorCommon), *m_pSensorType,
              IsListValue(unit.m_wKnockSensorType, *m_pSensorType, kSensorDsm, kSensorEvo, kSensorCommon));
    StoreWord(unit.m_wKnockDisplay, SelectedPosition(*m_pDisplay), *m_pDisplay,
              IsWithin(unit.m_wKnockDisplay, 0, m_pDisplay->count() - 1));
    const double entry = TextToDouble(m_pThreshold->text());
    const float volts = static_cast<float>(entry < 0.0 ? 0.0 : entry > 5.0 ? 5.0 : entry);
    StoreWord(unit.m_wKnockThreshold, static_cast<std::uint16_t>(volts * 1023.0 / 5.0), *m_pThreshold,
              IsWithin(unit.m_wKnockThreshold, 0, 1023));
    StoreWord(unit.m_wKnockAddFuel, Clamp(TextToInt(m_pAddFuel->text()), 0, 25), *m_pAddFuel,
              IsWithin(unit.m_wKnockAddFuel, 0, 25));
    StoreWord(unit.m_wKnockRetard, Clamp(TextToInt(m_pRetard->text()), 0, 15), *m_pRetard,
              IsWithin(unit.m_wKnockRetard, 0, 15));
}
