#pragma once
// The "Plot Color Legend" window of a capture (window 24): one line per graph drawn in the graph
// windows, the capture and each overlay, a short stroke in the graph's plot colour and the
// graph's name in the same colour; the current graph's stroke is twice as thick. Names and colours
// are read anew at every paint, from the document and from its first graph view: a capture whose
// graph windows are all closed shows an empty legend.
#include "platform/docview/View.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <string>
#include <vector>

class CCapDoc;
class QPainter;

class CCapColorLegendView : public QAbstractScrollArea, public CView {
    Q_OBJECT
public:
    struct SLine {
        std::string name;
        QColor color;
        bool current = false;
    };

    CCapColorLegendView();

    void SetWindowId(int id) { m_nWindowId = id; }
    int GetWindowId() const { return m_nWindowId; }
    // The next paint draws the legend anew. When the lines changed (an overlay added or
    // removed), the frame is fitted to them again as it was when it opened, never smaller than
    // a size the user gave it.
    void UpdateLegend();

    // What the legend shows now, and the size that it scrolls over.
    std::vector<SLine> GetLines() const;
    QSize GetScrollSize() const { return m_scrollSize; }

    // Just large enough for the lines it shows now; its frame opens at that size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint, void* object) override;
    void OnDraw(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CCapDoc* GetCapDoc() const;
    void SetScrollSizes(QSize size);
    // The room the lines take: the widest stroke and name by one line's height for each.
    QSize GetLinesExtent(const std::vector<SLine>& lines) const;
    std::vector<std::string> GetLineNames() const;
    // Fits the shown frame to the lines and the caption as they are now.
    void RefitFrame();

    int m_nWindowId = -1;
    QSize m_scrollSize{100, 100};
    std::vector<std::string> m_fittedNames;  // the lines' names when the frame was last fitted
};
