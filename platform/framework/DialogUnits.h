#pragma once
// The sizes of the program's dialogs, pages and list columns were drawn for the 8-point system
// font, whose average letter is 6 pixels wide and whose lines are 13 pixels high. The font here
// is larger, so such a size is scaled by the font in use before it is given to a widget: a text
// that fitted the size as drawn fits the scaled one. Sizes never shrink below what was drawn.
//
//   const CDialogUnits units(dialog);                        // the dialog's font
//   dialog.resize(units.ToPixels(QSize(198, 212)));          // dialog units
//   list.InsertColumn(0, "Parameter", LVCFMT_LEFT, units.ScaleX(180));   // system-font pixels
//
// A dialog unit is a quarter of the average letter across and an eighth of the line down.
#include <QFont>
#include <QSize>

class QWidget;

class CDialogUnits {
public:
    static constexpr int kSystemCharWidth = 6;
    static constexpr int kSystemLineHeight = 13;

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

    // The average letter width and the line height the scaling uses, never below the system font's.
    double GetCharWidth() const { return m_dCharWidth; }
    double GetLineHeight() const { return m_dLineHeight; }

private:
    double m_dCharWidth;
    double m_dLineHeight;
};
