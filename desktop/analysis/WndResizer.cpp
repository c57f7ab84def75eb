#include "desktop/analysis/WndResizer.h"

#include "desktop/graphmath/ResizeRule.h"

void CWndResizer::Attach(QWidget* parent)
{
    m_children.clear();
    m_hParent = parent;
    if (parent)
        m_rcParent = parent->geometry();
}

void CWndResizer::AddChild(QWidget* child)
{
    if (!m_hParent || !child)
        return;
    m_children.push_back({child, child->geometry()});
}

void CWndResizer::OnSize()
{
    if (!m_hParent)
        return;
    const int dW = m_hParent->width() - m_rcParent.width();
    const int dH = m_hParent->height() - m_rcParent.height();
    for (const SChild& child : m_children) {
        if (!child.wnd)
            continue;
        const QRect& r = child.rect;
        const CGraphRect moved =
            ResizedChildRect({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, dW, dH);
        child.wnd->setGeometry(moved.left, moved.top, moved.Width(), moved.Height());
        child.wnd->update();
    }
}
