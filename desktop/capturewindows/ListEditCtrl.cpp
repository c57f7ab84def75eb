#include "desktop/capturewindows/ListEditCtrl.h"

#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr const char* kEllipsis = "...";
// A sub-item's text runs from 4 pixels right of its column's left edge to 8 pixels left of its
// right edge; the first column's text fills its cell.
constexpr int kSubItemLeftMargin = 4;
constexpr int kSubItemRightMargin = 8;

// The list's editor: an empty text is no change, so a cell cannot be emptied by editing.
class CKeepOnEmptyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && line->text().isEmpty())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

CListEditCtrl::CListEditCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new CKeepOnEmptyDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setColumnCount(0);
}

QString CListEditCtrl::FitTextToWidth(const QFontMetrics& metrics, const QString& text, int width)
{
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width)
        return text;
    const int ellipsis = metrics.horizontalAdvance(QLatin1String(kEllipsis));
    // A prefix is never narrower than a shorter one, so the longest that fits is found by halving.
    qsizetype fits = 1; // at least one character, fitting or not
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = fits + (tooLong - fits) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) + ellipsis <= width)
            fits = mid;
        else
            tooLong = mid;
    }
    return text.left(fits) + QLatin1String(kEllipsis);
}

bool CListEditCtrl::BeginLabelEdit(int row, const QPoint& pos)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || m_nEditColumn >= 0)
        return false;
    for (int column = 0; column < columnCount(); ++column) {
        const QModelIndex index = indexFromItem(item, column);
        if (!visualRect(index).contains(pos))
            continue;
        m_nEditColumn = column;
        m_nEditRow = row;
        viewport()->update();
        if (QTreeWidget::edit(index, QAbstractItemView::AllEditTriggers, nullptr))
            return true;
        m_nEditColumn = m_nEditRow = -1;
        return false;
    }
    return false;
}

bool CListEditCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger != QAbstractItemView::EditKeyPressed && trigger != QAbstractItemView::SelectedClicked)
        return QTreeWidget::edit(index, trigger, event);
    if (!(editTriggers() & trigger) || !index.isValid())
        return false;
    // The list's own ways of starting an edit open the cell under the mouse, if it is a cell of
    // this row; otherwise no editor opens.
    QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    if (event && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress))
        pos = static_cast<QMouseEvent*>(event)->position().toPoint();
    return BeginLabelEdit(index.row(), pos);
}

void CListEditCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the editor ends the edit like Enter; it does not walk on to the next cell.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTreeWidget::closeEditor(editor, hint);
    const int row = m_nEditRow;
    if (row < 0)
        return;
    m_nEditColumn = m_nEditRow = -1;
    OnEndLabelEdit(row);
}

void CListEditCtrl::OnEndLabelEdit(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setSelected(false);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void CListEditCtrl::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The tree view would also scroll sideways to the cell, and for a cell wider than the list
    // (the notes' Value column in a narrow window) to the cell's left edge, pushing the first
    // column out of view. A click on a cell asks for this once the double-click time has passed,
    // also when the click was the start of an edit.
    QScrollBar* sideways = horizontalScrollBar();
    const int left = sideways->value();
    QTreeWidget::scrollTo(index, hint);
    sideways->setValue(left);
}

void CListEditCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Nothing but an edit happens on a double click, and only over a row.
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid())
        BeginLabelEdit(index.row(), pos);
    event->accept();
}

Qt::Alignment CListEditCtrl::Justification(int column) const
{
    // The first column is always left-aligned; the others follow their heading.
    const Qt::Alignment format = Qt::Alignment(headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
    return column > 0 && (format & (Qt::AlignRight | Qt::AlignHCenter)) ? format : Qt::Alignment(Qt::AlignLeft);
}

void CListEditCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    const int columns = columnCount();
    const int left = columns > 0 ? columnViewportPosition(0) : 0;
    int right = left;
    for (int k = 0; k < columns; ++k)
        right = std::max(right, columnViewportPosition(k) + columnWidth(k));
    QRect rowRect(QPoint(left, option.rect.top()), QPoint(HighlightRight(right) - 1, option.rect.bottom()));

    // While any column is edited no row is highlighted.
    const bool highlighted = m_nEditColumn < 0 && item->isSelected();
    const QPalette& pal = palette();
    painter->save();
    painter->fillRect(rowRect, highlighted ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    painter->setPen(highlighted ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    const QFontMetrics metrics(font());
    for (int k = 0; k < columns; ++k) {
        // Only the cell under the editor leaves its text out; the list repaints every row while
        // the editor is open, and the other rows keep showing what they hold.
        if (k == m_nEditColumn && row == m_nEditRow)
            continue;
        QRect cell(columnViewportPosition(k), option.rect.top(), columnWidth(k), option.rect.height());
        if (k > 0)
            cell.adjust(kSubItemLeftMargin, 0, -kSubItemRightMargin, 0);
        painter->drawText(cell, Qt::TextSingleLine | Qt::AlignVCenter | Justification(k),
                          FitTextToWidth(metrics, item->text(k), cell.width()));
    }
    if (hasFocus() && currentIndex().isValid() && currentIndex().row() == row) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rowRect;
        focus.backgroundColor = highlighted ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    painter->restore();
}

void CListEditCtrl::InsertColumn(int column, const std::string& heading, int widthPixels)
{
    if (column < 0 || column > columnCount())
        column = columnCount();
    QTreeWidgetItem* head = headerItem();
    QStringList headings;
    for (int k = 0; k < columnCount(); ++k)
        headings << head->text(k);
    headings.insert(column, QString::fromLatin1(heading));
    setColumnCount(static_cast<int>(headings.size()));
    setHeaderLabels(headings);
    setColumnWidth(column, std::max(widthPixels, 0));
}

void CListEditCtrl::DeleteAllItems()
{
    // Refilling the list while a cell is edited drops the editor with its row and ends the edit.
    clear();
    m_nEditColumn = m_nEditRow = -1;
}

void CListEditCtrl::InsertItem(int row, const std::string& text)
{
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    item->setText(0, QString::fromLatin1(text));
    insertTopLevelItem(std::clamp(row, 0, topLevelItemCount()), item);
}

void CListEditCtrl::SetItemText(int row, int column, const std::string& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row); item && column >= 0)
        item->setText(column, QString::fromLatin1(text));
}

std::string CListEditCtrl::GetItemText(int row, int column, int maxChars) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item || column < 0 || maxChars <= 0)
        return {};
    return item->text(column).left(maxChars).toLatin1().toStdString();
}
