#pragma once
// The base of the head-unit parameter pages. A page loads its controls from the record each time
// it becomes active and stores them back, converted and clamped, whenever it is left: no entry
// is refused and no page keeps the user. A stored word that differs from the record's marks the
// page modified, which asks the sheet to write the parameters when it closes; Cancel forgets the
// mark, so nothing of the page is written.
//
// The conversions between words and texts do not all give back the word they started from (a
// period shown in whole hertz, volts with two decimals). A control that the user has not touched
// since the page loaded it therefore stores nothing while its word is one the control could
// have stored: the head unit gets back exactly what it reported. A word outside that range (0 or
// 65535 from a new unit, or copied from an older file) is another matter: once anything of the
// page is stored, it is stored from its control too, converted and clamped like an entry, so the
// head unit never gets an edit beside a word no entry could give (a stock injector size of 0
// under a freshly computed injector scale). A drop-down list that shows no entry is the
// exception: it keeps its word as read until the user picks an entry.
#include "headunit/ui/MainUnitCfgPropPage.h"

#include <map>
#include <vector>

class QComboBox;
class QFormLayout;
class QLineEdit;

class CMainUnitCfgParamPage : public CMainUnitCfgPropPage {
    Q_OBJECT
public:
    using CMainUnitCfgPropPage::CMainUnitCfgPropPage;

    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnCancel() override;
    bool IsModified() const { return m_bModified; }

protected:
    // The page's own load and store steps; the record is set.
    virtual void LoadControls() = 0;
    virtual void StoreControls() = 0;

    // Writes value into word only when it differs, and then marks the page modified.
    void StoreWord(std::uint16_t& word, std::uint16_t value);
    // The same, from a control: while the control shows what the load step put there, nothing
    // is stored now; a word that is not bWordInRange (not one the control stores) is stored after
    // the page's store step if the page is modified by then. A list that shows no entry stores
    // nothing.
    void StoreWord(std::uint16_t& word, std::uint16_t value, const QWidget& control, bool bWordInRange);
    bool IsAsLoaded(const QWidget& control) const;
    static bool ShowsNoEntry(const QWidget& control);
    // Words that follow from the stored ones, computed once every control is stored.
    virtual void StoreDependentWords() {}
    static bool IsWithin(std::uint16_t word, int min, int max) { return word >= min && word <= max; }
    // Whether an entry of the (filtered) list stores the word.
    bool IsListValue(std::uint16_t word, const QComboBox& combo, int nDsm, int nEvo, int nCommon) const;
    // Controls in the page's form, or in a group's form (AddGroup).
    QFormLayout* Form();
    QFormLayout* AddGroup(const QString& title);
    QLineEdit* AddEdit(const QString& label, const QString& unit = QString(), QFormLayout* form = nullptr);
    QComboBox* AddCombo(const QString& label, const QStringList& entries, bool bEditable, QFormLayout* form = nullptr);
    void AddNote(const QString& text, QFormLayout* form = nullptr);

    // Frequencies are kept as periods of the head unit's 625 kHz timer, both ways truncating.
    // A period of 0 (a clamp switched off) shows as 0 Hz.
    static int FrequencyOfPeriod(std::uint16_t period) { return period ? 625000 / period : 0; }
    static int PeriodOfFrequency(int hz) { return hz > 0 ? 625000 / hz : 625000; }
    static std::uint16_t Clamp(int value, int min, int max)
    {
        return static_cast<std::uint16_t>(value < min ? min : value > max ? max : value);
    }

    // A list position that the list does not hold selects nothing; no selection reads as 0xFFFF.
    static void SelectPosition(QComboBox& combo, int position);
    static std::uint16_t SelectedPosition(const QComboBox& combo);

    bool m_bModified = false;

private:
    struct WordOutsideRange {
        std::uint16_t* pWord;
        std::uint16_t value;  // what its control stores
    };

    static QString ControlState(const QWidget& control);
    void RememberLoadedControls();
    void StoreWordsOutsideRange();

    std::map<const QWidget*, QString> m_loadedStates;
    std::vector<WordOutsideRange> m_wordsOutsideRange;  // untouched, of the store step under way
};
