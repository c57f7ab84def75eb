#pragma once
// The scroll bar of a graph window. A live capture moves the graph's scroll state with every
// update, mostly by less than a pixel of the thumb; a plain scroll bar would be repainted each
// time, and, as it is not opaque, the window behind it with it. SetState sets range, steps and
// value together and has the bar painted again only when its picture changes.
#include <QScrollBar>

#include <optional>

class CGraphScrollBar : public QScrollBar {
public:
    explicit CGraphScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetState(int minimum, int maximum, int pageStep, int singleStep, int value);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a change of range, steps or value can alter in the picture: where the thumb is and
    // how long, and whether the bar is at either end (the arrows show that).
    struct SLook {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const SLook&) const = default;
    };
    SLook Look() const;

    std::optional<SLook> m_painted;
    bool m_bSetting = false;  // inside SetState: the picture is looked at once at the end
};
