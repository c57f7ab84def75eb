#pragma once
// Keeps a set of child widgets sized with their parent: each keeps its top-left corner and
// grows by what the parent grew since it was attached, and returns to its own size as soon as
// the parent is smaller than it was (ResizedChildRect in desktop/graphmath).
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

class CWndResizer {
public:
    // Drops every child; remembers the parent and its size now.
    void Attach(QWidget* parent);
    // Only with a parent set and a child given: the child and its rectangle now.
    void AddChild(QWidget* child);
    // The parent's size changed: moves every child.
    void OnSize();

private:
    struct SChild {
        QPointer<QWidget> wnd;
        QRect rect;
    };
    QPointer<QWidget> m_hParent;
    QRect m_rcParent;
    std::vector<SChild> m_children;
};
