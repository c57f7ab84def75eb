#include "desktop/analysis/DynoAdjustDlg.h"

#include "platform/framework/DataExchange.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CDynoAdjustDlg::CDynoAdjustDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dyno Adjustment"));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QString::number(IDC_ADJUST));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Adjust torque/HP by"), this), 0, 0);
    grid->addWidget(m_pEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Note: changes take effect on next calculation"), this), 1, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 2, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDynoAdjustDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDynoAdjustDlg::reject);
    SetAdjustment(0);
}

void CDynoAdjustDlg::SetAdjustment(int percent)
{
    m_nAdjust = percent;
    CDataExchange dx(this, false);
    DoDataExchange(dx);
}

bool CDynoAdjustDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, m_pEdit, m_nAdjust);
    DDV_MinMaxInt(dx, m_pEdit, m_nAdjust, -99, 99);
    return !dx.Failed();
}

void CDynoAdjustDlg::accept()
{
    // A refused entry keeps its value and the dialog open with the framework's prompt shown.
    CDataExchange dx(this, true);
    if (DoDataExchange(dx))
        QDialog::accept();
}
