#include "desktop/graphview/GraphScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

CGraphScrollBar::CGraphScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void CGraphScrollBar::SetState(int minimum, int maximum, int pageStep, int singleStep, int value)
{
    m_bSetting = true;
    setRange(minimum, maximum);
    setPageStep(pageStep);
    setSingleStep(singleStep);
    setValue(value);
    m_bSetting = false;
    if (!m_painted || *m_painted != Look())
        update();
}

CGraphScrollBar::SLook CGraphScrollBar::Look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    SLook look;
    look.slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    look.atMinimum = option.sliderPosition <= option.minimum;
    look.atMaximum = option.sliderPosition >= option.maximum;
    return look;
}

void CGraphScrollBar::sliderChange(SliderChange change)
{
    if (m_bSetting && change != SliderOrientationChange)
        return;
    QScrollBar::sliderChange(change);
}

void CGraphScrollBar::paintEvent(QPaintEvent* event)
{
    m_painted = Look();
    QScrollBar::paintEvent(event);
}
