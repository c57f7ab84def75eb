#include "headunit/ui/MainUnitCfgPropPage4.h"

#include "capture/MainUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

// Cam sensor types: no common entry, three DSM, one EVO.
constexpr int kCamDsm = 3;
constexpr int kCamEvo = 1;
constexpr int kCamCommon = 0;

QStringList CamEntries()
{
    return {QStringLiteral("1990-1994 DSMs"), QStringLiteral("1995-1996 DSMs"), QStringLiteral("1997-1999 DSMs"),
            QStringLiteral("2003+ EVO8")};
}

} // namespace

CMainUnitCfgPropPage4::CMainUnitCfgPropPage4(QWidget* parent)
    : CMainUnitCfgParamPage(QStringLiteral("Miscellaneous"), parent)
{
    m_pInputCamType = AddCombo(QStringLiteral("&Input cam sensor type"), CamEntries(), false);
    m_pOutputCamType = AddCombo(QStringLiteral("&Output cam sensor type"), CamEntries(), false);
    m_pFirmwareVersion = AddEdit(QStringLiteral("Firmware version"));
    m_pFirmwareVersion->setReadOnly(true);
    m_pSerialNumber = AddEdit(QStringLiteral("Serial number"));
    m_pSerialNumber->setReadOnly(true);
    AddNote(QStringLiteral("Note: You must power cycle the Korvane head unit for cam sensor changes to take effect."));
    QFormLayout* debug = AddGroup(QStringLiteral("Debug "));
    m_pForceMasBypass = new QCheckBox(QStringLiteral("Force &MAS into bypass mode"), this);
    m_pForceCamBypass = new QCheckBox(QStringLiteral("Force &cam/crank into bypass mode"), this);
    debug->addRow(m_pForceMasBypass);
    debug->addRow(m_pForceCamBypass);
}

void CMainUnitCfgPropPage4::LoadControls()
{
    FilterVehicleCombo(*m_pInputCamType);
    FilterVehicleCombo(*m_pOutputCamType);
    m_pFirmwareVersion->setText(QString::asprintf("%4.2f", m_pMainUnit->m_Info.m_wFirmwareVersion / 100.0));
    m_pSerialNumber->setText(QString::asprintf("%05u", unsigned{m_pMainUnit->m_wSerialNumber}));
    SelectPosition(*m_pInputCamType, ValueToComboIndex(m_pMainUnit->m_wInputCamType, kCamDsm, kCamEvo, kCamCommon));
    SelectPosition(*m_pOutputCamType, ValueToComboIndex(m_pMainUnit->m_wOutputCamType, kCamDsm, kCamEvo, kCamCommon));
    m_pForceMasBypass->setChecked(m_pMainUnit->m_wForceMasBypass != 0);
    m_pForceCamBypass->setChecked(m_pMainUnit->m_wForceCamBypass != 0);
}

void CMainUnitCfgPropPage4::StoreControls()
{
    const auto storeCam = [this](std::uint16_t& word, const QComboBox& combo) {
        StoreWord(word, ComboIndexToValue(SelectedPosition(combo), kCamDsm, kCamEvo, kCamCommon), combo,
                  IsListValue(word, combo, kCamDsm, kCamEvo, kCamCommon));
    };
    const auto storeCheck = [this](std::uint16_t& word, const QCheckBox& check) {
        StoreWord(word, check.isChecked() ? 1 : 0, check, IsWithin(word, 0, 1));
    };
    storeCam(m_pMainUnit->m_wInputCamType, *m_pInputCamType);
    storeCam(m_pMainUnit->m_wOutputCamType, *m_pOutputCamType);
    storeCheck(m_pMainUnit->m_wForceMasBypass, *m_pForceMasBypass);
    storeCheck(m_pMainUnit->m_wForceCamBypass, *m_pForceCamBypass);
}
