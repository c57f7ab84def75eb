#include "desktop/CapFormView.h"

#include "capture/CapDoc.h"
#include "capture/EngineMonitorText.h"
#include "capture/SettingsProvider.h"
#include "desktop/CapRestorableWnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>

namespace {
struct CBoxLayout {
    int boxId;
    int column;  // 0 left, 1 right
    int row;
    const char* label;
    const char* units;
    int labelId;  // 0: a label nobody changes
    int unitsId;
};

// Rows of the form from the top; the left column of boxes, then the right one.
constexpr CBoxLayout kBoxes[] = {
    {41, 0, 0, "RPM", "", 0, 0},
    {113, 1, 0, "Engine Load", "", 0, 0},
    {49, 0, 1, "Boost", "PSI", 0, 208},
    {42, 0, 2, "Adjust Fuel", "%", 0, 0},
    {43, 1, 2, "Adjust Timing", "deg", 0, 0},
    {50, 0, 3, "Inj Pulse Width", "ms", 0, 0},
    {51, 1, 3, "Duty Cycle", "%", 0, 0},
    {48, 0, 4, "Throttle Pos", "volts", 0, 0},
    {38, 0, 5, "MAS Freq In", "Hz", 0, 0},
    {39, 1, 5, "Out", "Hz", 0, 0},
    {40, 0, 6, "Timing", "deg", 0, 0},
    {53, 1, 6, "Knock", "volts", 0, 0},
    {44, 0, 7, "O2 Front", "volts", 0, 0},
    {45, 1, 7, "Rear", "volts", 0, 0},
    {46, 0, 8, "Air Temp", "deg F", 0, 206},
    {104, 1, 8, "Spare 0", "volts", 0, 0},
    {47, 0, 9, "Coolant Temp", "deg F", 0, 207},
    {105, 1, 9, "Spare 1", "volts", 1144, 1145},
    {52, 0, 10, "Speed", "MPH", 0, 205},
    {106, 1, 10, "Spare 2", "volts", 201, 203},
};

QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

CCapFormView::CCapFormView()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSizeConstraint(QLayout::SetMinimumSize); // the frame never clips a label
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000.0")) + 8;
    for (const CBoxLayout& entry : kBoxes) {
        const int column = entry.column * 3;
        auto* label = new QLabel(QString::fromLatin1(entry.label), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setFixedWidth(boxWidth);
        box->setObjectName(QStringLiteral("box%1").arg(entry.boxId));
        auto* units = new QLabel(QString::fromLatin1(entry.units), this);
        grid->addWidget(label, entry.row, column);
        grid->addWidget(box, entry.row, column + 1);
        grid->addWidget(units, entry.row, column + 2);
        m_boxes[entry.boxId] = box;
        if (entry.labelId)
            m_texts[entry.labelId] = label;
        if (entry.unitsId)
            m_texts[entry.unitsId] = units;
    }
    grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("deg F")));
}

CCapDoc* CCapFormView::GetCapDoc() const
{
    return dynamic_cast<CCapDoc*>(GetDocument());
}

QLineEdit* CCapFormView::Box(int boxId) const
{
    const auto it = m_boxes.find(boxId);
    return it == m_boxes.end() ? nullptr : it->second;
}

QLabel* CCapFormView::Text(int textId) const
{
    const auto it = m_texts.find(textId);
    return it == m_texts.end() ? nullptr : it->second;
}

void CCapFormView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    auto* frame = dynamic_cast<CCapRestorableWnd*>(GetParentFrame());
    const ISettingsProvider& settings = GetSettingsProvider();
    if (frame) {
        if (!settings.GetRememberWindowSettings())
            frame->adjustSize(); // the frame fits the form exactly
        ForbidFrameClose();
        frame->SetWindowTitle("Engine Monitor"); // the caption follows at the frame's title update
    }
    // The labels follow the spare functions of now; the formats are read at every update.
    if (const int spare1 = settings.GetSpare1Function(); spare1 != 0) {
        m_texts[1144]->setText(Latin1(GetSpare1ShortName(spare1)));
        m_texts[1145]->setText(Latin1(GetSpare1Units(spare1)));
    }
    if (const int spare2 = settings.GetSpare2Function(); spare2 != 0) {
        m_texts[201]->setText(Latin1(GetSpare2ShortName(spare2)));
        m_texts[203]->setText(Latin1(GetSpare2Units(spare2)));
    }
}

// The frame's own menu offers no Close; whatever closes the frame anyway (its title button, the
// window list) closes the capture instead (eventFilter).
void CCapFormView::ForbidFrameClose()
{
    auto* frame = dynamic_cast<QWidget*>(GetParentFrame());
    if (!frame)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
        // No close button on the title bar either, as the Close item is gone from the menu. The
        // styles draw that button with the window-menu button, so both go; the menu still opens
        // with a right click on the title bar.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowMinMaxButtonsHint);
        if (QMenu* menu = sub->systemMenu())
            for (QAction* action : menu->actions())
                if (action->shortcuts().contains(QKeySequence(QKeySequence::Close))
                    || action->text().contains(QStringLiteral("Close"))) {
                    action->setEnabled(false);
                    action->setText(QString());
                }
    }
    frame->installEventFilter(this);
}

bool CCapFormView::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the Engine Monitor's frame closes the capture, with the offer to save it.
    if (event->type() == QEvent::Close && watched == dynamic_cast<QObject*>(GetParentFrame())) {
        event->ignore();
        CCapDoc* doc = GetCapDoc();
        if (doc && !doc->IsClosing() && doc->SaveModified())
            doc->OnCloseDocument();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CCapFormView::OnUpdate(CView*, long, void*)
{
    CCapDoc* doc = GetCapDoc();
    if (!doc)
        return;
    const CDataPoint point = doc->GetCursorDataPoint(doc->GetCurrentGraph());
    const ISettingsProvider& settings = GetSettingsProvider();
    for (const auto& box : EngineMonitorTexts(point, GetSpare1Format(settings.GetSpare1Function()),
                                              GetSpare2Format(settings.GetSpare2Function())))
        if (QLineEdit* edit = Box(box.nBoxId))
            edit->setText(Latin1(box.strText));
}

void CCapFormView::OnOpenView(int windowId)
{
    if (CCapDoc* doc = GetCapDoc())
        doc->OpenWindow(windowId, true);
}
