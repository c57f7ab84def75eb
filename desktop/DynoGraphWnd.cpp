#include "desktop/DynoGraphWnd.h"

#include "desktop/AnalysisHost.h"
#include "desktop/DynoAdjustDlg.h"
#include "desktop/graphmath/DynoChartTexts.h"
#include "desktop/graphmath/GraphCommands.h"
#include "desktop/graphview/GraphPainter.h"
#include "platform/framework/UiHook.h"

#include <QPainter>

namespace {

// The default face at a point size, for the device drawn on. The face is left unset rather than
// named empty: a font naming an empty face cannot be recorded into a print preview's pages.
QFont DefaultFaceAt(int pointSize, QPaintDevice* device)
{
    QFont font;
    font.setPointSize(pointSize);
    return device ? QFont(font, device) : font;
}

}  // namespace

CDynoGraphWnd::CDynoGraphWnd(QWidget* parent) : CFixedGraphWnd(parent)
{
    // The runs' base colours are the first five series' colours; take them all before series
    // 1 to 4 are given over to torque.
    QColor base[kMaxSeries / 2];
    for (int run = 0; run < kMaxSeries / 2; ++run)
        base[run] = GetSeriesColor(run);
    for (int run = 0; run < kMaxSeries / 2; ++run) {
        const QColor c = base[run];
        SetSeriesColor(2 * run, c);
        SetSeriesColor(2 * run + 1,
                       QColor(TorqueComponent(c.red()), TorqueComponent(c.green()), TorqueComponent(c.blue())));
    }
}

bool CDynoGraphWnd::Recreate()
{
    if (!CFixedGraphWnd::Recreate())
        return false;
    m_aLegend.clear();
    m_title = {};
    PaintOnDrawing([&](QPainter& painter) {
        m_fontLegend = DefaultFaceAt(IsPrinting() ? 10 : 7, painter.device());
        m_fontTitle = DefaultFaceAt(IsPrinting() ? 12 : 9, painter.device());
        DrawLegend(painter);
        DrawTitle(painter);
    });
    if (IsPrinting()) {
        m_aPrintedLegend = m_aLegend;
        m_printedTitle = m_title;
    }
    return true;
}

void CDynoGraphWnd::DrawLegend(QPainter& painter)
{
    if (!m_pHost)
        return;
    const int d = Margin();
    const QRect plot = ToQRect(GetLayout().plot);
    painter.setFont(m_fontLegend);
    int dy = d;
    const int runs = std::clamp(m_pHost->GetOverlayCount() + 1, 0, kMaxSeries / 2);
    for (int run = 0; run < runs; ++run) {
        const QColor color = GetSeriesColor(2 * run);
        const QString line = QString::fromLatin1(
            DynoLegendLine(m_pHost->GetOverlayTitle(run), m_pHost->GetDynoMaxHp(2 * run), m_pHost->GetDynoMaxTorque(2 * run))
                .c_str());
        const QRect box = plot.translated(d, dy);
        QRect used;
        painter.setPen(color);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line, &used);
        m_aLegend.push_back({line, used, color, m_fontLegend.pointSize()});
        dy += used.height() + 2;
    }
}

void CDynoGraphWnd::DrawTitle(QPainter& painter)
{
    const int d = Margin();
    const QRect box = ToQRect(GetLayout().plot).translated(-d, -d);
    painter.setFont(m_fontTitle);
    painter.setPen(m_crTitle);
    QRect used;
    painter.drawText(box, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, QString::fromLatin1(kTitle), &used);
    m_title = {QString::fromLatin1(kTitle), used, m_crTitle, m_fontTitle.pointSize()};
}

std::vector<SMenuItem> CDynoGraphWnd::ContextMenuItems() const
{
    std::vector<SMenuItem> items = CFixedGraphWnd::ContextMenuItems();
    std::vector<SMenuItem> corrections;
    const int runs = m_pHost ? std::clamp(m_pHost->GetOverlayCount() + 1, 0, kMaxSeries / 2) : 0;
    for (int run = 0; run < runs; ++run)
        corrections.push_back({DynoCorrectionItem(m_pHost->GetDynoAdjustment(run), m_pHost->GetOverlayTitle(run)),
                               kFirstCorrectionId + static_cast<unsigned>(run)});
    items.push_back(SMenuItem::Separator());
    if (corrections.empty())  // a popup needs an entry to be one
        corrections.push_back({"Graph 1", 0, true});
    items.push_back({"&Apply Correction", std::move(corrections)});
    return items;
}

void CDynoGraphWnd::ShowContextMenu(QWidget*, QPoint globalPoint)
{
    const unsigned command = TrackMenu(ContextMenuItems(), globalPoint);
    const int runs = m_pHost ? m_pHost->GetOverlayCount() + 1 : 0;
    if (command == 0)
        return;
    if (command == ID_GRAPH_REFRESH) {
        Refresh();
    } else if (command >= kFirstCorrectionId && command < kFirstCorrectionId + static_cast<unsigned>(runs)) {
        // The correction shows after the next calculation; nothing is redrawn now.
        const int run = static_cast<int>(command - kFirstCorrectionId);
        CDynoAdjustDlg dlg;
        dlg.SetAdjustment(m_pHost->GetDynoAdjustment(run));
        if (CUiHook::ExecDialog(dlg) == QDialog::Accepted)
            m_pHost->SetDynoAdjustment(run, dlg.GetAdjustment());
    } else {
        Zoom(command);
    }
}
