#pragma once
// Counts the paint events that reach one widget while the counter lives, so that a test can tell
// whether something was painted again.
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace korvane::testing {

class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget* widget) : m_pWidget(widget) { widget->installEventFilter(this); }
    ~CPaintCounter() override { m_pWidget->removeEventFilter(this); }

    int Paints() const { return m_nPaints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pWidget && event->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }

private:
    QWidget* m_pWidget;
    int m_nPaints = 0;
};

} // namespace korvane::testing
