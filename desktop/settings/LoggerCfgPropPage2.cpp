#include "desktop/settings/LoggerCfgPropPage2.h"

#include "desktop/capturewindows/ListEditCtrl.h"
#include "desktop/config/LoggerCfg.h"

#include <QLabel>
#include <QVBoxLayout>

CLoggerCfgPropPage2::CLoggerCfgPropPage2(CLoggerCfg& cfg, QWidget* parent)
    : CPropertyPage(QStringLiteral("Notes"), parent), m_pList(new CListEditCtrl(this)), m_cfg(cfg)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addWidget(new QLabel(QStringLiteral("Double-click a field name or value to change it."), this));
    layout->addWidget(new QLabel(QStringLiteral("The \"Date\" and \"Time\" fields will be auto-filled in at run time."), this));
}

bool CLoggerCfgPropPage2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_cfg.m_defaultNotes.SetupListColumns(*m_pList, true);
    m_cfg.m_defaultNotes.FillListCtrl(*m_pList);
    return true;
}

void CLoggerCfgPropPage2::OnOK()
{
    m_cfg.m_defaultNotes.ReadListCtrl(*m_pList);
    CPropertyPage::OnOK();
}
