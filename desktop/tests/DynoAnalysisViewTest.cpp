// The dyno analysis window: inputs from and back to "Settings", range checks, the calculation
// handed to the capture, the chart's legend, title and correction menu, resizing and printing.
#include "desktop/analysis/CapDynoAnalysisView.h"
#include "desktop/analysis/DynoAdjustDlg.h"
#include "desktop/analysis/DynoGraphWnd.h"
#include "platform/settings/MemoryProfileStore.h"
#include "desktop/graphmath/GraphCommands.h"
#include "platform/docview/CommandIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/ScriptedUi.h"
#include "desktop/graphmath/DynoChartTexts.h"
#include "desktop/tests/AnalysisFakes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// Drives the analysis view over a fake capture and in-memory settings. Open builds the runs, hands
// them to the view and shows it; a test then types into fields by control id and calls
// OnCalculate. Results are read from the fake's runs, the chart, and the messages and dialogs that
// the scripted UI collects. The members share one lifetime rule: the view owns the host, so the
// raw host pointer is good just as long as the view lives. Open must come first in a test, as Edit
// and Combo go through the view.
class DynoViewTest : public ::testing::Test {
protected:
    // A view on a capture with these runs, initially updated.
    CCapDynoAnalysisView& Open(std::vector<std::pair<std::string, std::vector<CDataPoint>>> runs)
    {
        // The local variable hides the member of the same name, hence this->host below.
        auto host = std::make_unique<CFakeDynoHost>();
        for (auto& [title, samples] : runs)
            host->AddRun(title, samples);
        // Run 0 must exist here, so the list passed to Open may not be empty. These two times are
        // what the start and end fields show as "1" and "9".
        host->Run(0).SetTimes(1.0, 9.0);  // the pull chosen in the capture frame
        // The address is taken before the move, which leaves the local pointer null. From then on
        // this is a borrowed pointer for looking at the calculation's results.
        this->host = host.get();
        view = std::make_unique<CCapDynoAnalysisView>(&profile);
        // The host goes in before the initial update, because the update fills the time fields
        // from the host's first run.
        view->SetHost(std::move(host));
        view->OnInitialUpdate();
        // The id is set after the initial update and still has to reach the chart: the first test
        // expects 26 as the chart's channel after a calculation.
        view->SetWindowId(26);
        view->show();
        return *view;
    }
    // Gives null for an id whose control is of another kind. The tests use the result unchecked,
    // so the id must be that of a text field here and of a combo box in Combo.
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(view->Control(id)); }
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(view->Control(id)); }

    CScriptedUi ui;
    // Declared before the view and so destroyed after it: the view holds a pointer to this store,
    // and the settings test reads it once the view is gone.
    CMemoryProfileStore profile;
    CFakeDynoHost* host = nullptr;
    std::unique_ptr<CCapDynoAnalysisView> view;
};

TEST_F(DynoViewTest, EmptySettingsGiveTheDefaultCarAndTheCaptureGivesThePull)
{
    Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}});
    // The store is empty, so the first six texts are the view's own defaults, while the last two
    // come from the times Open gave run 0.
    const std::map<int, QString> shown{{CCapDynoAnalysisView::IDC_TIRE_WIDTH, "215"},
                                       {CCapDynoAnalysisView::IDC_TIRE_RATIO, "55"},
                                       {CCapDynoAnalysisView::IDC_WHEEL_SIZE, "16"},
                                       {CCapDynoAnalysisView::IDC_WEIGHT, "3350"},
                                       {CCapDynoAnalysisView::IDC_TRANNY_LOSS, "20"},
                                       {CCapDynoAnalysisView::IDC_SMOOTHING, "12"},
                                       {CCapDynoAnalysisView::IDC_START_TIME, "1"},
                                       {CCapDynoAnalysisView::IDC_END_TIME, "9"}};
    for (const auto& [id, text] : shown)
        EXPECT_EQ(Edit(id)->text(), text) << id;
    EXPECT_EQ(Combo(CCapDynoAnalysisView::IDC_CAR_TYPE)->currentText(), "95-99 AWD M/T");
    EXPECT_EQ(Combo(CCapDynoAnalysisView::IDC_GEAR)->currentText(), "2nd");
    EXPECT_TRUE(ui.m_messages.isEmpty());

    view->OnCalculate();
    EXPECT_EQ(host->m_nCalculations, 1);
    // The ratio is the product of two factors picked by gear and car: for "2nd" and "95-99 AWD
    // M/T", 1.684 x 4.929 = 8.300436.
    EXPECT_DOUBLE_EQ(host->Run(0).m_dGearRatio, 1.684 * 4.929);
    EXPECT_EQ(host->Run(0).m_nTireWidth, 215);
    EXPECT_EQ(host->Run(0).m_dEndTime, 9.0);
    EXPECT_GT(host->Run(0).GetMaxHp(), 0.0);
    EXPECT_EQ(view->GetChart()->m_nChannel, 26);
}

TEST_F(DynoViewTest, ARefusedEntryIsRestoredAndTheCalculationGoesOnWithIt)
{
    Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}});
    struct Case { int id; const char* text; QString message; };
    // The numbers lie one step outside a limit: 1 and 101 around 2 to 100, 9 under 10, 4001 over
    // 4000, 100000 over 99999. "big" is no number at all and gets a different message.
    const Case cases[] = {
        {CCapDynoAnalysisView::IDC_SMOOTHING, "1", IntRangeMessage(2, 100)},
        {CCapDynoAnalysisView::IDC_SMOOTHING, "101", IntRangeMessage(2, 100)},
        {CCapDynoAnalysisView::IDC_TIRE_RATIO, "9", IntRangeMessage(10, 90)},
        {CCapDynoAnalysisView::IDC_WEIGHT, "4001", IntRangeMessage(2000, 4000)},
        {CCapDynoAnalysisView::IDC_WHEEL_SIZE, "big", kEnterInteger},
        {CCapDynoAnalysisView::IDC_END_TIME, "100000", DoubleRangeMessage(0.0, 99999.0)},
    };
    // All cases run on one view, so a refused value that stuck would also show up in the cases
    // after it.
    int calculations = 0;
    for (const Case& c : cases) {
        const QString before = Edit(c.id)->text();
        // Emptied for each case, so that comparing with a one-element list proves exactly one
        // message was shown.
        ui.m_messages.clear();
        Edit(c.id)->setText(c.text);
        view->OnCalculate();
        EXPECT_EQ(ui.m_messages, QStringList{c.message}) << c.text;
        EXPECT_EQ(Edit(c.id)->text(), before) << c.text;
        // A refusal doesn't stop the calculation: the field falls back to its former value and the
        // count still goes up by one for each case.
        EXPECT_EQ(host->m_nCalculations, ++calculations) << c.text;
    }
    // Nothing refused reached the calculation or the settings.
    EXPECT_EQ(host->Run(0).m_nRpmSmoothing, 12);
    EXPECT_EQ(host->Run(0).m_nTireRatio, 55);
    EXPECT_EQ(host->Run(0).m_dEndTime, 9.0);
    EXPECT_EQ(view->m_nRpmSmoothing, 12);
}

// What the user typed in every input, and where the calculation finds each one.
struct STypedInput {
    int id;
    const char* typed;
    const char* before;  // what the edit showed when the window opened
    std::function<double(const CDynoAnalysisDoc&)> used;
};

TEST_F(DynoViewTest, EntriesInRangeBesideARefusedOneAreTakenAsTyped)
{
    using V = CCapDynoAnalysisView;
    const std::vector<STypedInput> inputs = {
        {V::IDC_TIRE_RATIO, "45", "55", [](const CDynoAnalysisDoc& d) { return d.m_nTireRatio; }},
        {V::IDC_TIRE_WIDTH, "225", "215", [](const CDynoAnalysisDoc& d) { return d.m_nTireWidth; }},
        {V::IDC_START_TIME, "2", "1", [](const CDynoAnalysisDoc& d) { return d.m_dStartTime; }},
        {V::IDC_END_TIME, "8.5", "9", [](const CDynoAnalysisDoc& d) { return d.m_dEndTime; }},
        {V::IDC_WHEEL_SIZE, "17", "16", [](const CDynoAnalysisDoc& d) { return d.m_nWheelSize; }},
        {V::IDC_WEIGHT, "3000", "3350", [](const CDynoAnalysisDoc& d) { return d.m_nVehicleWeight; }},
        {V::IDC_TRANNY_LOSS, "15", "20", [](const CDynoAnalysisDoc& d) { return d.m_nTrannyLoss; }},
        {V::IDC_SMOOTHING, "30", "12", [](const CDynoAnalysisDoc& d) { return d.m_nRpmSmoothing; }},
    };
    // The refused entry first, in the middle and last of the exchange, and one that is no number.
    struct Case { int refused; const char* text; QString message; };
    const Case cases[] = {
        {V::IDC_TIRE_RATIO, "9", IntRangeMessage(10, 90)},
        {V::IDC_WEIGHT, "4001", IntRangeMessage(2000, 4000)},
        {V::IDC_SMOOTHING, "1", IntRangeMessage(2, 100)},
        {V::IDC_WHEEL_SIZE, "big", kEnterInteger},
    };
    for (const Case& c : cases) {
        Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}});
        Combo(V::IDC_GEAR)->setCurrentIndex(2);
        for (const STypedInput& input : inputs)
            Edit(input.id)->setText(input.id == c.refused ? c.text : input.typed);
        ui.m_messages.clear();
        view->OnCalculate();
        EXPECT_EQ(ui.m_messages, QStringList{c.message}) << c.text;
        ASSERT_EQ(host->m_nCalculations, 1) << c.text;
        for (const STypedInput& input : inputs) {
            const bool refused = input.id == c.refused;
            const char* expected = refused ? input.before : input.typed;
            EXPECT_EQ(Edit(input.id)->text(), expected) << c.text << " beside " << input.id;
            EXPECT_DOUBLE_EQ(input.used(host->Run(0)), QString(expected).toDouble()) << c.text << " beside " << input.id;
        }
        EXPECT_DOUBLE_EQ(host->Run(0).m_dGearRatio, 1.115 * 4.929) << c.text;
        EXPECT_TRUE(Edit(c.refused)->hasSelectedText()) << c.text;  // ready to be typed over
        // What was taken is what the settings keep.
        view.reset();
        EXPECT_EQ(profile.GetProfileInt("Settings", "DynoVehicleWeight", -1), c.refused == V::IDC_WEIGHT ? 3350 : 3000);
        EXPECT_EQ(profile.GetProfileInt("Settings", "DynoRPMSmoothingFactor", -1), c.refused == V::IDC_SMOOTHING ? 12 : 30);
        profile.Clear();
    }
}

TEST_F(DynoViewTest, StartNotBeforeEndCalculatesNothing)
{
    Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}});
    // Both times are within the field's range, so just their order is at fault; equal times count
    // as wrong too. Writing std::pair in the first element fixes the type for the second.
    for (auto [start, end] : {std::pair{"10", "10"}, {"12", "10"}}) {
        ui.m_messages.clear();
        Edit(CCapDynoAnalysisView::IDC_START_TIME)->setText(start);
        Edit(CCapDynoAnalysisView::IDC_END_TIME)->setText(end);
        view->OnCalculate();
        EXPECT_EQ(ui.m_messages, QStringList{CCapDynoAnalysisView::kInvalidTimes});
    }
    // Unlike a single value out of range, which is replaced by the old one, a wrong order ends the
    // attempt before the host is asked to calculate.
    EXPECT_EQ(host->m_nCalculations, 0);
}

TEST_F(DynoViewTest, OtherCarsAndGearsGiveTheirRatios)
{
    Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}});
    struct Case { int car, gear; double ratio; };
    // Both indices count from zero, so gear 3 is the fourth entry. Car 7 gives 1.031 x 4.529 =
    // 4.669399 and car 8 gives 3.789 x 3.333 = 12.628737.
    for (const Case& c : {Case{7, 3, 1.031 * 4.529}, Case{8, 0, 3.789 * 3.333}}) {
        Combo(CCapDynoAnalysisView::IDC_CAR_TYPE)->setCurrentIndex(c.car);
        Combo(CCapDynoAnalysisView::IDC_GEAR)->setCurrentIndex(c.gear);
        view->OnCalculate();
        EXPECT_DOUBLE_EQ(host->Run(0).m_dGearRatio, c.ratio);
    }
    // Index -1 leaves the combo box without a selection. That is reported and calculates nothing,
    // so the count stays at the two from the loop.
    Combo(CCapDynoAnalysisView::IDC_CAR_TYPE)->setCurrentIndex(-1);
    view->OnCalculate();
    EXPECT_EQ(ui.m_messages, QStringList{CCapDynoAnalysisView::kNoCarOrGear});
    EXPECT_EQ(host->m_nCalculations, 2);
}

TEST_F(DynoViewTest, InputsLastReadAreKeptInSettings)
{
    // Written before Open, since the view takes its inputs from the store while it is being set
    // up. The gear is stored as a zero-based index: 2 shows as "3rd".
    profile.WriteProfileInt("Settings", "DynoVehicleWeight", 2800);
    profile.WriteProfileInt("Settings", "DynoGear", 2);
    Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}});
    EXPECT_EQ(Edit(CCapDynoAnalysisView::IDC_WEIGHT)->text(), "2800");
    EXPECT_EQ(Combo(CCapDynoAnalysisView::IDC_GEAR)->currentText(), "3rd");
    Edit(CCapDynoAnalysisView::IDC_TRANNY_LOSS)->setText("15");
    view->OnCalculate();
    Edit(CCapDynoAnalysisView::IDC_SMOOTHING)->setText("30");  // typed, never calculated
    // Destroying the view makes sure that whatever it writes on its way out is in the store. The
    // host goes with it, so the host pointer must not be used below.
    view.reset();
    // The default -1 is none of the expected values, so a key that was not written can't pass for
    // a stored one.
    EXPECT_EQ(profile.GetProfileInt("Settings", "DynoTrannyLoss", -1), 15);
    EXPECT_EQ(profile.GetProfileInt("Settings", "DynoRPMSmoothingFactor", -1), 12);
    EXPECT_EQ(profile.GetProfileInt("Settings", "DynoVehicleWeight", -1), 2800);
    // This key was not in the store at the start: defaults are written out as well, not just
    // changed inputs.
    EXPECT_EQ(profile.GetProfileInt("Settings", "DynoTireWidth", -1), 215);
}

TEST_F(DynoViewTest, LegendHasALinePerRunInItsColour)
{
    // Two titles end in ".kcd" and one doesn't; the legend drops the extension, giving "base" and
    // "pull2".
    Open({{"base.kcd", DynoPull(2500, 7000, 6.0)}, {"pull2.kcd", DynoPull(2500, 7000, 5.0)},
          {"pull3", DynoPull(3000, 6500, 6.0)}});
    view->OnCalculate();
    const CDynoGraphWnd& chart = *view->GetChart();
    const auto& legend = chart.GetLegend();
    // An assertion that ends the test, as the lines below index into the legend.
    ASSERT_EQ(legend.size(), 3u);
    EXPECT_TRUE(legend[1].text.startsWith("pull2 - Max HP: ")) << legend[1].text.toStdString();
    EXPECT_EQ(legend[0].text.toStdString(), DynoLegendLine("base", host->Run(0).GetMaxHp(), host->Run(0).GetMaxTorque()));
    // A run owns two neighbouring series, 2 x run and 2 x run + 1. The legend takes the colour of
    // the even one, so run 2 is drawn in the colour of series 4.
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(legend[static_cast<std::size_t>(run)].color, chart.GetSeriesColor(2 * run));
    EXPECT_EQ(chart.GetSeriesColor(1), QColor(133, 0, 0));
    const CGraphRect plot = chart.GetLayout().plot;
    EXPECT_EQ(legend[0].box.topLeft(), QPoint(plot.left + 3, plot.top + 3));
    EXPECT_GT(legend[1].box.top(), legend[0].box.bottom());
    // Sizes for the screen: 7 for the legend and 9 for the title. Printing uses 10 and 12, which
    // the print test checks together with the return to 9.
    EXPECT_EQ(legend[0].pointSize, 7);
    EXPECT_EQ(chart.GetTitle().text, "Korvane Dyno");
    EXPECT_EQ(chart.GetTitle().pointSize, 9);
    EXPECT_EQ(chart.GetTitle().color, QColor(0, 0, 255));
}

TEST(DynoChartColours, EveryRunHasItsOwnHueLightForHorsepowerAndDarkForTorque)
{
    const CDynoGraphWnd chart;
    // One entry for each series up to kMaxSeries; raising that limit needs more entries here, or
    // the loop reads past the end. In a pair the second colour has two thirds of the first one's
    // brightness: 200 x 2 / 3 gives 133.
    const QColor expected[] = {{200, 0, 0}, {133, 0, 0},     {0, 200, 0},   {0, 133, 0},     {0, 0, 200},
                               {0, 0, 133}, {200, 200, 0},   {133, 133, 0}, {0, 200, 200},   {0, 133, 133}};
    for (int series = 0; series < CFixedGraphWnd::kMaxSeries; ++series)
        EXPECT_EQ(chart.GetSeriesColor(series), expected[series]) << "series " << series;
}

TEST_F(DynoViewTest, CorrectionMenuSetsARunsCorrectionForTheNextCalculation)
{
    Open({{"base.kcd", DynoPull(2500, 7000, 6.0)}, {"b", DynoPull(2500, 7000, 6.0)}, {"c", DynoPull(2500, 7000, 6.0)}});
    host->Run(1).m_nAdjustment = 5;
    host->Run(2).m_nAdjustment = -12;
    CDynoGraphWnd& chart = *view->GetChart();
    std::vector<SMenuItem> shown;
    // Stands in for the popup menu: it records the entries and answers with the id the user would
    // have picked. The first id belongs to run 0, so adding 1 picks run "b".
    CFixedGraphWnd::SetMenuTracker([&](const std::vector<SMenuItem>& items, QPoint) {
        shown = items;
        return CDynoGraphWnd::kFirstCorrectionId + 1;
    });
    // Runs while the context menu command waits for the dialog. 150 is over the limit of 99, so
    // accept shows a message and leaves the result at Rejected; -99 is the lowest value allowed
    // and is taken.
    ui.m_onDialog = [](QDialog& dialog) {
        auto& adjust = dynamic_cast<CDynoAdjustDlg&>(dialog);
        EXPECT_EQ(adjust.Edit()->text(), "5");
        adjust.Edit()->setText("150");
        adjust.accept();  // refused: the dialog stays open
        EXPECT_EQ(adjust.result(), QDialog::Rejected);
        adjust.Edit()->setText("-99");
        adjust.accept();
        return adjust.result();
    };
    view->OnCalculate();
    // Taken after the calculation, to show at the end that a new correction leaves the picture as
    // it is until the next one.
    const QImage before = chart.GetImage();
    chart.ShowContextMenu(&chart, {});
    // The tracker is shared by all graph windows and refers to a local variable of this test, so
    // it must be removed before the test ends.
    CFixedGraphWnd::SetMenuTracker(nullptr);

    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[6].text, "&Apply Correction");
    const std::vector<SMenuItem>& runs = shown[6].popup;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "(+0%) base...");
    EXPECT_EQ(runs[1].text, "(+5%) b...");
    EXPECT_EQ(runs[2].text, "(-12%) c...");
    EXPECT_TRUE(shown[2].greyed);  // nothing to undo yet
    EXPECT_EQ(ui.m_messages, QStringList{IntRangeMessage(-99, 99)});
    EXPECT_EQ(host->Run(1).m_nAdjustment, -99);
    EXPECT_EQ(host->m_nCalculations, 1);
    EXPECT_EQ(chart.GetImage(), before);
}

TEST_F(DynoViewTest, ChartGrowsWithTheWindowButNeverBelowTheForm)
{
    Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}});
    QWidget* parts[] = {view->GetChart(), view->Control(CCapDynoAnalysisView::IDC_CHART_FRAME),
                        view->Control(CCapDynoAnalysisView::IDC_CHART_GROUP)};
    std::vector<QRect> form;
    for (QWidget* w : parts)
        form.push_back(w->geometry());
    const QSize size = view->size();
    // The three widgets keep their top left corner and take the whole growth at the right and
    // bottom edges.
    view->resize(size + QSize(100, 50));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(parts[i]->geometry(), form[i].adjusted(0, 0, 100, 50)) << i;
    // Ten narrower but eighty taller than the form: being too small in one direction is enough to
    // put the parts back to the form's sizes, and the extra height goes unused.
    view->resize(size + QSize(-10, 80));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(parts[i]->geometry(), form[i]) << i;
}

TEST_F(DynoViewTest, PrintsTheChartOnOnePageWithItsTitle)
{
    Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}});
    view->OnCalculate();
    // Declared before the printer and the file, so the folder is removed after both are done with
    // it.
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + "/dyno.pdf");
    ASSERT_TRUE(view->PrintTo(printer));
    QFile pdf(dir.path() + "/dyno.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Latin-1 turns every byte into one character, so the binary parts of the PDF can't upset the
    // search.
    const QString content = QString::fromLatin1(pdf.readAll());
    // The character after "/Page" must not be an "s"; otherwise the page tree, "/Type /Pages",
    // would be counted as a page too.
    EXPECT_EQ(content.count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
    const CDynoGraphWnd& chart = *view->GetChart();
    EXPECT_EQ(chart.GetPrintedTitle().text, "Korvane Dyno");
    EXPECT_EQ(chart.GetPrintedTitle().pointSize, 12);
    ASSERT_EQ(chart.GetPrintedLegend().size(), 1u);
    EXPECT_EQ(chart.GetPrintedLegend()[0].pointSize, 10);
    // The screen picture is back afterwards.
    EXPECT_EQ(chart.GetTitle().pointSize, 9);
}

TEST_F(DynoViewTest, PrintPreviewShowsTheChartWithItsLegendAndTitle)
{
    Open({{"run.kcd", DynoPull(2500, 7000, 6.0)}, {"pull2.kcd", DynoPull(2500, 7000, 5.0)}});
    // The preview has to carry title and legend before there are any results as well, so both
    // states are tried on the same view.
    for (bool calculated : {false, true}) {
        SCOPED_TRACE(calculated ? "after Calculate" : "before Calculate");
        if (calculated)
            view->OnCalculate();
        int previews = 0;
        // Set anew in each pass, because it counts into that pass's own variable.
        ui.m_onDialog = [&](QDialog& dialog) {
            previews += qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
            dialog.show();  // the preview paints its pages when shown
            QCoreApplication::processEvents();
            dialog.hide();
            return static_cast<int>(QDialog::Rejected);
        };
        // The command is looked up in the view's command table, so the test also covers that the
        // view handles it.
        const CCmdTarget::Handler* preview = view->FindCommand(ID_FILE_PRINT_PREVIEW);
        ASSERT_NE(preview, nullptr);
        (*preview)(ID_FILE_PRINT_PREVIEW);
        EXPECT_EQ(previews, 1);
        const CDynoGraphWnd& chart = *view->GetChart();
        EXPECT_EQ(chart.GetPrintedTitle().text, "Korvane Dyno");
        ASSERT_EQ(chart.GetPrintedLegend().size(), 2u);
        EXPECT_TRUE(chart.GetPrintedLegend()[1].text.startsWith("pull2 - Max HP: "));
        EXPECT_EQ(chart.GetTitle().pointSize, 9);  // the screen picture is back
    }
}

TEST_F(DynoViewTest, DegenerateCapturesCalculateToNothingPromptly)
{
    // The engine speed stays at 4000 throughout, so there is no acceleration to get any power
    // from.
    std::vector<CDataPoint> constant(200);
    for (CDataPoint& p : constant)
        p.m_wRpm = 4000;
    Open({{"empty", {}}, {"one", std::vector<CDataPoint>(1)}, {"constant", constant}});
    Edit(CCapDynoAnalysisView::IDC_START_TIME)->setText("0");
    // The largest end time the field accepts. With runs of no, one and 200 samples, the
    // calculation must not depend on how long this range is.
    Edit(CCapDynoAnalysisView::IDC_END_TIME)->setText("99999");
    view->OnCalculate();
    EXPECT_EQ(host->m_nCalculations, 1);
    // The maximum must be exactly zero; a NaN from a division by zero would fail the comparison.
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(host->Run(run).GetMaxHp(), 0.0) << run;
    EXPECT_EQ(view->GetChart()->GetLegend().size(), 3u);
}

}  // namespace
