#include "desktop/settings/LoggerCfgSheet.h"

#include "desktop/settings/LoggerCfgPropPage1.h"
#include "desktop/settings/LoggerCfgPropPage2.h"
#include "desktop/settings/LoggerCfgPropPage3.h"
#include "desktop/settings/LoggerCfgPropPage4.h"

int RunLoggerCfgSheet(CLoggerCfg& cfg, QWidget* parent)
{
    CPropertySheet sheet(QStringLiteral("Korvane Win Settings"), parent);
    sheet.AddPage(new CLoggerCfgPropPage1(cfg));
    sheet.AddPage(new CLoggerCfgPropPage2(cfg));
    sheet.AddPage(new CLoggerCfgPropPage3(cfg));
    sheet.AddPage(new CLoggerCfgPropPage4(cfg));
    return sheet.DoModal();
}
