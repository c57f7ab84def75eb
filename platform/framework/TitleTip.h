#pragma once
// The popup a CListCtrlEx shows over a cell whose text does not fit: the whole text, at once, in
// the row's colours. It takes no input of its own: the window system is asked to pass the
// pointer through it, and where it gives the tip the pointer anyway (it appears under it), the
// tip relays clicks and moves to the list beneath it, which hides it when the mouse leaves the
// cell. It is never shown while the application has no keyboard focus; it hides itself when
// the application loses it.
#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class CTitleTip : public QWidget {
    Q_OBJECT
public:
    // The margin between the tip's left edge and its text.
    static constexpr int kOffset = 2;

    CTitleTip();

    // parent: the list whose cells the tip covers; its font is the tip's.
    void Create(QWidget* parent);
    // An opaque background in the tip's colours (otherwise the tooltip background).
    void SetOpaque(bool on) { m_bOpaque = on; }
    void SetBkColor(const QColor& color) { m_clrBk = color; }
    void SetTextColor(const QColor& color) { m_clrText = color; }
    QColor GetBkColor() const { return m_clrBk; }
    QColor GetTextColor() const { return m_clrText; }
    const QString& GetTitle() const { return m_strTitle; }

    // rectTitle: the cell in the parent's coordinates. The tip shows only over a parent on the
    // screen and when the title is wider than the cell minus 2 x xoffset + 2; it then starts
    // xoffset - kOffset right of the cell.
    void Show(const QRect& rectTitle, const QString& title, int xoffset);
    // Shown, with the pointer over it: a Leave of the list is then the tip's own doing.
    bool HasPointer() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Relay(QMouseEvent* event);

    QWidget* m_pParentWnd = nullptr;
    QRect m_rectTitle;
    bool m_bOpaque = false;
    QColor m_clrBk;
    QColor m_clrText;
    QString m_strTitle;
};
