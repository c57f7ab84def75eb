#include "platform/framework/DataExchange.h"

#include "platform/framework/UiHook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>

void CDataExchange::Fail(QWidget* control, const QString& message)
{
    if (control && control == m_pReadControl && m_takeBack)
        m_takeBack();
    ForgetStored();
    if (std::find(m_refused.begin(), m_refused.end(), control) == m_refused.end())
        m_refused.push_back(control);
    if (m_bFailed)
        return;
    m_bFailed = true;
    CUiHook::MessageBox(message, QMessageBox::Ok, QMessageBox::Warning, m_pDlgWnd);
    if (control)
        control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

bool CDataExchange::Covers(const QWidget* control) const
{
    if (!control)
        return false;
    return !m_bOnlySome || std::find(m_onlyControls.begin(), m_onlyControls.end(), control) != m_onlyControls.end();
}

void CDataExchange::ForgetStored()
{
    m_pReadControl = nullptr;
    m_takeBack = {};
}

void ShowKeptValues(const CDataExchange& read, const std::function<void(CDataExchange&)>& exchange)
{
    if (read.RefusedControls().empty())
        return;
    CDataExchange show(read.m_pDlgWnd, read.RefusedControls());
    exchange(show);
    if (auto* edit = qobject_cast<QLineEdit*>(read.RefusedControls().front()))
        edit->selectAll();
}

namespace {
QString FormatNumber(double value)
{
    return QLocale::c().toString(value, 'g', 15);
}
} // namespace

QString IntRangeMessage(int min, int max)
{
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max);
}

QString DoubleRangeMessage(double min, double max)
{
    return QStringLiteral("Please enter a number between %1 and %2.").arg(FormatNumber(min), FormatNumber(max));
}

void DDX_Text(CDataExchange& dx, QLineEdit* edit, int& value)
{
    dx.ForgetStored();
    if (!dx.Covers(edit))
        return;
    if (!dx.m_bSaveAndValidate) {
        edit->setText(QString::number(value));
        return;
    }
    bool ok = false;
    const int read = QLocale::c().toInt(edit->text().trimmed(), &ok);
    if (!ok)
        return dx.Fail(edit, QString::fromLatin1(kEnterInteger));
    dx.Store(edit, value, read);
}

void DDX_Text(CDataExchange& dx, QLineEdit* edit, double& value)
{
    dx.ForgetStored();
    if (!dx.Covers(edit))
        return;
    if (!dx.m_bSaveAndValidate) {
        edit->setText(FormatNumber(value));
        return;
    }
    bool ok = false;
    const double read = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    if (!ok || !std::isfinite(read))
        return dx.Fail(edit, QString::fromLatin1(kEnterNumber));
    dx.Store(edit, value, read);
}

void DDX_Text(CDataExchange& dx, QLineEdit* edit, QString& value)
{
    dx.ForgetStored();
    if (!dx.Covers(edit))
        return;
    if (dx.m_bSaveAndValidate)
        dx.Store(edit, value, edit->text());
    else
        edit->setText(value);
}

void DDX_Text(CDataExchange& dx, QLineEdit* edit, std::string& value)
{
    dx.ForgetStored();
    if (!dx.Covers(edit))
        return;
    if (dx.m_bSaveAndValidate)
        dx.Store(edit, value, edit->text().toLatin1().toStdString());
    else
        edit->setText(QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
}

void DDX_Check(CDataExchange& dx, QAbstractButton* box, bool& value)
{
    dx.ForgetStored();
    if (!dx.Covers(box))
        return;
    if (dx.m_bSaveAndValidate)
        dx.Store(box, value, box->isChecked());
    else
        box->setChecked(value);
}

void DDX_CBIndex(CDataExchange& dx, QComboBox* combo, int& value)
{
    dx.ForgetStored();
    if (!dx.Covers(combo))
        return;
    if (dx.m_bSaveAndValidate)
        dx.Store(combo, value, combo->currentIndex());
    else
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

void DDV_MinMaxInt(CDataExchange& dx, QWidget* control, int value, int min, int max)
{
    if (!dx.m_bSaveAndValidate)
        return;
    if (value < min || value > max)
        dx.Fail(control, IntRangeMessage(min, max));
}

void DDV_MinMaxDouble(CDataExchange& dx, QWidget* control, double value, double min, double max)
{
    if (!dx.m_bSaveAndValidate)
        return;
    if (!(value >= min && value <= max))
        dx.Fail(control, DoubleRangeMessage(min, max));
}
