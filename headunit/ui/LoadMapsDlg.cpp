#include "headunit/ui/LoadMapsDlg.h"

#include "headunit/MapImport.h"
#include "platform/framework/UiHook.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString CLoadMapsDlg::s_strLastMapFileName;

CLoadMapsDlg::CLoadMapsDlg(QWidget* parent)
    : QDialog(parent)
    , m_strFileName(s_strLastMapFileName)
{
    setWindowTitle(QStringLiteral("Load Maps From File"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("F&ilename"), this);
    m_pFileName = new QLineEdit(this);
    label->setBuddy(m_pFileName);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &CLoadMapsDlg::OnBrowse);
    nameRow->addWidget(label);
    nameRow->addWidget(m_pFileName, 1);
    nameRow->addWidget(browse);
    layout->addLayout(nameRow);

    auto* frame = new QGroupBox(this);
    auto* boxes = new QVBoxLayout(frame);
    m_pImportFuel = new QCheckBox(QStringLiteral("Import &Fuel Maps"), frame);
    m_pImportTiming = new QCheckBox(QStringLiteral("Import &Timing Maps"), frame);
    m_pImportOther = new QCheckBox(QStringLiteral("Import &Other Parameters"), frame);
    boxes->addWidget(m_pImportFuel);
    boxes->addWidget(m_pImportTiming);
    boxes->addWidget(m_pImportOther);
    layout->addWidget(frame);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLoadMapsDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    UpdateData(false);
}

void CLoadMapsDlg::UpdateData(bool bSave)
{
    if (bSave) {
        m_bImportFuel = m_pImportFuel->isChecked();
        m_bImportTiming = m_pImportTiming->isChecked();
        m_strFileName = m_pFileName->text();
        m_bImportOther = m_pImportOther->isChecked();
    } else {
        m_pImportFuel->setChecked(m_bImportFuel);
        m_pImportTiming->setChecked(m_bImportTiming);
        m_pFileName->setText(m_strFileName);
        m_pImportOther->setChecked(m_bImportOther);
    }
}

void CLoadMapsDlg::OnBrowse()
{
    const QString path = CUiHook::GetOpenFileName(
        nullptr, QStringLiteral("Korvane Map Files (*.kmp);;Korvane Captured Data Files (*.kcd);;All Files (*)"));
    if (path.isEmpty())
        return;
    UpdateData(true);
    m_strFileName = path;
    UpdateData(false);
}

void CLoadMapsDlg::OnOK()
{
    UpdateData(true);
    s_strLastMapFileName = m_strFileName;
    if (m_strFileName.isEmpty() || !(m_bImportFuel || m_bImportTiming || m_bImportOther) || !m_pMainUnit)
        return;
    MapImportRequest request;
    request.bFuel = m_bImportFuel;
    request.bTiming = m_bImportTiming;
    request.bOther = m_bImportOther;
    MapImportResult result;
    std::string error;
    if (!ImportFromFile(QFile::encodeName(m_strFileName).toStdString(), request, *m_pMainUnit, result, error)) {
        CUiHook::MessageBox(QStringLiteral("Maps could not be loaded: ") + QString::fromLocal8Bit(error.c_str()));
        return;
    }
    m_bFuelImported = result.bFuelImported;
    m_bTimingImported = result.bTimingImported;
    m_bOtherImported = result.bOtherImported;
    m_nCellsClamped = result.nFuelCellsClamped + result.nTimingCellsClamped;
    if (m_nCellsClamped > 0)
        CUiHook::MessageBox(QStringLiteral("%1 map cell(s) in the file were outside the limits (fuel %2 to %3, timing "
                                           "%4 to %5) and were clamped to them.")
                                .arg(m_nCellsClamped)
                                .arg(-kFuelCellLimit)
                                .arg(kFuelCellLimit)
                                .arg(-kTimingCellLimit)
                                .arg(kTimingCellLimit));
    accept();
}
