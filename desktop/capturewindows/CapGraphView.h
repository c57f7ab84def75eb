#pragma once
// The graph view of a capture's graph windows (windows 2 to 20): a scrolling graph view whose
// right-click menu is its frame's capture menu, at the point where the user clicked, and whose
// visible value range is saved with its window. The capture document sets it up, scrolls it with
// the others, moves its crosshair and hands it live points through IScrollingGraphView.
#include "desktop/capturewindows/CapRestorableWnd.h"
#include "capture/ScrollingGraphView.h"
#include "desktop/graphview/ScrollingGraphView.h"

class CCapGraphView : public CScrollingGraphView, public IValueRangeView, public IScrollingGraphView {
public:
    CCapGraphView();

    // IScrollingGraphView: the scrolling graph view's own operations.
    void SetChannel(int channel) override { CScrollingGraphView::SetChannel(channel); }
    void SetAxisFormats(const std::string& x, const std::string& y) override { CScrollingGraphView::SetAxisFormats(x, y); }
    void SetVisiblePoints(int points) override { CScrollingGraphView::SetVisiblePoints(points); }
    void SetYFullRange(double min, double max) override { CScrollingGraphView::SetYFullRange(min, max); }
    void SetYRange(double min, double max) override { CScrollingGraphView::SetYRange(min, max); }
    void SetSecondsPerPoint(double seconds) override { CScrollingGraphView::SetSecondsPerPoint(seconds); }
    void SetAutoScroll(bool autoScroll) override { CScrollingGraphView::SetAutoScroll(autoScroll); }
    void SetTotalPoints(int points) override { CScrollingGraphView::SetTotalPoints(points); }
    void SetFirstVisible(int point) override { CScrollingGraphView::SetFirstVisible(point); }
    int GetFirstVisible() const override { return CScrollingGraphView::GetFirstVisible(); }
    int GetVisiblePoints() const override { return CScrollingGraphView::GetVisiblePoints(); }
    void DoHScroll(unsigned int code, unsigned int position) override
    {
        CScrollingGraphView::DoHScroll(static_cast<int>(code), static_cast<int>(position));
    }
    void SetCursorPoint(int point) override { CScrollingGraphView::SetCursorPoint(point); }
    void AddPoints(int count) override { CScrollingGraphView::AddPoints(count); }
    void Refresh() override { CScrollingGraphView::Refresh(); }
    void ShowCursor() override { CScrollingGraphView::ShowCursor(); }

    void GetYRange(double& min, double& max) const override { CScrollingGraphView::GetYRange(min, max); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
