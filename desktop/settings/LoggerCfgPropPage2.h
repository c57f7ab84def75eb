#pragma once
// "Notes" page of the application settings: the default notes that every new capture copies,
// edited in place in a list of 50 name/value rows.
#include "platform/framework/PropertySheet.h"

class CListEditCtrl;
class CLoggerCfg;

class CLoggerCfgPropPage2 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CLoggerCfgPropPage2(CLoggerCfg& cfg, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CListEditCtrl* m_pList;

private:
    CLoggerCfg& m_cfg;
};
