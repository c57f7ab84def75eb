#include "desktop/graphview/ScrollingGraphView.h"
#include "desktop/graphview/GraphPainter.h"
#include "desktop/graphview/tests/GraphViewFakes.h"

#include <QFile>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A page of a 1200 dpi printer that keeps the texts drawn on it.
class CTextPage : public QPaintDevice {
public:
    CTextPage(int width, int height) : m_nWidth(width), m_nHeight(height) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<QString> Texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_nWidth;
        case PdmHeight: return m_nHeight;
        case PdmWidthMM: return m_nWidth * 254 / 12000;
        case PdmHeightMM: return m_nHeight * 254 / 12000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 1200;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts.push_back(item.text()); }
        Type type() const override { return User; }
        std::vector<QString> texts;
    };
    mutable Engine m_engine;
    int m_nWidth, m_nHeight;
};

class GraphPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(400, 240);
        doc.AddView(&view);
        frame.SetActiveView(&view);
        frame.caption = "Engine RPM";
        view.show();
        doc.value = [](int, int p) { return 4000.0 + 3000.0 * std::sin(p * 0.05); };
        view.SetChannel(2);
        view.SetAutoScroll(false);
        view.SetAxisFormats("%.2f", "%4.0f");
        view.SetYFullRange(0, 8000);
        view.SetYRange(0, 8000);
        view.SetSecondsPerPoint(0.04);
        view.SetTotalPoints(500);
    }
    void TearDown() override
    {
        frame.SetActiveView(nullptr);
        doc.RemoveView(&view);
    }

    CFakeGraphDoc doc;
    CFakeZoomFrame frame;
    CScrollingGraphView view;
};

TEST_F(GraphPrintTest, APrintedPageCarriesTheTitleAndTheLabelsHoweverTall)
{
    view.SetFirstVisible(0);
    const QImage screen = view.GetImage().copy();
    CTextPage page(9600, 13200);  // a letter page at 1200 dpi
    QPainter painter(&page);
    view.PrintPage(painter, QRect(0, 0, 9600, 13200));
    painter.end();
    const auto texts = page.Texts();
    const auto has = [&](const char* text) { return std::find(texts.begin(), texts.end(), QString(text)) != texts.end(); };
    EXPECT_TRUE(has("Engine RPM"));
    // (The time label of the first point would stand left of the plot, over the value labels:
    // it is left out.)
    for (const char* label : {"0.0", "2000", "4000", "6000", "8000", "0.80", "1.60", "4.00"})
        EXPECT_TRUE(has(label)) << label;
    // Back on screen the picture is what it was.
    EXPECT_EQ(view.GetImage(), screen);
}

TEST_F(GraphPrintTest, PrintingToPdfGivesOnePage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("graph.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(view.PrintTo(printer));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1) << "one page";
    EXPECT_GT(pdf.count("/Font"), 0);
}

TEST(GraphPainterTest, DecimatedCurveDrawsTheSamePixelsAsEveryPoint)
{
    CGraphScale scale;
    scale.plot = {20, 10, 1020, 410};
    scale.first = 0;
    scale.visible = 900'001;
    scale.total = 900'000;
    scale.yMin = -2;
    scale.yMax = 2;
    scale.Update();
    std::mt19937 random(7);
    std::vector<double> values(900'000);
    double walk = 0;
    for (double& v : values) {
        walk = std::clamp(walk + std::normal_distribution<double>(0, 0.02)(random), -2.5, 2.5);
        v = walk + 0.3 * std::normal_distribution<double>(0, 1)(random);
    }
    const auto value = [&](int p) { return values[p]; };
    for (auto [from, to] : {std::pair{0, 900'000}, {123'457, 123'999}, {5, 7}}) {
        QImage full(1040, 430, QImage::Format_RGB32), decimated(1040, 430, QImage::Format_RGB32);
        full.fill(Qt::white);
        decimated.fill(Qt::white);
        {
            QPainter a(&full), b(&decimated);
            a.setClipRect(ToQRect(scale.plot));
            b.setClipRect(ToQRect(scale.plot));
            DrawCurve(a, CurvePath(scale, from, to, value, true), QColor(200, 0, 0));
            DrawCurve(b, CurvePath(scale, from, to, value), QColor(200, 0, 0));
        }
        EXPECT_EQ(full, decimated) << from << ".." << to;
    }
}

}  // namespace
