#pragma once
// The sizes of the program's dialogs, pages and list columns were drawn for the 8-point system
// font. The font here is larger, so such a size is scaled by the font in use before it is given
// to a widget: a text that fitted the size as drawn fits the scaled one. Sizes never shrink
// below what was drawn.
//
//   const CDialogUnits units(dialog);                        // the dialog's font
//   dialog.resize(units.ToPixels(QSize(198, 212)));          // dialog units
//   list.InsertColumn(0, "Parameter", LVCFMT_LEFT, units.ScaleX(180));   // system-font pixels
//
// The system font's average letter (a to z and A to Z) is 6 pixels wide and its lines are 13
// pixels high; a dialog unit is a quarter of that letter across and an eighth of the line down.
// Its lower-case letters are narrow beside its capitals, more so than in most fonts here: the
// lower-case letters and the space, which make up most of a text, average 4.6 pixels. The
// scale across is the larger of the two ratios, so running text fits as well as capitals do.
#include <QFont>
#include <QSize>

class QWidget;

class CDialogUnits {
public:
    static constexpr double kSystemCharWidth = 6.0;
    static constexpr double kSystemTextCharWidth = 4.6;
    static constexpr double kSystemLineHeight = 13.0;

    explicit CDialogUnits(const QFont& font);
    explicit CDialogUnits(const QWidget& widget); // the widget's font

    // Dialog units to pixels.
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QSize ToPixels(QSize units) const;
    // Pixels drawn for the system font to pixels for this font.
    int ScaleX(int pixels) const;
    int ScaleY(int pixels) const;
    QSize Scale(QSize pixels) const;

    // How many times wider and taller this font's texts are than the system font's, at least 1.
    double GetScaleX() const { return m_dScaleX; }
    double GetScaleY() const { return m_dScaleY; }

private:
    double m_dScaleX;
    double m_dScaleY;
};
