#pragma once
// Counts the events of one type that reach one widget while the counter lives, so that a test can
// tell whether something was painted again (QEvent::Paint) or whether a click landed where the
// user aimed it (QEvent::MouseButtonPress).
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace korvane::testing {

class CEventCounter : public QObject {
public:
    CEventCounter(QWidget* widget, QEvent::Type type) : m_pWidget(widget), m_type(type)
    {
        widget->installEventFilter(this);
    }
    ~CEventCounter() override { m_pWidget->removeEventFilter(this); }

    int Count() const { return m_nCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pWidget && event->type() == m_type)
            ++m_nCount;
        return false;
    }

private:
    QWidget* m_pWidget;
    QEvent::Type m_type;
    int m_nCount = 0;
};

} // namespace korvane::testing
