#include "headunit/ui/MainUnitCfgMapPage.h"

#include "capture/CaptureStream.h"
#include "capture/MainUnit.h"
#include "capture/SettingsProvider.h"
#include "headunit/ui/GridCtrl.h"
#include "headunit/ui/HeadUnitWriter.h"
#include "headunit/ui/LoadMapsDlg.h"
#include "headunit/ui/NumberText.h"
#include "platform/framework/DialogUnits.h"
#include "platform/framework/UiHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const char* const kMapFileFilter = "Korvane Map Files (*.kmp)";

} // namespace

CMainUnitCfgMapPage::CMainUnitCfgMapPage(Map map, QWidget* parent)
    : CMainUnitCfgPropPage(map == Map::Fuel ? QStringLiteral("Fuel Maps") : QStringLiteral("Timing Maps"), parent)
    , m_map(map)
{
}

bool CMainUnitCfgMapPage::OnInitDialog()
{
    CMainUnitCfgPropPage::OnInitDialog();
    auto* page = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* upper = new QHBoxLayout(frame);
    m_pGrid = new CGridCtrl(frame);
    upper->addWidget(m_pGrid, 1);
    // The unit labels stand beside the grid's rows; PlaceUnitLabels follows the rows.
    m_pUnits = new QWidget(frame);
    const QString unit = m_map == Map::Fuel ? QStringLiteral("%") : QStringLiteral("deg");
    for (QLabel*& label : m_unitLabels)
        label = new QLabel(unit, m_pUnits);
    m_pUnits->setFixedWidth(m_unitLabels[0]->sizeHint().width() + 4);
    upper->addWidget(m_pUnits);
    m_pGrid->viewport()->installEventFilter(this);
    m_pUnits->installEventFilter(this);
    connect(m_pGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, &CMainUnitCfgMapPage::PlaceUnitLabels);
    page->addWidget(frame, 1);

    m_bApplyImmediately = true;
    m_pApplyImmediately = new QCheckBox(QStringLiteral("&Apply changes immediately"), this);
    m_pApplyImmediately->setChecked(true);
    connect(m_pApplyImmediately, &QCheckBox::clicked, this, &CMainUnitCfgMapPage::OnApplyImmediately);
    page->addWidget(m_pApplyImmediately);
    auto* note = new QLabel(QStringLiteral("Note: Use Ctrl+Click to select multiple cells, and Alt+Up/Down to "
                                           "increment/decrement the selected cell(s)"),
                            this);
    note->setWordWrap(true);
    page->addWidget(note);
    auto* buttons = new QHBoxLayout;
    m_pLoad = new QPushButton(QStringLiteral("&Load..."), this);
    m_pSave = new QPushButton(QStringLiteral("&Save..."), this);
    connect(m_pLoad, &QPushButton::clicked, this, &CMainUnitCfgMapPage::OnLoad);
    connect(m_pSave, &QPushButton::clicked, this, &CMainUnitCfgMapPage::OnSave);
    buttons->addWidget(m_pLoad);
    buttons->addWidget(m_pSave);
    buttons->addStretch();
    page->addLayout(buttons);

    m_pGrid->SetBkColor(m_map == Map::Fuel ? QColor(245, 240, 190) : QColor(200, 245, 245));
    const int rpmRows = m_pMainUnit ? static_cast<int>(m_pMainUnit->m_nRpmRows) : 0;
    m_pGrid->SetRowCount(rpmRows + 2);
    m_pGrid->SetColumnCount(5);
    const CDialogUnits units(*m_pGrid);
    m_pGrid->SetColumnWidth(0, units.ScaleX(45));
    for (int c = 1; c < 5; ++c)
        m_pGrid->SetColumnWidth(c, units.ScaleX(50));
    m_pGrid->ExpandColumnsToFit();
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetFixedColumnCount(1);
    const char* const headings[] = {"RPM", "Low", "Medium", "High", "WOT"};
    for (int c = 0; c < 5; ++c)
        m_pGrid->SetItemText(0, c, QString::fromLatin1(headings[c]));
    m_pGrid->SetItemText(1, 0, QStringLiteral("Idle"));
    const unsigned step = m_pMainUnit ? m_pMainUnit->m_nRpmStep : 0;
    for (int r = 2; r < rpmRows + 2; ++r)
        m_pGrid->SetItemText(r, 0, QString::asprintf("%u", 1000 + static_cast<unsigned>(r - 2) * step));
    for (int c = 2; c < 5; ++c)
        m_pGrid->SetItemState(1, c, m_pGrid->GetItemState(1, c) | CGridCtrl::kReadOnly);
    // Tall enough for the heading row and a unit label's worth of rows: ten.
    m_pGrid->setMinimumHeight(m_pGrid->horizontalHeader()->sizeHint().height()
                              + static_cast<int>(m_unitLabels.size()) * m_pGrid->verticalHeader()->defaultSectionSize()
                              + 2 * m_pGrid->frameWidth());
    connect(m_pGrid, &CGridCtrl::EndEdit, this, &CMainUnitCfgMapPage::OnGridEndEdit);
    // Alt+Up and Alt+Down step the cells from whichever control of the page has the focus (a
    // button would otherwise take them to move the focus).
    qApp->installEventFilter(this);
    return true;
}

bool CMainUnitCfgMapPage::OnSetActive()
{
    FillGrid();
    return CMainUnitCfgPropPage::OnSetActive();
}

bool CMainUnitCfgMapPage::OnKillActive()
{
    ReadGrid();
    return true;
}

void CMainUnitCfgMapPage::OnCancel()
{
    m_bFuelMapPending = false;
    m_bTimingMapPending = false;
    m_bOtherImported = false;
    CMainUnitCfgPropPage::OnCancel();
}

bool CMainUnitCfgMapPage::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pGrid && (watched == m_pGrid->viewport() || watched == m_pUnits)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        PlaceUnitLabels();
    if (event->type() == QEvent::KeyRelease)
        m_pLastStepKey = nullptr;  // the key is done: the next press is a new one
    if (event->type() == QEvent::KeyPress && IsStepKey(*static_cast<QKeyEvent*>(event), watched))
        StepSelectedCells(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up ? +1 : -1);
    // The key goes on to its normal handling; the grid leaves Alt+Up and Alt+Down alone, so its
    // selection stays for the next step.
    return CMainUnitCfgPropPage::eventFilter(watched, event);
}

// Alt+Up or Alt+Down sent to the page or one of its controls, whichever has the focus. A key that
// a control passes on to its parents reaches this filter again for each of them: it counts once.
bool CMainUnitCfgMapPage::IsStepKey(const QKeyEvent& key, QObject* receiver)
{
    if (!(key.modifiers() & Qt::AltModifier) || (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down))
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    const bool passedOn = &key == m_pLastStepKey && m_pLastStepReceiver && widget != m_pLastStepReceiver
                          && widget->isAncestorOf(m_pLastStepReceiver);
    if (!passedOn) {
        m_pLastStepKey = &key;
        m_pLastStepReceiver = widget;
    }
    return !passedOn;
}

void CMainUnitCfgMapPage::PlaceUnitLabels()
{
    if (!m_pGrid || !m_pUnits)
        return;
    // Label i stands beside the i-th row of cells in view, as the grid scrolls.
    const int firstRow = m_pGrid->rowAt(0);
    const QPoint origin = m_pUnits->mapFrom(m_pGrid->window(), m_pGrid->mapTo(m_pGrid->window(), QPoint(0, 0)));
    for (int i = 0; i < static_cast<int>(m_unitLabels.size()); ++i) {
        QLabel* label = m_unitLabels[static_cast<std::size_t>(i)];
        const int row = firstRow < 0 ? -1 : firstRow + i;
        const QRect cell = row >= 0 ? m_pGrid->GetCellRect(row, 1) : QRect();
        const bool inView = cell.isValid() && cell.bottom() <= m_pGrid->viewport()->geometry().bottom();
        label->setVisible(inView);
        if (inView)
            label->setGeometry(0, origin.y() + cell.top(), m_pUnits->width(), cell.height());
    }
}

void CMainUnitCfgMapPage::IndexToCell(int index, int& row, int& column)
{
    if (index <= 0) {
        row = 1;
        column = 1;
        return;
    }
    row = 2 + (index - 1) / 4;
    column = 1 + (index - 1) % 4;
}

int CMainUnitCfgMapPage::CellToIndex(int row, int column)
{
    return row <= 1 ? 0 : (row - 2) * 4 + column;
}

std::int16_t* CMainUnitCfgMapPage::MapWords() const
{
    return m_map == Map::Fuel ? m_pMainUnit->m_wFuelMap.data() : m_pMainUnit->m_wTimingMap.data();
}

int CMainUnitCfgMapPage::MapWordCount() const
{
    if (!m_pMainUnit)
        return 0;
    const std::uint32_t size = m_map == Map::Fuel ? m_pMainUnit->m_nFuelMapSize : m_pMainUnit->m_nTimingMapSize;
    return static_cast<int>(size < CMainUnit::kMapWords ? size : CMainUnit::kMapWords);
}

int CMainUnitCfgMapPage::ClampValue(int value) const
{
    const int limit = m_map == Map::Fuel ? 50 : 15;
    return value > limit ? limit : value < -limit ? -limit : value;
}

void CMainUnitCfgMapPage::FillGrid()
{
    if (!m_pGrid || !m_pMainUnit)
        return;
    const std::int16_t* words = MapWords();
    for (int i = 0; i < MapWordCount(); ++i) {
        int row = 0, column = 0;
        IndexToCell(i, row, column);
        m_pGrid->SetItemText(row, column, QString::asprintf("%+i", int{words[i]}));
    }
    m_pGrid->Redraw();
}

void CMainUnitCfgMapPage::ReadGrid()
{
    if (!m_pGrid || !m_pMainUnit)
        return;
    std::int16_t* words = MapWords();
    for (int i = 0; i < MapWordCount(); ++i) {
        int row = 0, column = 0;
        IndexToCell(i, row, column);
        words[i] = static_cast<std::int16_t>(ClampValue(TextToInt(m_pGrid->GetItemText(row, column))));
    }
}

void CMainUnitCfgMapPage::MarkChanged()
{
    if (m_map == Map::Fuel)
        m_bFuelMapChanged = m_bFuelMapPending = true;
    else
        m_bTimingMapChanged = m_bTimingMapPending = true;
}

void CMainUnitCfgMapPage::WriteOwnMapNow()
{
    // A failed write is not retried: the map stays in the record and the user sees the grid.
    if (m_pComms)
        m_pComms->WriteMaps(*m_pMainUnit, m_map == Map::Fuel, m_map == Map::Timing);
    (m_map == Map::Fuel ? m_bFuelMapPending : m_bTimingMapPending) = false;
}

void CMainUnitCfgMapPage::OnGridEndEdit(int row, int column)
{
    if (!m_pMainUnit || !m_pGrid)
        return;
    const int value = ClampValue(TextToInt(m_pGrid->GetItemText(row, column)));
    const QString text = QString::asprintf("%+i", value);
    std::int16_t* words = MapWords();
    int changed = 0;
    for (int i = 0; i < MapWordCount(); ++i) {
        int r = 0, c = 0;
        IndexToCell(i, r, c);
        if ((r == row && c == column) || (m_pGrid->GetItemState(r, c) & CGridCtrl::kSelected)) {
            m_pGrid->SetItemText(r, c, text);
            words[i] = static_cast<std::int16_t>(value);
            MarkChanged();
            ++changed;
        }
    }
    if (changed > 1)
        m_pGrid->Redraw();
    if (m_bApplyImmediately)
        WriteOwnMapNow();
}

void CMainUnitCfgMapPage::StepSelectedCells(int step)
{
    if (!m_pMainUnit || !m_pGrid)
        return;
    std::int16_t* words = MapWords();
    int changed = 0;
    for (int i = 0; i < MapWordCount(); ++i) {
        int r = 0, c = 0;
        IndexToCell(i, r, c);
        if (!(m_pGrid->GetItemState(r, c) & CGridCtrl::kSelected))
            continue;
        const int value = ClampValue(static_cast<std::int16_t>(TextToInt(m_pGrid->GetItemText(r, c))) + step);
        m_pGrid->SetItemText(r, c, QString::asprintf("%+i", value));
        words[i] = static_cast<std::int16_t>(value);
        MarkChanged();
        ++changed;
    }
    if (changed > 0)
        m_pGrid->Redraw();
    if (m_bApplyImmediately)
        WriteOwnMapNow();
}

void CMainUnitCfgMapPage::OnApplyImmediately()
{
    m_bApplyImmediately = !m_bApplyImmediately;
}

void CMainUnitCfgMapPage::OnLoad()
{
    if (!m_pMainUnit)
        return;
    CLoadMapsDlg dlg(nullptr);
    dlg.SetImportFuelMaps(m_map == Map::Fuel);
    dlg.SetImportTimingMaps(m_map == Map::Timing);
    dlg.SetImportOther(false);
    dlg.SetMainUnit(m_pMainUnit);
    if (CUiHook::ExecDialog(dlg) != QDialog::Accepted)
        return;
    if (!dlg.m_bFuelImported && !dlg.m_bTimingImported && !dlg.m_bOtherImported)
        return;
    if (dlg.m_bFuelImported)
        m_bFuelMapChanged = m_bFuelMapPending = true;
    if (dlg.m_bTimingImported)
        m_bTimingMapChanged = m_bTimingMapPending = true;
    if (dlg.m_bOtherImported)
        m_bOtherImported = true;
    FillGrid();
    const bool ownPending = m_map == Map::Fuel ? m_bFuelMapPending : m_bTimingMapPending;
    if (m_bApplyImmediately && ownPending)
        WriteOwnMapNow();
}

void CMainUnitCfgMapPage::OnSave()
{
    if (!m_pMainUnit)
        return;
    const QString path =
        CUiHook::GetSaveFileName(nullptr, QString(), QString::fromLatin1(kMapFileFilter), QStringLiteral(".kmp"));
    if (path.isEmpty())
        return;
    ReadGrid();
    // A map file is the captured-data stream without samples: the default notes, stamped as a
    // new capture's are, and the whole record, both maps and every parameter.
    CNotesArray notes;
    notes.Copy(GetSettingsProvider().GetDefaultNotes());
    notes.StampDateTime();
    std::string error;
    if (!SaveCaptureFile(QFile::encodeName(path).toStdString(), 1, {}, notes, *m_pMainUnit, error)) {
        CUiHook::MessageBox(QStringLiteral("Parameters could not be saved: ") + QString::fromLocal8Bit(error.c_str()));
        return;
    }
    CUiHook::MessageBox(QStringLiteral("Parameters saved to ") + path + QStringLiteral("."), QMessageBox::Ok,
                        QMessageBox::Information);
}
