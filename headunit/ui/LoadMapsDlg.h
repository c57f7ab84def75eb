#pragma once
// "Load Maps From File": imports the fuel map, the timing map and/or the other tuning
// parameters from a map file or a captured-data file into the record being edited. The whole
// file is read before anything reaches the record; a map made for the other RPM resolution is
// resampled, and map cells outside the grid's limits are clamped to them (the dialog says how
// many before it closes). The dialog ends with OK only after a successful read; a file that
// cannot be read is reported and the dialog stays open. The file name confirmed with OK is offered again by the
// next dialog for the rest of the program's run.
#include <QDialog>
#include <QString>

class CMainUnit;
class QCheckBox;
class QLineEdit;

class CLoadMapsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLoadMapsDlg(QWidget* parent = nullptr);

    void SetImportFuelMaps(bool b) { m_bImportFuel = b; UpdateData(false); }
    void SetImportTimingMaps(bool b) { m_bImportTiming = b; UpdateData(false); }
    void SetImportOther(bool b) { m_bImportOther = b; UpdateData(false); }
    void SetMainUnit(CMainUnit* pMainUnit) { m_pMainUnit = pMainUnit; }

    void OnBrowse();
    void OnOK();

    // Fields in the order of the dialog's controls.
    bool m_bImportFuel = false;
    bool m_bImportTiming = false;
    QString m_strFileName;
    bool m_bImportOther = false;
    CMainUnit* m_pMainUnit = nullptr;
    // Results, read by the caller after the dialog ended with OK.
    bool m_bFuelImported = false;
    bool m_bTimingImported = false;
    bool m_bOtherImported = false;
    int m_nCellsClamped = 0;  // fuel and timing cells together

    QLineEdit* m_pFileName;      // 147
    QCheckBox* m_pImportFuel;    // 194
    QCheckBox* m_pImportTiming;  // 196
    QCheckBox* m_pImportOther;   // 200

    static QString s_strLastMapFileName;

private:
    void UpdateData(bool bSave);
};
