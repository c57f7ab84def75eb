#pragma once
// The grid of the map pages and the map views: a QTableWidget with the few operations those
// windows use. One first row and one first column can be fixed (headings, never edited,
// selected, scrolled or focused): they are shown in the table's own headers, so they stay in
// place while the cells scroll, and the heading cell (0,0) sits in the corner. Cells keep their
// grid positions in every operation: row 0 and column 0 are the headings. Every other cell has
// the normal background and is edited in place unless its state holds kReadOnly. Ctrl+click
// selects several cells. After the user has put new text into a cell, EndEdit(row, column) is
// emitted; texts set through SetItemText never emit it.
//
// Once ExpandColumnsToFit has been called, the columns (the fixed one included) fill the grid's
// width at every size, in proportion to the widths they were given, and never get narrower than
// those widths or than their texts.
//
//   CGridCtrl grid(parent);
//   grid.SetRowCount(10); grid.SetColumnCount(5);
//   grid.SetFixedRowCount(1); grid.SetFixedColumnCount(1);
//   grid.SetItemText(0, 0, "RPM");
//   connect(&grid, &CGridCtrl::EndEdit, ...);
#include <QColor>
#include <QTableWidget>

#include <vector>

class QLabel;

class CGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    static constexpr unsigned kSelected = 0x02;
    static constexpr unsigned kReadOnly = 0x08;

    explicit CGridCtrl(QWidget* parent = nullptr);

    void SetBkColor(const QColor& colour);
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    void SetColumnWidth(int column, int pixels);
    int GetColumnWidth(int column) const;
    // Widens the columns in proportion so that together they fill the grid's client width, now
    // and after every later resize.
    void ExpandColumnsToFit();
    // At most one fixed row and one fixed column.
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    // A grid that is read-only everywhere (the map views).
    void SetEditable(bool bEditable);

    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    unsigned GetItemState(int row, int column) const;
    void SetItemState(int row, int column, unsigned state);
    void Redraw();
    // The grid rectangle of a cell, headings included; empty for a cell outside the grid.
    QRect GetCellRect(int row, int column) const;

signals:
    void EndEdit(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void updateGeometries() override;

private:
    friend class CGridCellDelegate;
    QTableWidgetItem* Cell(int row, int column);
    bool IsFixed(int row, int column) const;
    void ApplyLook(int row, int column);
    void ApplyLooks();
    void ShowHeadings();
    void ShowHeading(int row, int column);
    void FitColumns();
    int ClientWidth() const;
    void ApplyColumnWidths(int available);
    int MinimumColumnWidth(int column) const;

    QColor m_crBk = Qt::white;
    int m_nFixedRows = 0;
    int m_nFixedColumns = 0;
    bool m_bEditable = true;
    bool m_bFitColumns = false;
    bool m_bFitting = false;
    std::vector<int> m_givenWidths;  // by column; 0 where none was given
    QLabel* m_pCorner = nullptr;     // the heading (0,0)
};
