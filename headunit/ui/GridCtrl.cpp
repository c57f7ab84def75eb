#include "headunit/ui/GridCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kReadOnlyRole = Qt::UserRole + 1;

} // namespace

// Reports the end of an in-place edit once the new text is in the cell.
class CGridCellDelegate : public QStyledItemDelegate {
public:
    explicit CGridCellDelegate(CGridCtrl& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setModelData(editor, model, index);
        emit m_grid.EndEdit(index.row(), index.column());
    }

private:
    CGridCtrl& m_grid;
};

CGridCtrl::CGridCtrl(QWidget* parent)
    : QTableWidget(parent)
    , m_pCorner(new QLabel(this))
{
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setCornerButtonEnabled(false);
    m_pCorner->setAlignment(Qt::AlignCenter);
    m_pCorner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pCorner->hide();
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CGridCellDelegate(*this));
}

void CGridCtrl::SetBkColor(const QColor& colour)
{
    m_crBk = colour;
    ApplyLooks();
}

void CGridCtrl::SetRowCount(int rows)
{
    setRowCount(rows < 0 ? 0 : rows);
    ApplyLooks();
    ShowHeadings();
}

void CGridCtrl::SetColumnCount(int columns)
{
    setColumnCount(columns < 0 ? 0 : columns);
    m_givenWidths.resize(static_cast<std::size_t>(columnCount()), 0);
    ApplyLooks();
    ShowHeadings();
}

void CGridCtrl::SetColumnWidth(int column, int pixels)
{
    if (column < 0 || column >= columnCount())
        return;
    m_givenWidths.resize(static_cast<std::size_t>(columnCount()), 0);
    m_givenWidths[static_cast<std::size_t>(column)] = pixels;
    if (column < m_nFixedColumns)
        verticalHeader()->setFixedWidth(pixels);
    else
        setColumnWidth(column, pixels);
    if (m_bFitColumns)
        FitColumns();
}

int CGridCtrl::GetColumnWidth(int column) const
{
    if (column < m_nFixedColumns)
        return verticalHeader()->width();
    return columnWidth(column);
}

void CGridCtrl::ExpandColumnsToFit()
{
    m_bFitColumns = true;
    FitColumns();
}

// The narrowest a column may be: the width it was given, and room for its widest text.
int CGridCtrl::MinimumColumnWidth(int column) const
{
    const std::size_t index = static_cast<std::size_t>(column);
    const int given = index < m_givenWidths.size() ? m_givenWidths[index] : 0;
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 6;
    int widest = 0;
    for (int r = 0; r < rowCount(); ++r) {
        const QString text = GetItemText(r, column);
        if (text.isEmpty())
            continue;
        const QFontMetrics& metrics = IsFixed(r, column) ? horizontalHeader()->fontMetrics() : fontMetrics();
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return std::max(given, widest + margin);
}

void CGridCtrl::FitColumns()
{
    if (m_bFitting || columnCount() == 0)
        return;
    m_bFitting = true;
    // The widths change the heading column and may bring or take a scroll bar, which changes the
    // width to fill: lay the grid out again until the columns fill what is left.
    for (int pass = 0; pass < 3; ++pass) {
        const int available = ClientWidth();
        ApplyColumnWidths(available);
        updateGeometries();
        if (ClientWidth() == available)
            break;
    }
    m_bFitting = false;
}

// The width the columns share: the cells' viewport and the heading column beside it.
int CGridCtrl::ClientWidth() const
{
    return viewport()->width() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
}

void CGridCtrl::ApplyColumnWidths(int available)
{
    std::vector<int> widths;
    int total = 0;
    for (int c = 0; c < columnCount(); ++c) {
        widths.push_back(MinimumColumnWidth(c));
        total += widths.back();
    }
    if (available > total) {
        int used = 0;
        for (int c = 0; c < columnCount(); ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            widths[i] = c + 1 == columnCount() ? available - used
                                                : static_cast<int>(static_cast<long long>(widths[i]) * available / total);
            used += widths[i];
        }
    }
    for (int c = 0; c < columnCount(); ++c) {
        const int w = widths[static_cast<std::size_t>(c)];
        if (c < m_nFixedColumns)
            verticalHeader()->setFixedWidth(w);
        else
            setColumnWidth(c, w);
    }
}

void CGridCtrl::SetFixedRowCount(int rows)
{
    const int fixed = rows > 0 ? 1 : 0;
    if (m_nFixedRows > 0 && rowCount() > 0)
        setRowHidden(0, false);
    m_nFixedRows = fixed;
    horizontalHeader()->setVisible(fixed > 0);
    ApplyLooks();
    ShowHeadings();
}

void CGridCtrl::SetFixedColumnCount(int columns)
{
    const int fixed = columns > 0 ? 1 : 0;
    if (m_nFixedColumns > 0 && columnCount() > 0)
        setColumnHidden(0, false);
    m_nFixedColumns = fixed;
    verticalHeader()->setVisible(fixed > 0);
    if (fixed && !m_givenWidths.empty() && m_givenWidths[0] > 0)
        verticalHeader()->setFixedWidth(m_givenWidths[0]);
    ApplyLooks();
    ShowHeadings();
}

void CGridCtrl::SetEditable(bool bEditable)
{
    m_bEditable = bEditable;
    ApplyLooks();
}

void CGridCtrl::SetItemText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = Cell(row, column)) {
        item->setText(text);
        if (IsFixed(row, column))
            ShowHeading(row, column);
    }
}

QString CGridCtrl::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

unsigned CGridCtrl::GetItemState(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    if (!cell)
        return 0;
    return (cell->isSelected() ? kSelected : 0u) | (cell->data(kReadOnlyRole).toBool() ? kReadOnly : 0u);
}

void CGridCtrl::SetItemState(int row, int column, unsigned state)
{
    QTableWidgetItem* cell = Cell(row, column);
    if (!cell)
        return;
    cell->setData(kReadOnlyRole, (state & kReadOnly) != 0);
    ApplyLook(row, column);
    if (!IsFixed(row, column))
        cell->setSelected((state & kSelected) != 0);
}

void CGridCtrl::Redraw()
{
    // New texts may need wider columns.
    if (m_bFitColumns)
        FitColumns();
    viewport()->update();
}

QRect CGridCtrl::GetCellRect(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const bool headingRow = row < m_nFixedRows;
    const bool headingColumn = column < m_nFixedColumns;
    int top = 0, height = 0, left = 0, width = 0;
    if (headingRow) {
        top = horizontalHeader()->geometry().top();
        height = horizontalHeader()->height();
    } else {
        top = viewport()->geometry().top() + rowViewportPosition(row);
        height = rowHeight(row);
    }
    if (headingColumn) {
        left = verticalHeader()->geometry().left();
        width = verticalHeader()->width();
    } else {
        left = viewport()->geometry().left() + columnViewportPosition(column);
        width = columnWidth(column);
    }
    return {left, top, width, height};
}

void CGridCtrl::keyPressEvent(QKeyEvent* event)
{
    // Alt+Up and Alt+Down belong to the page that holds the grid (they step the selected
    // cells): the grid neither moves its current cell nor changes the selection for them.
    if ((event->modifiers() & Qt::AltModifier) && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        event->ignore();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void CGridCtrl::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    if (m_bFitColumns)
        FitColumns();
}

bool CGridCtrl::viewportEvent(QEvent* event)
{
    const bool result = QTableWidget::viewportEvent(event);
    // A scroll bar that comes or goes changes the width to fill.
    if (event->type() == QEvent::Resize && m_bFitColumns)
        FitColumns();
    return result;
}

void CGridCtrl::updateGeometries()
{
    QTableWidget::updateGeometries();
    const bool corner = m_nFixedRows > 0 && m_nFixedColumns > 0;
    m_pCorner->setVisible(corner);
    if (corner) {
        m_pCorner->setGeometry(verticalHeader()->geometry().left(), horizontalHeader()->geometry().top(),
                               verticalHeader()->width(), horizontalHeader()->height());
        m_pCorner->raise();
    }
}

QTableWidgetItem* CGridCtrl::Cell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    if (!item(row, column)) {
        setItem(row, column, new QTableWidgetItem);
        ApplyLook(row, column);
    }
    return item(row, column);
}

bool CGridCtrl::IsFixed(int row, int column) const
{
    return row < m_nFixedRows || column < m_nFixedColumns;
}

void CGridCtrl::ApplyLook(int row, int column)
{
    QTableWidgetItem* cell = item(row, column);
    if (!cell)
        return;
    if (IsFixed(row, column)) {
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(palette().color(QPalette::Button));
        return;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_bEditable && !cell->data(kReadOnlyRole).toBool())
        flags |= Qt::ItemIsEditable;
    cell->setFlags(flags);
    cell->setBackground(m_crBk);
}

void CGridCtrl::ApplyLooks()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            if (!item(r, c))
                setItem(r, c, new QTableWidgetItem);
            ApplyLook(r, c);
        }
}

// The fixed row and column live in the table as hidden cells, which keep their texts and grid
// positions; the headers show them.
void CGridCtrl::ShowHeadings()
{
    if (rowCount() > 0)
        setRowHidden(0, m_nFixedRows > 0);
    if (columnCount() > 0)
        setColumnHidden(0, m_nFixedColumns > 0);
    for (int c = 0; m_nFixedRows > 0 && c < columnCount(); ++c)
        ShowHeading(0, c);
    for (int r = 0; m_nFixedColumns > 0 && r < rowCount(); ++r)
        ShowHeading(r, 0);
    updateGeometries();
}

void CGridCtrl::ShowHeading(int row, int column)
{
    const QString text = GetItemText(row, column);
    if (row < m_nFixedRows && column < m_nFixedColumns) {
        m_pCorner->setText(text);
        return;
    }
    if (row < m_nFixedRows) {
        if (!horizontalHeaderItem(column))
            setHorizontalHeaderItem(column, new QTableWidgetItem);
        horizontalHeaderItem(column)->setText(text);
    } else if (column < m_nFixedColumns) {
        if (!verticalHeaderItem(row))
            setVerticalHeaderItem(row, new QTableWidgetItem);
        verticalHeaderItem(row)->setText(text);
    }
}
