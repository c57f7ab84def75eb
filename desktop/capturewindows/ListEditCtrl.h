#pragma once
// A report list whose every cell can be edited in place. A double click on a row, or the list's
// own ways of starting an edit (F2, a slow second click on the current row), opens the editor
// over the cell under the mouse, in whichever column that is. Enter or leaving the editor puts a
// non-empty text into the cell; Escape or an empty text leaves the cell as it was, so a cell
// cannot be emptied by editing. After every edit the row is neither selected nor current.
//
// The list draws its rows itself: a text that does not fit its column is shortened to the
// longest prefix that fits with "..." appended. While a cell is edited no row is highlighted
// and the edited column's texts are left out.
//
// It is the notes' list (INotesListCtrl), so CNotesArray fills and reads it directly. Texts are
// 8-bit and cross as Latin-1. Built over a plain QTreeWidget.
#include "capture/NotesArray.h"

#include <QTreeWidget>

class QFontMetrics;

class CListEditCtrl : public QTreeWidget, public INotesListCtrl {
    Q_OBJECT
public:
    explicit CListEditCtrl(QWidget* parent = nullptr);

    // text itself when it is empty or fits width; otherwise the longest prefix of at least one
    // character that fits with "..." appended (the first character and "..." when none fits).
    static QString FitTextToWidth(const QFontMetrics& metrics, const QString& text, int width);

    // Opens the editor on the cell of row under pos (viewport coordinates). False, and no
    // editor, when pos is over no cell of that row.
    bool BeginLabelEdit(int row, const QPoint& pos);
    int GetEditColumn() const { return m_nEditColumn; }

    // Brings the row of index into view, up or down only: the list never scrolls sideways to a
    // cell, so a click or an edit in a column wider than the list keeps the first column in view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // INotesListCtrl
    void InsertColumn(int column, const std::string& heading, int widthPixels) override;
    void DeleteAllItems() override;
    void InsertItem(int row, const std::string& text) override;
    void SetItemText(int row, int column, const std::string& text) override;
    std::string GetItemText(int row, int column, int maxChars) const override;

protected:
    // The end of every edit, whatever its text: the row loses its selection and its focus. A
    // subclass adds to it.
    virtual void OnEndLabelEdit(int row);
    // Where a highlighted row's background ends; the list's columns by default.
    virtual int HighlightRight(int columnsRight) const { return columnsRight; }

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Qt::Alignment Justification(int column) const;

    int m_nEditColumn = -1;
    int m_nEditRow = -1;
};
