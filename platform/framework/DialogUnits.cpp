#include "platform/framework/DialogUnits.h"

#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The letters whose average width is a font's average character width, as dialog units count it.
const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Rounded up: a width a hair short of its text cuts the text's last letter.
int Pixels(double value)
{
    return static_cast<int>(std::ceil(value - 1e-6));
}

} // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    m_dCharWidth = std::max<double>(kSystemCharWidth, metrics.horizontalAdvance(kAlphabet) / kAlphabet.size());
    m_dLineHeight = std::max<double>(kSystemLineHeight, metrics.height());
}

CDialogUnits::CDialogUnits(const QWidget& widget)
    : CDialogUnits(widget.font())
{
}

int CDialogUnits::ToPixelsX(int units) const
{
    return Pixels(units * m_dCharWidth / 4.0);
}

int CDialogUnits::ToPixelsY(int units) const
{
    return Pixels(units * m_dLineHeight / 8.0);
}

QSize CDialogUnits::ToPixels(QSize units) const
{
    return {ToPixelsX(units.width()), ToPixelsY(units.height())};
}

int CDialogUnits::ScaleX(int pixels) const
{
    return Pixels(pixels * m_dCharWidth / kSystemCharWidth);
}

int CDialogUnits::ScaleY(int pixels) const
{
    return Pixels(pixels * m_dLineHeight / kSystemLineHeight);
}

QSize CDialogUnits::Scale(QSize pixels) const
{
    return {ScaleX(pixels.width()), ScaleY(pixels.height())};
}
