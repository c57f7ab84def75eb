#pragma once
// The dyno chart: a fixed graph of every run's horsepower (series 2g, the run's colour) and
// torque (series 2g + 1, two thirds as bright) against RPM, with a legend of each run's maxima,
// the title "Korvane Dyno", and a right-click menu that adds a torque/HP correction entry per
// run. The runs' names, maxima and corrections come from the capture's dyno host.
#include "desktop/analysis/FixedGraphWnd.h"

#include <QRect>
#include <QString>

class IDynoAnalysisHost;

class CDynoGraphWnd : public CFixedGraphWnd {
public:
    static constexpr const char* kTitle = "Korvane Dyno";
    static constexpr unsigned kFirstCorrectionId = 100;

    explicit CDynoGraphWnd(QWidget* parent = nullptr);

    void SetHost(IDynoAnalysisHost* host) { m_pHost = host; }

    bool Recreate() override;
    std::vector<SMenuItem> ContextMenuItems() const override;
    void ShowContextMenu(QWidget* wnd, QPoint globalPoint) override;

    // What the last drawing put down, for tests: each legend line and the title, with the box
    // it was drawn in, its colour and its font's point size.
    struct SDrawnText {
        QString text;
        QRect box;
        QColor color;
        int pointSize = 0;
    };
    const std::vector<SDrawnText>& GetLegend() const { return m_aLegend; }
    const SDrawnText& GetTitle() const { return m_title; }
    // The same of the last printed page.
    const std::vector<SDrawnText>& GetPrintedLegend() const { return m_aPrintedLegend; }
    const SDrawnText& GetPrintedTitle() const { return m_printedTitle; }

private:
    void DrawLegend(QPainter& painter);
    void DrawTitle(QPainter& painter);
    int Margin() const { return IsPrinting() ? 5 : 3; }

    QFont m_fontLegend;
    QFont m_fontTitle;
    QColor m_crTitle{0, 0, 255};
    IDynoAnalysisHost* m_pHost = nullptr;
    std::vector<SDrawnText> m_aLegend;
    SDrawnText m_title;
    std::vector<SDrawnText> m_aPrintedLegend;
    SDrawnText m_printedTitle;
};
