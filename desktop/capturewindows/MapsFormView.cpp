#include "desktop/capturewindows/MapsFormView.h"

#include "capture/CLocaleFormat.h"
#include "capture/CapDoc.h"
#include "desktop/app/KorvaneWinApp.h"
#include "headunit/ui/GridCtrl.h"
#include "platform/docview/FrameWnd.h"
#include "platform/framework/DialogUnits.h"

#include <QResizeEvent>

const QColor CMapsFormView::kHighlightBack{130, 130, 255};

namespace {

// The forms of the map windows are 130 x 121 dialog units.
constexpr QSize kFormDialogUnits{130, 121};

const char* const kHeadings[] = {"RPM", "Low", "Med", "High", "WOT"};

} // namespace

CMapsFormView::CMapsFormView()
{
}

CCapDoc* CMapsFormView::GetCapDoc() const
{
    return dynamic_cast<CCapDoc*>(GetDocument());
}

QSize CMapsFormView::sizeHint() const
{
    // Dialog units follow the font, so the grid's texts fit the form with any font.
    return CDialogUnits(*this).ToPixels(kFormDialogUnits);
}

void CMapsFormView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CCapDoc* doc = GetCapDoc();
    m_grid = new CGridCtrl(this);
    m_grid->setObjectName(QStringLiteral("grid%1").arg(kGridId));
    m_grid->setGeometry(rect());
    m_grid->SetBkColor(m_crCellBack);
    m_grid->SetRowCount((doc ? doc->GetMapRowCount() : 0) + 2);
    m_grid->SetColumnCount(5);
    m_grid->SetFixedRowCount(1);
    m_grid->SetFixedColumnCount(1);
    for (int c = 0; c < 5; ++c)
        m_grid->SetItemText(0, c, QString::fromLatin1(kHeadings[c]));
    m_grid->SetItemText(1, 0, QStringLiteral("Idle"));
    m_grid->SetEditable(false);
    m_grid->ExpandColumnsToFit();
    m_grid->show();
    m_shownMap = ShownMap();
}

void CMapsFormView::OnUpdate(CView*, long, void*)
{
    // Tab, Shift+Tab and removing the last overlay reach the view as a plain update: the map of
    // the current graph is shown again when it is not the one on screen.
    if (ShownMap() != m_shownMap)
        RefillGrid();
    HighlightOperatingPoint();
}

// The grid fill gives every cell its normal look again, so the highlight is taken down first and
// drawn anew by the next HighlightOperatingPoint.
void CMapsFormView::RefillGrid()
{
    if (m_grid && IsInGrid(GetHighlight()))
        SetCellLook(GetHighlight(), m_crCellBack, nullptr);
    m_nHighlightRow = m_nHighlightCol = -1;
    m_shownMap = ShownMap();
    FillGrid();
}

// What the grid shows of the current graph: its rows, its step and both maps.
std::vector<int> CMapsFormView::ShownMap() const
{
    CCapDoc* doc = GetCapDoc();
    if (!doc)
        return {};
    std::vector<int> map = {doc->GetMapRowCount(), doc->GetMapRpmStep(), doc->GetFuelMapCellCount(),
                            doc->GetTimingMapCellCount()};
    for (int i = 0; i < doc->GetFuelMapCellCount(); ++i)
        map.push_back(doc->GetFuelMapCell(i));
    for (int i = 0; i < doc->GetTimingMapCellCount(); ++i)
        map.push_back(doc->GetTimingMapCell(i));
    return map;
}

void CMapsFormView::UpdateDisplay()
{
    RefillGrid();
}

void CMapsFormView::OnOpenView(int windowId)
{
    if (CCapDoc* doc = GetCapDoc())
        doc->OpenWindow(windowId, true);
}

void CMapsFormView::FillRpmLabels()
{
    CCapDoc* doc = GetCapDoc();
    if (!doc || !m_grid)
        return;
    m_grid->SetRowCount(doc->GetMapRowCount() + 2);
    const unsigned step = static_cast<unsigned>(doc->GetMapRpmStep());
    for (int r = 2; r < m_grid->rowCount(); ++r)
        m_grid->SetItemText(r, 0, QString::fromLatin1(FormatCLocale("%u", 1000u + static_cast<unsigned>(r - 2) * step)));
    m_grid->Redraw();
}

bool CMapsFormView::IsInGrid(SMapCell cell) const
{
    return m_grid && cell.row >= 1 && cell.col >= 1 && cell.row < m_grid->rowCount() && cell.col < m_grid->columnCount();
}

void CMapsFormView::SetCellLook(SMapCell cell, const QColor& back, const QColor* text)
{
    QTableWidgetItem* item = m_grid->item(cell.row, cell.col);
    if (!item) {
        m_grid->SetItemText(cell.row, cell.col, QString());
        item = m_grid->item(cell.row, cell.col);
    }
    if (!item)
        return;
    item->setBackground(back);
    if (text)
        item->setForeground(*text);
    else
        item->setData(Qt::ForegroundRole, QVariant()); // the grid's own text colour
}

void CMapsFormView::HighlightOperatingPoint()
{
    CCapDoc* doc = GetCapDoc();
    if (!doc || !m_grid)
        return;
    const CDataPoint& p = doc->GetCursorDataPoint(0);
    const SMapCell target = MapOperatingCell(p.m_wRpm, p.m_wLoad, static_cast<std::uint32_t>(doc->GetMapRpmStep()));
    if (target == GetHighlight())
        return;
    const SMapCell previous = GetHighlight();
    if (previous.row != -1 && previous.col != -1 && IsInGrid(previous))
        SetCellLook(previous, m_crCellBack, nullptr);
    if (!IsInGrid(target)) {
        // Nothing is highlighted now, so nothing is stored: the cell lights again when the
        // engine comes back to it.
        m_nHighlightRow = m_nHighlightCol = -1;
        return;
    }
    const QColor white(255, 255, 255);
    SetCellLook(target, kHighlightBack, &white);
    m_nHighlightRow = target.row;
    m_nHighlightCol = target.col;
    if (QTableWidgetItem* item = m_grid->item(target.row, target.col))
        m_grid->scrollToItem(item);
    m_grid->Redraw();
}

void CMapsFormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_grid) {
        m_grid->setGeometry(rect());
        m_grid->ExpandColumnsToFit();
    }
}

namespace {

void FitFrameUnlessRemembered(CView& view)
{
    CKorvaneWinApp* app = CKorvaneWinApp::Get();
    if (app && app->GetRememberWindowSettings())
        return;
    if (auto* frame = dynamic_cast<QWidget*>(view.GetParentFrame()))
        frame->resize(frame->sizeHint());
}

} // namespace

void CCapFuelMapsView::OnInitialUpdate()
{
    FitFrameUnlessRemembered(*this);
    SetCellBackColor({245, 240, 190});
    CMapsFormView::OnInitialUpdate();
    FillGrid();
}

void CCapFuelMapsView::FillGrid()
{
    CCapDoc* doc = GetCapDoc();
    if (!doc || !GetGrid())
        return;
    FillRpmLabels();
    for (int i = 0; i < doc->GetFuelMapCellCount(); ++i) {
        const SMapCell cell = MapIndexToCell(i);
        GetGrid()->SetItemText(cell.row, cell.col,
                               QString::fromLatin1(FormatCLocale("%+i%%", static_cast<std::int16_t>(doc->GetFuelMapCell(i)))));
    }
}

void CCapTimingMapsView::OnInitialUpdate()
{
    FitFrameUnlessRemembered(*this);
    SetCellBackColor({200, 245, 245});
    CMapsFormView::OnInitialUpdate();
    FillGrid();
}

void CCapTimingMapsView::FillGrid()
{
    CCapDoc* doc = GetCapDoc();
    if (!doc || !GetGrid())
        return;
    FillRpmLabels();
    for (int i = 0; i < doc->GetTimingMapCellCount(); ++i) {
        const SMapCell cell = MapIndexToCell(i);
        // The degree sign is byte 0xB0 of the 8-bit texts.
        GetGrid()->SetItemText(cell.row, cell.col,
                               QString::fromLatin1(FormatCLocale("%+i\xB0", static_cast<std::int16_t>(doc->GetTimingMapCell(i)))));
    }
}
