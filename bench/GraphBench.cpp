// The cost of drawing a whole graph view's curves: every visible point reached through the
// document's GetValue, then either every point drawn (the reference) or the decimated path of
// at most four points a pixel column. Both pictures must be the same; the program says so once
// before the runs and fails when they differ.
//
// BM_DrawWholeCapture draws five channels of a real capture document of 1, 10 and 50 hours across
// the plot, the way a graph view does at its widest zoom: each column's extremes from the
// document's channel summaries. BM_DrawWholeCaptureEveryValue draws the same decimated path
// reading every value instead (the way it was drawn before the summaries). Before the runs the
// program checks that the summaries change neither path nor picture, and fails when they do.
#include "bench/RatioReporter.h"
#include "capture/CapDoc.h"
#include "capture/ScrollingGraphDoc.h"
#include "desktop/graphmath/CurveDecimation.h"
#include "desktop/graphview/GraphPainter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = 900'000;
constexpr int kCurves = 5;
constexpr int kPlotWidth = 1000;

// A capture with a main curve and four overlays of engine-like noise.
class CBenchDoc : public CScrollingGraphDoc {
public:
    CBenchDoc() : m_values(kCurves, std::vector<double>(kSamples))
    {
        unsigned seed = 12345;
        for (int g = 0; g < kCurves; ++g) {
            for (int p = 0; p < kSamples; ++p) {
                seed = seed * 1664525u + 1013904223u;
                const double noise = (seed >> 8) / double(1 << 24) - 0.5;
                m_values[g][p] = 4000 + 2500 * std::sin(p * 0.0004 + g) + 600 * std::sin(p * 0.05) + 300 * noise;
            }
        }
        m_nGraphCount = kCurves;
    }
    double GetValue(int, int graph, int point) override { return m_values[graph][point]; }

private:
    std::vector<std::vector<double>> m_values;
};

CBenchDoc& Doc()
{
    static CBenchDoc doc;
    return doc;
}

CGraphScale Scale()
{
    CGraphScale s;
    s.plot = {30, 6, 30 + kPlotWidth, 406};
    s.first = 0;
    s.visible = kSamples + 1;  // X full size: the whole capture across the plot
    s.total = kSamples;
    s.yMin = 0;
    s.yMax = 8000;
    s.Update();
    return s;
}

const QColor kColors[kCurves] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}};

void Draw(QImage& image, bool everyPoint)
{
    const CGraphScale scale = Scale();
    CBenchDoc& doc = Doc();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(ToQRect(scale.plot));
    for (int g = 0; g < kCurves; ++g) {
        const auto path = CurvePath(scale, 0, kSamples, [&](int p) { return doc.GetValue(2, g, p); }, everyPoint);
        DrawCurve(painter, path, kColors[g]);
    }
}

QImage NewImage()
{
    return QImage(kPlotWidth + 40, 420, QImage::Format_RGB32);
}

void BM_DrawEveryPoint(benchmark::State& state)
{
    QImage image = NewImage();
    for (auto _ : state) {
        Draw(image, true);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(kSamples) * kCurves;
}

void BM_DrawDecimated(benchmark::State& state)
{
    QImage image = NewImage();
    for (auto _ : state) {
        Draw(image, false);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(kSamples) * kCurves;
}

// ---- whole captures of a capture document

constexpr int kWholeCaptureChannels[kCurves] = {2, 3, 4, 5, 12};
constexpr double kWholeCaptureRange[kCurves][2] = {{0, 8000}, {0, 5}, {0, 160}, {0, 1}, {-15, 25}};

CCapDoc& CaptureOfHours(int hours)
{
    static std::map<int, std::unique_ptr<CCapDoc>> docs;
    std::unique_ptr<CCapDoc>& doc = docs[hours];
    if (!doc) {
        doc = std::make_unique<CCapDoc>();
        const std::size_t count = static_cast<std::size_t>(hours) * 3600 * 25;
        doc->m_aDataPoints.resize(count);
        unsigned seed = 777;
        for (std::size_t i = 0; i < count; ++i) {
            // The engine-like noise of the curves above, one phase a channel, in each channel's range.
            double wave[kCurves];
            for (int c = 0; c < kCurves; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const double noise = (seed >> 8) / double(1 << 24) - 0.5;
                const double t = static_cast<double>(i);
                const double rpm = 4000 + 2500 * std::sin(t * 0.0004 + c) + 600 * std::sin(t * 0.05) + 300 * noise;
                wave[c] = kWholeCaptureRange[c][0] + (kWholeCaptureRange[c][1] - kWholeCaptureRange[c][0]) * rpm / 8000;
            }
            CDataPoint& p = doc->m_aDataPoints[i];
            p.m_wRpm = static_cast<std::uint16_t>(wave[0]);
            p.m_fTps = static_cast<float>(wave[1]);
            p.m_wSpeed = static_cast<std::uint16_t>(wave[2]);
            p.m_fO2Front = static_cast<float>(wave[3]);
            p.m_fBoost = static_cast<float>(wave[4]);
        }
    }
    return *doc;
}

CGraphScale WholeCaptureScale(int total, int curve)
{
    CGraphScale s;
    s.plot = {30, 6, 30 + kPlotWidth, 406};
    s.first = 0;
    s.visible = total + 1;
    s.total = total;
    s.yMin = kWholeCaptureRange[curve][0];
    s.yMax = kWholeCaptureRange[curve][1];
    s.Update();
    return s;
}

enum class EWholeCaptureWay { Summarised, EveryValue, EveryPoint };

void DrawWholeCapture(QImage& image, int hours, EWholeCaptureWay way)
{
    CCapDoc& doc = CaptureOfHours(hours);
    const int total = static_cast<int>(doc.m_aDataPoints.size());
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(ToQRect(WholeCaptureScale(total, 0).plot));
    for (int c = 0; c < kCurves; ++c) {
        const CGraphScale scale = WholeCaptureScale(total, c);
        const int channel = kWholeCaptureChannels[c];
        const auto value = [&](int p) { return doc.GetValue(channel, 0, p); };
        const auto extremes = [&](std::int64_t from, std::int64_t to, CRunExtremes& run) {
            SValueExtremes found;
            if (!doc.GetValueExtremes(channel, 0, from, to, found))
                return false;
            run = {found.first, found.lowest, found.lowestAt, found.highest, found.highestAt, found.last};
            return true;
        };
        switch (way) {
        case EWholeCaptureWay::Summarised:
            DrawCurve(painter, SummarisedCurvePath(scale, 0, total, value, extremes), kColors[c]);
            break;
        case EWholeCaptureWay::EveryValue:
            DrawCurve(painter, CurvePath(scale, 0, total, value), kColors[c]);
            break;
        case EWholeCaptureWay::EveryPoint:
            DrawCurve(painter, CurvePath(scale, 0, total, value, true), kColors[c]);
            break;
        }
    }
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The pixels of curve in a picture.
int InkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != QColor(Qt::white).rgb();
    return count;
}

// What painting the whole-capture curves costs grows with: the pixels each curve covers on its
// own (the curves cover each other) and the length of its strokes (a column's points are
// joined in time order, so a stroke may pass a pixel more than once).
struct SCurveWork {
    long long pixels = 0;
    long long strokes = 0;
};

SCurveWork CurveWork(int hours)
{
    CCapDoc& doc = CaptureOfHours(hours);
    const int total = static_cast<int>(doc.m_aDataPoints.size());
    SCurveWork work;
    for (int c = 0; c < kCurves; ++c) {
        const auto path = CurvePath(WholeCaptureScale(total, c), 0, total,
                                    [&](int p) { return doc.GetValue(kWholeCaptureChannels[c], 0, p); });
        QImage alone = NewImage();
        alone.fill(Qt::white);
        {
            QPainter painter(&alone);
            painter.setClipRect(ToQRect(WholeCaptureScale(total, 0).plot));
            DrawCurve(painter, path, kColors[c]);
        }
        work.pixels += InkPixels(alone);
        for (std::size_t i = 1; i < path.size(); ++i)
            work.strokes += std::max(std::abs(path[i].x - path[i - 1].x), std::abs(path[i].y - path[i - 1].y));
    }
    return work;
}

// Whether the summarised path of every curve is the decimated path point for point.
bool SummarisedPathsAreDecimatedPaths(int hours)
{
    CCapDoc& doc = CaptureOfHours(hours);
    const int total = static_cast<int>(doc.m_aDataPoints.size());
    for (int c = 0; c < kCurves; ++c) {
        const int channel = kWholeCaptureChannels[c];
        const auto value = [&](int p) { return doc.GetValue(channel, 0, p); };
        const auto extremes = [&](std::int64_t from, std::int64_t to, CRunExtremes& run) {
            SValueExtremes found;
            if (!doc.GetValueExtremes(channel, 0, from, to, found))
                return false;
            run = {found.first, found.lowest, found.lowestAt, found.highest, found.highestAt, found.last};
            return true;
        };
        const CGraphScale scale = WholeCaptureScale(total, c);
        if (SummarisedCurvePath(scale, 0, total, value, extremes) != CurvePath(scale, 0, total, value))
            return false;
    }
    return true;
}

void BM_DrawWholeCapture(benchmark::State& state, EWholeCaptureWay way)
{
    const int hours = static_cast<int>(state.range(0));
    QImage image = NewImage();
    DrawWholeCapture(image, hours, way); // the summaries are made by the first draw
    for (auto _ : state) {
        DrawWholeCapture(image, hours, way);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(CaptureOfHours(hours).m_aDataPoints.size()) * kCurves;
}

void BM_DrawWholeCaptureSummarised(benchmark::State& state)
{
    BM_DrawWholeCapture(state, EWholeCaptureWay::Summarised);
}

void BM_DrawWholeCaptureEveryValue(benchmark::State& state)
{
    BM_DrawWholeCapture(state, EWholeCaptureWay::EveryValue);
}

// Only the painting of the paths, made once: what the picture itself costs at each length.
void BM_PaintWholeCapturePaths(benchmark::State& state)
{
    const int hours = static_cast<int>(state.range(0));
    CCapDoc& doc = CaptureOfHours(hours);
    const int total = static_cast<int>(doc.m_aDataPoints.size());
    std::vector<std::vector<CCurvePoint>> paths;
    for (int c = 0; c < kCurves; ++c)
        paths.push_back(CurvePath(WholeCaptureScale(total, c), 0, total,
                                  [&](int p) { return doc.GetValue(kWholeCaptureChannels[c], 0, p); }));
    QImage image = NewImage();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(ToQRect(WholeCaptureScale(total, 0).plot));
        for (int c = 0; c < kCurves; ++c)
            DrawCurve(painter, paths[static_cast<std::size_t>(c)], kColors[c]);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_PaintWholeCapturePaths)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWholeCaptureSummarised)->Name("BM_DrawWholeCapture")->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWholeCaptureEveryValue)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// Each whole-capture draw against the one of an hour and against reading every value.
void PrintRatios(const CRatioReporter& reporter)
{
    const double hour = reporter.Time("BM_DrawWholeCapture/1");
    for (int hours : {1, 10, 50}) {
        const double summarised = reporter.Time("BM_DrawWholeCapture/" + std::to_string(hours));
        const double everyValue = reporter.Time("BM_DrawWholeCaptureEveryValue/" + std::to_string(hours));
        if (summarised > 0 && hour > 0 && everyValue > 0)
            std::printf("BM_DrawWholeCapture/%-2d %.2fx BM_DrawWholeCapture/1, %.3fx BM_DrawWholeCaptureEveryValue/%d\n",
                        hours, summarised / hour, summarised / everyValue, hours);
    }
    reporter.PrintRatio("BM_DrawDecimated", "BM_DrawEveryPoint");
}

BENCHMARK(BM_DrawEveryPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDecimated)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QImage full = NewImage(), decimated = NewImage();
    Draw(full, true);
    Draw(decimated, false);
    bool same = full == decimated;
    std::printf("decimated picture %s the picture of every point\n", same ? "equals" : "DIFFERS FROM");
    for (int hours : {1, 10, 50}) {
        QImage everyPoint = NewImage(), everyValue = NewImage(), summarised = NewImage();
        DrawWholeCapture(everyPoint, hours, EWholeCaptureWay::EveryPoint);
        DrawWholeCapture(everyValue, hours, EWholeCaptureWay::EveryValue);
        DrawWholeCapture(summarised, hours, EWholeCaptureWay::Summarised);
        // The summaries must not change the picture the decimated path draws; how far that
        // picture is from a line through every point is shown for the record.
        const bool paths = SummarisedPathsAreDecimatedPaths(hours);
        const bool unchanged = paths && summarised == everyValue;
        const SCurveWork work = CurveWork(hours);
        std::printf("%d-hour capture: summarised paths and picture %s the decimated ones; %d pixels differ from the "
                    "picture of every point; %d pixels of curve, %lld counting each curve alone, along strokes of "
                    "%lld pixels\n",
                    hours, unchanged ? "equal" : "DIFFER FROM", DifferentPixels(summarised, everyPoint),
                    InkPixels(summarised), work.pixels, work.strokes);
        same = same && unchanged;
    }
    if (!same)
        return 1;
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
