#pragma once
// The scroll area through which a child frame shows a form view (a view that is not a scrolling
// window of its own): the form fills the frame as the frame grows, never shrinks below its least
// size, and a frame smaller than that shows scroll bars for the rest, as a form view does. So a
// frame can take any size it is given (Window > Tile) without cutting its form off.
//
// A form's least size: the minimum size its layout asks; for a form that places its controls
// itself, its size hint (the size of the form) unless its minimumSizeHint names a least size.
#include <QScrollArea>

class CFormScroller : public QScrollArea {
    Q_OBJECT
public:
    explicit CFormScroller(QWidget* form);

    // Whether a view is shown through a scroller: a view that holds controls (made with the view)
    // and does not scroll by itself.
    static bool IsForm(const QWidget& view);

    // The form at its own size, with nothing to scroll.
    QSize sizeHint() const override;
};
