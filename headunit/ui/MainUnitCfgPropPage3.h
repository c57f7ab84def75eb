#pragma once
// "Injector Scaling": the stock and the current injector sizes, from which the head unit's
// injector scale (current over stock, 32768 standing for 1.0) follows.
#include "headunit/ui/MainUnitCfgParamPage.h"

class CMainUnitCfgPropPage3 : public CMainUnitCfgParamPage {
    Q_OBJECT
public:
    explicit CMainUnitCfgPropPage3(QWidget* parent = nullptr);

    QComboBox* m_pStockInjector;    // 197, editable
    QComboBox* m_pCurrentInjector;  // 198, editable

protected:
    void LoadControls() override;
    void StoreControls() override;
    void StoreDependentWords() override;
};
