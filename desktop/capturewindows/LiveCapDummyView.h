#pragma once
// The invisible view of a live capture's hidden frame (window 1). Its 250 ms timer drives the
// capture: every tick reads the link and takes the new samples in (CLiveCapDoc::OnLinkTick).
// The timer stops once the capture has stopped (the link failed); the frame never shows.
#include "platform/docview/View.h"

#include <QBasicTimer>
#include <QWidget>

class CLiveCapDummyView : public QWidget, public CView {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 250;

    void OnInitialUpdate() override;
    void OnUpdate(CView*, long, void*) override {}
    bool IsTimerRunning() const { return m_timer.isActive(); }
    // One tick of the timer, as the timer runs it.
    void OnTimer();

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HideFrame();

    QBasicTimer m_timer;
};
