#include "headunit/ui/MainUnitCfgParamPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

bool CMainUnitCfgParamPage::OnSetActive()
{
    if (m_pMainUnit) {
        LoadControls();
        RememberLoadedControls();
    }
    return CMainUnitCfgPropPage::OnSetActive();
}

bool CMainUnitCfgParamPage::OnKillActive()
{
    if (m_pMainUnit) {
        m_wordsOutsideRange.clear();
        StoreControls();
        StoreWordsOutsideRange();
        StoreDependentWords();
    }
    return true;
}

// The page is written to the head unit when it is modified, by this visit or an earlier one;
// then no word of it stays outside what its control stores.
void CMainUnitCfgParamPage::StoreWordsOutsideRange()
{
    if (m_bModified)
        for (const WordOutsideRange& outside : m_wordsOutsideRange)
            StoreWord(*outside.pWord, outside.value);
    m_wordsOutsideRange.clear();
}

void CMainUnitCfgParamPage::OnCancel()
{
    m_bModified = false;
    CMainUnitCfgPropPage::OnCancel();
}

void CMainUnitCfgParamPage::StoreWord(std::uint16_t& word, std::uint16_t value)
{
    if (word == value)
        return;
    word = value;
    m_bModified = true;
}

void CMainUnitCfgParamPage::StoreWord(std::uint16_t& word, std::uint16_t value, const QWidget& control,
                                      bool bWordInRange)
{
    if (ShowsNoEntry(control))
        return;
    if (!IsAsLoaded(control))
        StoreWord(word, value);
    else if (!bWordInRange && word != value)
        m_wordsOutsideRange.push_back({&word, value});
}

bool CMainUnitCfgParamPage::IsListValue(std::uint16_t word, const QComboBox& combo, int nDsm, int nEvo,
                                        int nCommon) const
{
    for (int position = 0; position < combo.count(); ++position)
        if (ComboIndexToValue(static_cast<std::uint16_t>(position), nDsm, nEvo, nCommon) == word)
            return true;
    return false;
}

// A drop-down list that shows no entry has no value to store: its position reads as 0xFFFF,
// which no word stands for. The user cannot clear a list's selection, so such a list is still as
// the load step left it, over a word that none of its entries stands for.
bool CMainUnitCfgParamPage::ShowsNoEntry(const QWidget& control)
{
    const auto* combo = qobject_cast<const QComboBox*>(&control);
    return combo && !combo->isEditable() && combo->currentIndex() < 0;
}

bool CMainUnitCfgParamPage::IsAsLoaded(const QWidget& control) const
{
    const auto loaded = m_loadedStates.find(&control);
    return loaded != m_loadedStates.end() && loaded->second == ControlState(control);
}

// What the user can change of a control, as one text.
QString CMainUnitCfgParamPage::ControlState(const QWidget& control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return QString::number(combo->currentIndex()) + QLatin1Char('\n') + combo->currentText();
    if (const auto* check = qobject_cast<const QCheckBox*>(&control))
        return QString::number(check->checkState());
    return QString();
}

void CMainUnitCfgParamPage::RememberLoadedControls()
{
    m_loadedStates.clear();
    for (const QWidget* control : findChildren<QWidget*>())
        m_loadedStates[control] = ControlState(*control);
}

QFormLayout* CMainUnitCfgParamPage::Form()
{
    if (auto* form = qobject_cast<QFormLayout*>(layout()))
        return form;
    return new QFormLayout(this);
}

QFormLayout* CMainUnitCfgParamPage::AddGroup(const QString& title)
{
    auto* group = new QGroupBox(title, this);
    auto* form = new QFormLayout(group);
    Form()->addRow(group);
    return form;
}

QLineEdit* CMainUnitCfgParamPage::AddEdit(const QString& label, const QString& unit, QFormLayout* form)
{
    if (!form)
        form = Form();
    auto* edit = new QLineEdit(this);
    if (unit.isEmpty()) {
        form->addRow(label, edit);
    } else {
        // Edits with a unit all take the same width, so the boxes of a page line up and their
        // units follow at one place.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(unit, this));
        row->addStretch();
        form->addRow(label, row);
    }
    return edit;
}

QComboBox* CMainUnitCfgParamPage::AddCombo(const QString& label, const QStringList& entries, bool bEditable,
                                           QFormLayout* form)
{
    auto* combo = new QComboBox(this);
    combo->setEditable(bEditable);
    combo->addItems(entries);
    (form ? form : Form())->addRow(label, combo);
    return combo;
}

void CMainUnitCfgParamPage::AddNote(const QString& text, QFormLayout* form)
{
    auto* note = new QLabel(text, this);
    note->setWordWrap(true);
    (form ? form : Form())->addRow(note);
}

void CMainUnitCfgParamPage::SelectPosition(QComboBox& combo, int position)
{
    combo.setCurrentIndex(position < combo.count() ? position : -1);
}

std::uint16_t CMainUnitCfgParamPage::SelectedPosition(const QComboBox& combo)
{
    return static_cast<std::uint16_t>(combo.currentIndex());
}
