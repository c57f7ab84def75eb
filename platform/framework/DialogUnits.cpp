#include "platform/framework/DialogUnits.h"

#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The letters whose average width is a font's average character width, as dialog units count it.
const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
// What running text is mostly made of.
const QString kRunningText = QStringLiteral("abcdefghijklmnopqrstuvwxyz ");

double AverageWidth(const QFontMetricsF& metrics, const QString& characters)
{
    return metrics.horizontalAdvance(characters) / characters.size();
}

// Rounded up: a width a hair short of its text cuts the text's last letter.
int Pixels(double value)
{
    return static_cast<int>(std::ceil(value - 1e-6));
}

} // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    m_dScaleX = std::max({1.0, AverageWidth(metrics, kAlphabet) / kSystemCharWidth,
                          AverageWidth(metrics, kRunningText) / kSystemTextCharWidth});
    m_dScaleY = std::max(1.0, metrics.height() / kSystemLineHeight);
}

CDialogUnits::CDialogUnits(const QWidget& widget)
    : CDialogUnits(widget.font())
{
}

int CDialogUnits::ToPixelsX(int units) const
{
    return Pixels(units * kSystemCharWidth * m_dScaleX / 4.0);
}

int CDialogUnits::ToPixelsY(int units) const
{
    return Pixels(units * kSystemLineHeight * m_dScaleY / 8.0);
}

QSize CDialogUnits::ToPixels(QSize units) const
{
    return {ToPixelsX(units.width()), ToPixelsY(units.height())};
}

int CDialogUnits::ScaleX(int pixels) const
{
    return Pixels(pixels * m_dScaleX);
}

int CDialogUnits::ScaleY(int pixels) const
{
    return Pixels(pixels * m_dScaleY);
}

QSize CDialogUnits::Scale(QSize pixels) const
{
    return {ScaleX(pixels.width()), ScaleY(pixels.height())};
}
