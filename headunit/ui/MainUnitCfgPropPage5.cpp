#include "headunit/ui/MainUnitCfgPropPage5.h"

#include "capture/MainUnit.h"
#include "headunit/ui/NumberText.h"

#include <QLineEdit>

CMainUnitCfgPropPage5::CMainUnitCfgPropPage5(QWidget* parent)
    : CMainUnitCfgParamPage(QStringLiteral("MAS Tweaks"), parent)
{
    QFormLayout* clamps = AddGroup(QStringLiteral("Clamps"));
    m_pClampHigh = AddEdit(QStringLiteral("Clamp output freq &above"), QStringLiteral("Hz"), clamps);
    m_pClampLow = AddEdit(QStringLiteral("Clamp output freq &below"), QStringLiteral("Hz"), clamps);
    AddNote(QStringLiteral("Note: Use upper clamp to avoid fuel cut (dangerous - see manual), and lower clamp to "
                           "force MAS output to be constant at idle."),
            clamps);
    QFormLayout* smoothing = AddGroup(QStringLiteral("Smoothing"));
    m_pIdleSmoothing = AddEdit(QStringLiteral("&Idle smoothing factor"), QStringLiteral("(0 - 10)"), smoothing);
    m_pDecelSmoothing = AddEdit(QStringLiteral("&Decel smoothing factor"), QStringLiteral("(0 - 10)"), smoothing);
    AddNote(QStringLiteral("Note: Idle smoothing improves MAS output at idle, Decel smoothing prevents stalling "
                           "with vent-to-atmosphere BOV setups."),
            smoothing);
}

void CMainUnitCfgPropPage5::LoadControls()
{
    m_pClampHigh->setText(QString::asprintf("%i", FrequencyOfPeriod(m_pMainUnit->m_wMasClampHigh)));
    m_pIdleSmoothing->setText(QString::asprintf("%i", int{m_pMainUnit->m_wIdleSmoothing}));
    m_pDecelSmoothing->setText(QString::asprintf("%i", int{m_pMainUnit->m_wDecelSmoothing}));
    m_pClampLow->setText(QString::asprintf("%i", FrequencyOfPeriod(m_pMainUnit->m_wMasClampLow)));
    const bool smoothing = m_pMainUnit->HasSmoothing();
    m_pIdleSmoothing->setReadOnly(!smoothing);
    m_pDecelSmoothing->setReadOnly(!smoothing);
    m_pClampLow->setReadOnly(!m_pMainUnit->HasMasClampLow());
}

void CMainUnitCfgPropPage5::StoreControls()
{
    std::uint16_t& clampHigh = m_pMainUnit->m_wMasClampHigh;
    const int high = TextToInt(m_pClampHigh->text());
    StoreWord(clampHigh, Clamp(PeriodOfFrequency(high < 1 ? 1 : high), 156, 625), *m_pClampHigh,
              IsWithin(clampHigh, 156, 625));
    const auto storeSmoothing = [this](std::uint16_t& word, const QLineEdit& edit) {
        StoreWord(word, Clamp(TextToInt(edit.text()), 0, 10), edit, IsWithin(word, 0, 10));
    };
    storeSmoothing(m_pMainUnit->m_wIdleSmoothing, *m_pIdleSmoothing);
    storeSmoothing(m_pMainUnit->m_wDecelSmoothing, *m_pDecelSmoothing);
    // 0 switches the lower clamp off.
    std::uint16_t& clampLow = m_pMainUnit->m_wMasClampLow;
    const int low = TextToInt(m_pClampLow->text());
    StoreWord(clampLow, low > 0 ? Clamp(PeriodOfFrequency(low), 3125, 31250) : 0, *m_pClampLow,
              clampLow == 0 || IsWithin(clampLow, 3125, 31250));
}
