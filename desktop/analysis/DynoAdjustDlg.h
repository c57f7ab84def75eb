#pragma once
// The "Dyno Adjustment" dialog: a run's torque/HP correction in percent, -99 to 99, taking
// effect at the next dyno calculation.
#include <QDialog>

class CDataExchange;
class QLineEdit;

class CDynoAdjustDlg : public QDialog {
public:
    static constexpr int IDC_ADJUST = 146;

    explicit CDynoAdjustDlg(QWidget* parent = nullptr);

    void SetAdjustment(int percent);
    int GetAdjustment() const { return m_nAdjust; }
    QLineEdit* Edit() const { return m_pEdit; }

    void accept() override;

private:
    bool DoDataExchange(CDataExchange& dx);

    int m_nAdjust = 0;
    QLineEdit* m_pEdit;
};
