#include "desktop/capturewindows/CapGraphView.h"

#include <QContextMenuEvent>

CCapGraphView::CCapGraphView()
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void CCapGraphView::contextMenuEvent(QContextMenuEvent* event)
{
    // Left unhandled, the event goes up to the frame with the same global point.
    event->ignore();
}
