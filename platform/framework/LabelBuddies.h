#pragma once
// Access letters of labels, as the dialog templates mean them: a label such as "Tire Si&ze"
// leads to the control that follows it (its buddy), shows the letter underlined and moves the
// focus there on Alt+letter. A Qt label does that only once it has a buddy, and shows the "&"
// otherwise, so the program gives every label its buddy as it first shows:
//
//   - in a form layout, the first control of the label's row;
//   - in any other layout, the next control after the label in the layout;
//   - in a form laid out by coordinates, the next control made after the label in its parent.
//
// A label whose letter leads nowhere shows its text without the "&". "&&" stands for one "&".
// CWinApp installs this for the whole program.
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

class CLabelBuddies : public QObject {
public:
    // Watches every label of the application from now on (once; later calls do nothing).
    static void Install();
    // Gives one label its buddy now (or drops its "&" when it has none to lead to).
    static void Resolve(QLabel& label);
    // Whether text marks an access letter: an "&" before a letter or digit, "&&" not counted.
    static bool HasAccessLetter(const QString& text);
    // text as shown without a buddy's underline: "&x" becomes "x", "&&" becomes "&".
    static QString WithoutAccessLetter(const QString& text);
    // The control the label leads to, or null.
    static QWidget* FindBuddy(const QLabel& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
