#pragma once
// What the scrolling graph view and the fixed graph window share: the state of the scale
// (axis formats, grid divisions, Y ranges, the window of visible points), the kept image and its
// layout, the value tooltip, and the two scroll bars, wired to the window's scroll handlers in
// the scroll codes of the graph arithmetic (desktop/graphmath/GraphScroll.h).
//
// A graph window derives from it and draws: Redraw draws the whole visible window again, the
// scroll handlers move it.
#include "desktop/graphmath/GraphLayout.h"
#include "desktop/graphmath/GraphScale.h"
#include "desktop/graphmath/RubberBand.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>

#include <string>

class CGraphScrollBar;

class CGraphWndBase : public QAbstractScrollArea {
public:
    explicit CGraphWndBase(QWidget* parent = nullptr);
    ~CGraphWndBase() override;

    // Set-up; none of these redraws unless said.
    void SetAxisFormats(const std::string& xFormat, const std::string& yFormat);
    // The count is made odd (an even one gets one more) and at least three.
    void SetVisiblePoints(int n);
    void SetGridDivisions(int x, int y);
    void SetYRange(double min, double max);
    void SetYFullRange(double min, double max);
    void SetBackgroundColor(QColor color) { m_crBackground = color; }
    void SetGridColor(QColor color) { m_crGrid = color; }
    // Shows the newest points (from 0 when they fit) and redraws.
    void SetTotalPoints(int n);
    // Shows from point p (0 for a negative p) and redraws.
    void SetFirstVisible(int p);

    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetVisiblePoints() const { return m_nVisiblePoints; }
    int GetTotalPoints() const { return m_nTotalPoints; }
    void GetYRange(double& min, double& max) const;
    CGraphScale GetScale() const;
    const CGraphLayout& GetLayout() const { return m_layout; }
    const QImage& GetImage() const { return m_image; }
    const std::string& GetToolTipText() const { return m_strToolTip; }
    bool IsToolTipActive() const { return m_bToolTipActive; }

protected:
    // Handlers, as the scroll bars call them: a scroll code and the slider's position.
    virtual void OnHScroll(int code, int pos) = 0;
    virtual void OnVScroll(int code, int pos) = 0;
    // Draws the visible window of points whole.
    virtual void Redraw() = 0;

    // Sets both scroll bars from the visible window and the Y ranges, without a scroll.
    void UpdateScrollBars();
    // Shows text as the value tooltip at globalPoint; an empty text hides it.
    void SetToolTip(const std::string& text, QPoint globalPoint);
    // Takes a zoom state back (undo): first point, visible points, Y range.
    void SetZoomState(int first, int visible, double yMin, double yMax);
    // Moves the Y range as a vertical scroll code asks and redraws.
    void ScrollYRange(int code, int pos);
    // Copies the kept image, with the rubber band while a zoom is dragged.
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int, int) override {}

    double m_dYFullMax = 1.0;
    double m_dYFullMin = -1.0;
    double m_dYMax = 1.0;
    double m_dYMin = -1.0;
    std::string m_strToolTip;
    bool m_bToolTipActive = false;
    std::string m_strYFormat = "%.2f";
    std::string m_strXFormat = "%.3f";
    int m_nYDivisions = 4;
    int m_nXDivisions = 5;
    CGraphLayout m_layout;
    QImage m_image;
    QColor m_crGrid{0, 0, 0};
    QColor m_crBackground{255, 255, 255};
    int m_nVisiblePoints = 101;
    int m_nFirstVisible = 0;
    int m_nTotalPoints = 0;
    int m_nLastDrawn = -1;
    CGraphPoint m_ptDragStart;
    CGraphPoint m_ptDragCurrent;
    CGraphPoint m_ptDragLast;
    bool m_bDragRectShown = false;

private:
    CGraphScrollBar* m_pHScrollBar;
    CGraphScrollBar* m_pVScrollBar;
};
