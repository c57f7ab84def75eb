#include "platform/framework/ListCtrlEx.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHideEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

Qt::Alignment AlignmentOf(int format)
{
    if (format == LVCFMT_RIGHT)
        return Qt::AlignRight;
    if (format == LVCFMT_CENTER)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

}  // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    const QPalette palette = QApplication::palette();
    m_clrText = palette.color(QPalette::Text);
    m_clrTextBk = palette.color(QPalette::Base);
    m_clrBkgnd = palette.color(QPalette::Base);

    m_titleTip.Create(viewport());
    m_titleTip.SetOpaque(true);
}

CListCtrlEx::~CListCtrlEx() = default;

bool CListCtrlEx::SetFullRowSel(bool on)
{
    if (on == m_bFullRowSel)
        return false;
    m_bFullRowSel = on;
    viewport()->update();
    return true;
}

void CListCtrlEx::SetShowSelAlways(bool on)
{
    m_bShowSelAlways = on;
    viewport()->update();
}

bool CListCtrlEx::IsRowHighlighted(int item) const
{
    return IsItemSelected(item) && (hasFocus() || m_bShowSelAlways);
}

void CListCtrlEx::SetTextColor(const QColor& color)
{
    m_clrText = color;
    ApplyColors();
}

void CListCtrlEx::SetTextBkColor(const QColor& color)
{
    m_clrTextBk = color;
    ApplyColors();
}

void CListCtrlEx::SetBkColor(const QColor& color)
{
    m_clrBkgnd = color;
    ApplyColors();
}

void CListCtrlEx::ApplyColors()
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, m_clrBkgnd);
    colors.setColor(QPalette::Text, m_clrText);
    setPalette(colors);
    viewport()->update();
}

int CListCtrlEx::InsertColumn(int column, const QString& heading, int format, int width)
{
    column = std::clamp(column, 0, columnCount());
    setColumnCount(columnCount() + 1);
    m_aColumnFormats.insert(m_aColumnFormats.begin() + column, format);
    QTreeWidgetItem* headings = headerItem();
    for (int k = columnCount() - 1; k > column; --k)
        headings->setText(k, headings->text(k - 1));
    headings->setText(column, heading);
    for (int k = 0; k < columnCount(); ++k) {
        headings->setTextAlignment(k, AlignmentOf(m_aColumnFormats[static_cast<std::size_t>(k)]) | Qt::AlignVCenter);
        if (k >= column)
            setColumnWidth(k, k == column ? width : columnWidth(k));
    }
    return column;
}

int CListCtrlEx::GetColumnFormat(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_aColumnFormats.size()))
        return LVCFMT_LEFT;
    return m_aColumnFormats[static_cast<std::size_t>(column)];
}

int CListCtrlEx::InsertItem(int item, const QString& text)
{
    item = std::clamp(item, 0, GetItemCount());
    auto* row = new QTreeWidgetItem;
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    row->setText(0, text);
    insertTopLevelItem(item, row);
    return item;
}

bool CListCtrlEx::SetItemText(int item, int subItem, const QString& text)
{
    QTreeWidgetItem* row = topLevelItem(item);
    if (!row || subItem < 0 || subItem >= std::max(1, columnCount()))
        return false;
    row->setText(subItem, text);
    return true;
}

QString CListCtrlEx::GetItemText(int item, int subItem) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    return row ? row->text(subItem) : QString();
}

void CListCtrlEx::SetItemData(int item, std::intptr_t data)
{
    if (QTreeWidgetItem* row = topLevelItem(item))
        row->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}

std::intptr_t CListCtrlEx::GetItemData(int item) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    return row ? static_cast<std::intptr_t>(row->data(0, Qt::UserRole).toLongLong()) : 0;
}

bool CListCtrlEx::DeleteItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    if (item == m_nTipItem)
        HideTitleTip();
    delete takeTopLevelItem(item);
    return true;
}

void CListCtrlEx::DeleteAllItems()
{
    HideTitleTip();
    clear();
}

void CListCtrlEx::SetItemSelected(int item, bool selected)
{
    if (QTreeWidgetItem* row = topLevelItem(item))
        row->setSelected(selected);
}

bool CListCtrlEx::IsItemSelected(int item) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    return row && row->isSelected();
}

int CListCtrlEx::HitTest(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

bool CListCtrlEx::HitTestCell(const QPoint& point, int* item, int* order) const
{
    *item = HitTest(point);
    const int logical = header()->logicalIndexAt(point.x());
    *order = logical < 0 ? -1 : header()->visualIndex(logical);
    return *item != -1 && *order != -1;
}

QRect CListCtrlEx::GetCellRect(int item, int order) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    const int logical = header()->logicalIndex(order);
    if (!row || logical < 0)
        return {};
    const QRect bounds = visualItemRect(row);
    const int left = header()->sectionViewportPosition(logical);
    const int right = std::min(left + header()->sectionSize(logical), viewport()->width());
    return QRect(QPoint(left, bounds.top()), QPoint(right - 1, bounds.bottom()));
}

int CListCtrlEx::GetColumnWidthByOrder(int order) const
{
    const int logical = header()->logicalIndex(order);
    return logical < 0 ? 0 : header()->sectionSize(logical);
}

QString CListCtrlEx::GetItemTextByOrder(int item, int order) const
{
    const int logical = header()->logicalIndex(order);
    return logical < 0 ? QString() : GetItemText(item, logical);
}

void CListCtrlEx::ShowTitleTip(const QPoint& point)
{
    int item = -1;
    int order = -1;
    const bool bCell = HitTestCell(point, &item, &order);
    if (item != m_nTipItem || order != m_nTipOrder)
        HideTitleTip();
    if (!bCell || m_titleTip.isVisible())
        return;
    m_nTipItem = item;
    m_nTipOrder = order;

    QRect rect = GetCellRect(item, order);
    if (order == 0)
        rect.setLeft(rect.left() - 2);
    rect.setTop(rect.top() - 1);
    if (IsItemSelected(item)) {
        m_titleTip.SetBkColor(palette().color(QPalette::Highlight));
        m_titleTip.SetTextColor(palette().color(QPalette::HighlightedText));
    } else {
        m_titleTip.SetBkColor(m_clrTextBk);
        m_titleTip.SetTextColor(m_clrText);
    }
    m_titleTip.Show(rect, GetItemTextByOrder(item, order), kTitleTipOffset);
}

void CListCtrlEx::HideTitleTip()
{
    m_titleTip.hide();
    m_nTipItem = -1;
    m_nTipOrder = -1;
}

void CListCtrlEx::NotifyParent()
{
    emit Notified(kNotifyCode);
}

int CListCtrlEx::TextOffset() const
{
    return 2 * QFontMetrics(font()).horizontalAdvance(QLatin1Char(' '));
}

QRect CListCtrlEx::CellTextRect(const QRect& rowRect, int column) const
{
    const int offset = TextOffset();
    const QRect cell(header()->sectionViewportPosition(column), rowRect.top(), header()->sectionSize(column),
                     rowRect.height());
    return column == 0 ? cell.adjusted(offset / 2 - 1, 0, -offset, 0) : cell.adjusted(offset, 0, -offset, 0);
}

QRect CListCtrlEx::GetCellTextRect(int item, int column) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    if (!row || column < 0 || column >= columnCount())
        return {};
    return CellTextRect(visualItemRect(row), column);
}

void CListCtrlEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_bFullRowSel) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    painter->save();
    DrawFullRow(*painter, option.rect, index.row());
    painter->restore();
}

// One row: the highlight (or the text background) from the first column on, to the right edge of
// the list when the columns end earlier, then every column's text, elided, in its justification.
void CListCtrlEx::DrawFullRow(QPainter& painter, const QRect& rowRect, int item) const
{
    const bool bHighlight = IsRowHighlighted(item);
    const int nColumns = columnCount();
    const int left = nColumns > 0 ? header()->sectionViewportPosition(0) : 0;
    int right = nColumns > 0 ? header()->sectionViewportPosition(nColumns - 1) + header()->sectionSize(nColumns - 1)
                             : left;
    if (m_bClientWidthSel && right < viewport()->width())
        right = viewport()->width();
    const QRect highlight(left, rowRect.top(), right - left, rowRect.height());
    painter.fillRect(highlight, bHighlight ? palette().color(QPalette::Highlight) : m_clrTextBk);
    painter.setPen(bHighlight ? palette().color(QPalette::HighlightedText) : m_clrText);
    painter.setFont(font());

    const QFontMetrics metrics(font());
    for (int k = 0; k < nColumns; ++k) {
        const QRect text = CellTextRect(rowRect, k);
        const QString shown = metrics.elidedText(GetItemText(item, k), Qt::ElideRight, std::max(0, text.width()));
        painter.drawText(text, AlignmentOf(GetColumnFormat(k)) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    const QTreeWidgetItem* row = topLevelItem(item);
    if (row && row == currentItem() && hasFocus()) {
        QPen dotted(painter.pen().color(), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(highlight.adjusted(0, 0, -1, -1));
    }
}

void CListCtrlEx::RepaintSelectedItems()
{
    if (m_bFullRowSel)
        viewport()->update();
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event)
{
    QTreeWidget::keyPressEvent(event);
    HideTitleTip();
    NotifyParent();
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->modifiers() & Qt::AltModifier) {
        int item = -1;
        int order = -1;
        if (HitTestCell(point, &item, &order)) {
            setFocus(Qt::MouseFocusReason);
            QMetaObject::invokeMethod(this, [this, item] {
                if (QTreeWidgetItem* row = topLevelItem(item))
                    editItem(row, 0);
            }, Qt::QueuedConnection);
        }
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit ItemClicked(HitTest(point));
    ShowTitleTip(point);
    NotifyParent();
}

void CListCtrlEx::mouseMoveEvent(QMouseEvent* event)
{
    const bool bPlain = event->buttons() == Qt::NoButton
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (bPlain)
        ShowTitleTip(event->position().toPoint());
    QTreeWidget::mouseMoveEvent(event);
}

void CListCtrlEx::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    RepaintSelectedItems();
}

void CListCtrlEx::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    HideTitleTip();
    RepaintSelectedItems();
}

void CListCtrlEx::leaveEvent(QEvent* event)
{
    if (!m_titleTip.HasPointer())
        HideTitleTip();
    QTreeWidget::leaveEvent(event);
}

// Qt sends this to the list also when a page, dialog or window around it is hidden, closed or
// minimised; the tip, a window of its own, would otherwise stay on the screen over whatever is
// shown there next.
void CListCtrlEx::hideEvent(QHideEvent* event)
{
    HideTitleTip();
    QTreeWidget::hideEvent(event);
}

bool CListCtrlEx::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave && !m_titleTip.HasPointer())
        HideTitleTip();
    return QTreeWidget::viewportEvent(event);
}
