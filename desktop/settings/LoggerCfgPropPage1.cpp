#include "desktop/settings/LoggerCfgPropPage1.h"

#include "capture/SettingsProvider.h"
#include "desktop/config/LoggerCfg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <climits>
#include <cstdlib>

namespace {

constexpr int kSpare1View = 19;
constexpr int kSpare2View = 20;

const char* ViewText(int windowId)
{
    static constexpr const char* kTexts[] = {
        "RPM", "TPS voltage", "Vehicle speed", "O2 voltage (Front)", "O2 voltage (Rear)",
        "MAS input freq", "MAS output freq", "MAS adjustment", "Timing", "Timing adjustment",
        "Boost", "Injector pulse width", "Injector duty cycle", "Air temperature",
        "Coolant temperature", "Knock voltage", "Spare 0", "Spare 1", "Spare 2", "Fuel maps",
        "Timing maps", "Notes"};
    return kTexts[windowId - CLoggerCfgPropPage1::kFirstView];
}

// The two columns of the "Default views" group, top to bottom; 0 leaves a row empty.
constexpr int kLeftColumn[] = {15, 12, 16, 13, 14, 7, 8, 9, 5, 6, 2, 11};
constexpr int kRightColumn[] = {10, 3, 4, 17, 18, 19, 20, 0, 21, 22, 0, 23};

// The plot time as the C library's text-to-integer conversion reads it: leading blanks, a sign
// and the leading digits; no digits give 0. Values beyond int are held at its limits.
int LeadingInt(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const long value = std::strtol(bytes.constData(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

CLoggerCfgPropPage1::CLoggerCfgPropPage1(CLoggerCfg& cfg, QWidget* parent)
    : CPropertyPage(QStringLiteral("Views"), parent)
    , m_pRememberWindowSettings(new QCheckBox(QStringLiteral("&Remember window positions, sizes and zooms"), this))
    , m_pRememberActiveViews(new QCheckBox(QStringLiteral("Remember which views were &active"), this))
    , m_pPlotTime(new QLineEdit(this))
    , m_cfg(cfg)
{
    auto* group = new QGroupBox(QStringLiteral("Default views"), this);
    auto* grid = new QGridLayout(group);
    for (int id = kFirstView; id <= kLastView; ++id)
        m_aViewBoxes[static_cast<std::size_t>(id - kFirstView)] = new QCheckBox(QString::fromLatin1(ViewText(id)), group);
    for (int row = 0; row < static_cast<int>(std::size(kLeftColumn)); ++row) {
        grid->addWidget(ViewBox(kLeftColumn[row]), row, 0);
        if (kRightColumn[row] != 0)
            grid->addWidget(ViewBox(kRightColumn[row]), row, 1);
    }

    m_pPlotTime->setMaximumWidth(m_pPlotTime->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    auto* plotTime = new QHBoxLayout;
    auto* plotLabel = new QLabel(QStringLiteral("&Initial plot time"), this);
    plotLabel->setBuddy(m_pPlotTime);
    plotTime->addWidget(plotLabel);
    plotTime->addWidget(m_pPlotTime);
    plotTime->addWidget(new QLabel(QStringLiteral("seconds"), this));
    plotTime->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pRememberWindowSettings);
    layout->addWidget(group);
    layout->addWidget(m_pRememberActiveViews);
    layout->addLayout(plotTime);
    layout->addStretch();

    connect(m_pRememberActiveViews, &QCheckBox::toggled, this, [this](bool on) { EnableDefaultViews(on); });
}

bool CLoggerCfgPropPage1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_pRememberActiveViews->setChecked(m_cfg.m_bRememberActiveViews);
    m_pRememberWindowSettings->setChecked(m_cfg.m_bRememberWindowSettings);
    m_pPlotTime->setText(QString::number(m_cfg.m_nDefaultPlotTime));
    for (int id = kFirstView; id <= kLastView; ++id)
        ViewBox(id)->setChecked(m_cfg.m_windows[static_cast<std::size_t>(id)].GetShow());
    EnableDefaultViews(m_cfg.m_bRememberActiveViews);
    if (m_cfg.m_nSpare1Function != 0)
        ViewBox(kSpare1View)->setText(QString::fromLatin1(GetSpare1Name(m_cfg.m_nSpare1Function)));
    if (m_cfg.m_nSpare2Function != 0)
        ViewBox(kSpare2View)->setText(QString::fromLatin1(GetSpare2Name(m_cfg.m_nSpare2Function)));
    return true;
}

void CLoggerCfgPropPage1::EnableDefaultViews(bool remembering)
{
    for (QCheckBox* box : m_aViewBoxes)
        box->setEnabled(!remembering);
}

void CLoggerCfgPropPage1::OnOK()
{
    m_cfg.m_bRememberActiveViews = m_pRememberActiveViews->isChecked();
    m_cfg.m_bRememberWindowSettings = m_pRememberWindowSettings->isChecked();
    m_cfg.SetDefaultPlotTime(LeadingInt(m_pPlotTime->text()));
    for (int id = kFirstView; id <= kLastView; ++id)
        m_cfg.m_windows[static_cast<std::size_t>(id)].SetShow(ViewBox(id)->isChecked());
    CPropertyPage::OnOK();
}
