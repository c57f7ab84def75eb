#pragma once
// A report list that draws its rows itself: a selected row is highlighted across every column and
// on to the right edge of the list, texts too wide for their cell end in "...", and when the
// mouse rests on such a cell its title tip (CTitleTip) shows the whole text over the cell at once.
//
//   CListCtrlEx list;
//   list.SetFullRowSel(true);
//   const CDialogUnits units(list);                    // widths drawn for the system font
//   list.InsertColumn(0, "Parameter", LVCFMT_LEFT, units.ScaleX(180));
//   list.InsertColumn(1, "Value", LVCFMT_LEFT, units.ScaleX(70));
//   int row = list.InsertItem(0, "Engine RPM");
//   list.SetItemText(row, 1, "850");
//
// Rows and columns are addressed as in a list view: rows by position, columns by index; the
// cell and title-tip operations take display positions of the header ("order"). A highlighted
// row is a selected one while the list has the focus, or always with SetShowSelAlways(true).
// Alt+click on a cell starts editing the row's first column; every key press and plain click
// tells the parent through Notified(kNotifyCode). The tip is a window of its own, so it is hidden
// whenever the list stops being visible: the list hidden, its page switched away, its dialog
// closed, hidden or minimised, its window destroyed.
#include "platform/framework/TitleTip.h"

#include <QColor>
#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <vector>

enum ListColumnFormat { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };

class CListCtrlEx : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kNotifyCode = 0x1000;
    // The tip's text starts this far right of the cell; it is shown only for texts wider than
    // the cell minus twice this and its own margins.
    static constexpr int kTitleTipOffset = 5;

    explicit CListCtrlEx(QWidget* parent = nullptr);
    ~CListCtrlEx() override;

    // Owner drawing with whole-row highlight on or off; true when the setting changed.
    bool SetFullRowSel(bool on);
    bool GetFullRowSel() const { return m_bFullRowSel; }
    void SetShowSelAlways(bool on);
    bool GetShowSelAlways() const { return m_bShowSelAlways; }
    bool IsRowHighlighted(int item) const;

    // The list's colours; the title tip of an unselected row takes the text and text background.
    void SetTextColor(const QColor& color);
    void SetTextBkColor(const QColor& color);
    void SetBkColor(const QColor& color);
    QColor GetTextColor() const { return m_clrText; }
    QColor GetTextBkColor() const { return m_clrTextBk; }
    QColor GetBkColor() const { return m_clrBkgnd; }

    // The list-view operations the dialogs use.
    int InsertColumn(int column, const QString& heading, int format, int width);
    int GetColumnFormat(int column) const;
    int InsertItem(int item, const QString& text);
    bool SetItemText(int item, int subItem, const QString& text);
    QString GetItemText(int item, int subItem) const;
    void SetItemData(int item, std::intptr_t data);
    std::intptr_t GetItemData(int item) const;
    bool DeleteItem(int item);
    void DeleteAllItems();
    int GetItemCount() const { return topLevelItemCount(); }
    void SetItemSelected(int item, bool selected);
    bool IsItemSelected(int item) const;
    // The row at a point of the list's viewport, -1 when there is none.
    int HitTest(const QPoint& point) const;

    // Cells by display position.
    bool HitTestCell(const QPoint& point, int* item, int* order) const;
    QRect GetCellRect(int item, int order) const;
    int GetColumnWidthByOrder(int order) const;
    QString GetItemTextByOrder(int item, int order) const;
    // Where a cell's text is drawn (column by index), in viewport coordinates: a text wider than
    // this ends in "...".
    QRect GetCellTextRect(int item, int column) const;

    void ShowTitleTip(const QPoint& point);
    void HideTitleTip();
    CTitleTip& GetTitleTip() { return m_titleTip; }

    void NotifyParent();
    // A row's first column is being edited (Alt+click).
    bool IsEditingLabel() const { return state() == QAbstractItemView::EditingState; }

signals:
    // Every key press and plain click (code kNotifyCode).
    void Notified(int code);
    // A plain left click: the row under it, -1 below the rows.
    void ItemClicked(int item);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ApplyColors();
    int TextOffset() const;
    QRect CellTextRect(const QRect& rowRect, int column) const;
    void DrawFullRow(QPainter& painter, const QRect& rowRect, int item) const;
    void RepaintSelectedItems();

    bool m_bFullRowSel = false;
    bool m_bClientWidthSel = true;
    bool m_bShowSelAlways = false;
    QColor m_clrText;
    QColor m_clrTextBk;
    QColor m_clrBkgnd;
    std::vector<int> m_aColumnFormats;
    CTitleTip m_titleTip;
    int m_nTipItem = -1;  // the cell the tip was last asked for
    int m_nTipOrder = -1;
};
