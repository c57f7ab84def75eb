#pragma once
// Data exchange between a page's controls and its values, in both directions, with the
// framework's range checks. A page's DoDataExchange lists its pairs once:
//
//   void DoDataExchange(CDataExchange& dx) override {
//       DDX_Text(dx, m_pEdit, m_nGear);
//       DDV_MinMaxInt(dx, m_pEdit, m_nGear, 1, 6);
//   }
//
// UpdateData(false) fills the controls, UpdateData(true) reads and checks them. Every entry is
// read, whatever the others hold. An entry that is refused (text that is no number, or a number
// that its check puts out of range) keeps the value its field had: a refused number is never
// stored. The first refusal shows its message ("Please enter an integer between 1 and 6.")
// through CUiHook and puts the focus on its control, its text selected; later refusals of the
// same exchange are refused as well, without a message of their own. A refused control keeps
// the text the user typed, for correcting it; a form that goes on with the kept values shows
// them instead (ShowKeptValues). Numbers are written and read in the C locale.
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

class CDataExchange {
public:
    CDataExchange(QWidget* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    // Fills only these controls; the others keep what they show.
    CDataExchange(QWidget* dialog, std::vector<QWidget*> onlyControls)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(false), m_onlyControls(std::move(onlyControls)),
          m_bOnlySome(true) {}

    // Refuses the entry of the control: the value just read from it goes back to what the field
    // held, and the first refusal shows the message and takes the focus.
    void Fail(QWidget* control, const QString& message);
    bool Failed() const { return m_bFailed; }
    // The refused controls, in the order of the exchange.
    const std::vector<QWidget*>& RefusedControls() const { return m_refused; }

    // Whether the exchange reaches this control.
    bool Covers(const QWidget* control) const;
    // Stores a value read from the control in its field, remembering what the field held so that
    // the check that follows can refuse it (the field outlives that check).
    template <class T>
    void Store(QWidget* control, T& field, T read)
    {
        m_pReadControl = control;
        m_takeBack = [&field, kept = field] { field = kept; };
        field = std::move(read);
    }
    // Forgets the last value stored: a refusal from here on concerns no value read.
    void ForgetStored();

    QWidget* m_pDlgWnd;
    bool m_bSaveAndValidate;

private:
    std::vector<QWidget*> m_onlyControls;
    bool m_bOnlySome = false;
    bool m_bFailed = false;
    std::vector<QWidget*> m_refused;
    QWidget* m_pReadControl = nullptr;
    std::function<void()> m_takeBack;
};

void DDX_Text(CDataExchange& dx, QLineEdit* edit, int& value);
void DDX_Text(CDataExchange& dx, QLineEdit* edit, double& value);
void DDX_Text(CDataExchange& dx, QLineEdit* edit, QString& value);
// 8-bit text, crossing as Latin-1.
void DDX_Text(CDataExchange& dx, QLineEdit* edit, std::string& value);
void DDX_Check(CDataExchange& dx, QAbstractButton* box, bool& value);
// The selected entry's index; -1 for none.
void DDX_CBIndex(CDataExchange& dx, QComboBox* combo, int& value);

void DDV_MinMaxInt(CDataExchange& dx, QWidget* control, int value, int min, int max);
void DDV_MinMaxDouble(CDataExchange& dx, QWidget* control, double value, double min, double max);

// After a read that refused entries: fills the refused controls again from their fields, so each
// shows the value it kept and the caller goes on with, and selects the first one's text again for
// correcting it. `exchange` is the page's DoDataExchange.
void ShowKeptValues(const CDataExchange& read, const std::function<void(CDataExchange&)>& exchange);

// The messages, for tests and for pages that check by hand.
QString IntRangeMessage(int min, int max);
QString DoubleRangeMessage(double min, double max);
inline const char* kEnterInteger = "Please enter an integer.";
inline const char* kEnterNumber = "Please enter a number.";
