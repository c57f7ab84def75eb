#include "desktop/capturewindows/CaptureArrange.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Placements = std::vector<SArrangePlacement>;

SArrangePlacement Move(int id, int x, int y) { return {id, x, y, std::nullopt}; }
SArrangePlacement Place(int id, int x, int y, int w, int h) { return {id, x, y, SArrangeSize{w, h}}; }

std::vector<int> Graphs(int first, int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

TEST(CaptureArrangeTest, MonitorMapsAndNotesFormTheLeftColumnAndGraphsTileTheRest)
{
    SArrangeInput in;
    in.client = {1200, 900};
    in.monitor = SArrangeSize{400, 300};
    in.fuelMaps = SArrangeSize{200, 150};
    in.timingMaps = SArrangeSize{200, 150};
    in.notesShown = true;
    in.graphs = {6, 2, 5, 3, 4}; // shown order does not matter: rising window ids
    EXPECT_EQ(ArrangeCaptureWindows(in),
              (Placements{Move(0, 0, 0), Move(22, 200, 300), Move(21, 0, 300), Place(23, 0, 450, 400, 450),
                          Place(2, 400, 0, 400, 300), Place(3, 400, 300, 400, 300), Place(4, 400, 600, 400, 300),
                          Place(5, 800, 0, 400, 450), Place(6, 800, 450, 400, 450)}));
}

TEST(CaptureArrangeTest, LeftColumnVariants)
{
    struct Case {
        const char* name;
        SArrangeInput in;
        Placements expected;
    };
    const SArrangeSize maps{200, 150};
    const Case cases[] = {
        {"maps stacked without the monitor", {{1000, 800}, std::nullopt, maps, maps, false, {}},
         {Move(21, 0, 0), Move(22, 0, 150)}},
        {"one map under the monitor", {{1000, 800}, SArrangeSize{400, 300}, std::nullopt, maps, false, {}},
         {Move(0, 0, 0), Move(22, 0, 300)}},
        {"notes get 200 when the column fills the height",
         {{1000, 400}, SArrangeSize{400, 300}, maps, maps, true, {}},
         {Move(0, 0, 0), Move(22, 200, 300), Move(21, 0, 300), Place(23, 0, 450, 400, 200)}},
        {"column too wide: graphs stay where they are",
         {{600, 800}, SArrangeSize{400, 300}, std::nullopt, std::nullopt, false, {2, 3}},
         {Move(0, 0, 0)}},
        {"notes without a column are tiled first",
         {{800, 600}, std::nullopt, std::nullopt, std::nullopt, true, {2}},
         {Place(23, 0, 0, 800, 300), Place(2, 0, 300, 800, 300)}},
        {"nothing shown", {{800, 600}, std::nullopt, std::nullopt, std::nullopt, false, {}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrangeCaptureWindows(c.in), c.expected) << c.name;
}

TEST(CaptureArrangeTest, SevenGraphsAloneMakeTwoHalfWidthColumns)
{
    SArrangeInput in;
    in.client = {1000, 800};
    in.graphs = Graphs(2, 7);
    EXPECT_EQ(ArrangeCaptureWindows(in),
              (Placements{Place(2, 0, 0, 500, 200), Place(3, 0, 200, 500, 200), Place(4, 0, 400, 500, 200),
                          Place(5, 0, 600, 500, 200), Place(6, 500, 0, 500, 266), Place(7, 500, 266, 500, 266),
                          Place(8, 500, 533, 500, 266)}));
}

TEST(CaptureArrangeTest, WindowsPerColumn)
{
    const std::map<int, std::vector<int>> expected = {
        {1, {1}}, {3, {3}}, {4, {2, 2}}, {5, {3, 2}}, {7, {4, 3}}, {8, {3, 3, 2}}, {10, {4, 3, 3}},
        {11, {4, 4, 3}}, {12, {3, 3, 3, 3}}, {13, {4, 3, 3, 3}}, {16, {4, 4, 4, 4}}, {19, {5, 5, 5, 4}}};
    for (const auto& [n, perColumn] : expected) {
        SArrangeInput in;
        in.client = {1200, 1000};
        in.graphs = Graphs(2, n);
        std::map<int, int> columns; // x -> windows
        for (const SArrangePlacement& p : ArrangeCaptureWindows(in))
            ++columns[p.x];
        std::vector<int> counts;
        for (const auto& [x, count] : columns)
            counts.push_back(count);
        EXPECT_EQ(counts, perColumn) << n << " windows";
    }
}

} // namespace
