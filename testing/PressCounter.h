#pragma once
// Counts the mouse presses that reach one widget while the counter lives, so that a test can tell
// whether a click landed where the user aimed it.
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace korvane::testing {

class CPressCounter : public QObject {
public:
    explicit CPressCounter(QWidget* widget) : m_pWidget(widget) { widget->installEventFilter(this); }
    ~CPressCounter() override { m_pWidget->removeEventFilter(this); }

    int Presses() const { return m_nPresses; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pWidget && event->type() == QEvent::MouseButtonPress)
            ++m_nPresses;
        return false;
    }

private:
    QWidget* m_pWidget;
    int m_nPresses = 0;
};

} // namespace korvane::testing
