#pragma once
// "Miscellaneous" page of the application settings: what spares 1 and 2 carry and the MAP
// sensor type; the list index is the stored value.
#include "platform/framework/PropertySheet.h"

class CLoggerCfg;
class QComboBox;

class CLoggerCfgPropPage4 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CLoggerCfgPropPage4(CLoggerCfg& cfg, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // A list with nothing chosen (a stored value outside it) keeps its stored value.
    void OnOK() override;

    QComboBox* m_pMapSensor;
    QComboBox* m_pSpare1;
    QComboBox* m_pSpare2;

private:
    CLoggerCfg& m_cfg;
};
