#include "platform/docview/TileLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

// How many tiles each column holds, left to right.
std::vector<int> RowsPerColumn(const std::vector<STileRect>& tiles)
{
    std::map<int, int> byLeft;
    for (const STileRect& t : tiles)
        ++byLeft[t.x];
    std::vector<int> rows;
    for (const auto& [left, n] : byLeft)
        rows.push_back(n);
    return rows;
}

bool Overlap(const STileRect& a, const STileRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(TileLayout, WindowsStandInColumnsOfTheSquareRootTheLastOnesTaller)
{
    const struct {
        int count;
        std::vector<int> rows;
    } cases[] = {
        {1, {1}},       {2, {2}},          {3, {3}},          {4, {2, 2}},          {5, {2, 3}},
        {7, {3, 4}},    {8, {4, 4}},       {9, {3, 3, 3}},    {14, {4, 5, 5}},      {16, {4, 4, 4, 4}},
        {26, {5, 5, 5, 5, 6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowsPerColumn(TileWindows(c.count, 1000, 700)), c.rows) << c.count << " windows";
}

// Whatever the count and the client, the tiles cover the client exactly once.
TEST(TileLayout, TilesCoverTheClientWithoutOverlapping)
{
    const struct {
        int width, height;
    } clients[] = {{1024, 663}, {1600, 895}, {1001, 677}, {7, 5}};
    for (const auto& client : clients)
        for (int count = 1; count <= 26; ++count) {
            const std::vector<STileRect> tiles = TileWindows(count, client.width, client.height);
            const std::string what = std::to_string(count) + " windows in " + std::to_string(client.width) + "x"
                                     + std::to_string(client.height);
            ASSERT_EQ(tiles.size(), static_cast<std::size_t>(count)) << what;
            std::int64_t area = 0;
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                const STileRect& t = tiles[i];
                EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.x + t.width <= client.width && t.y + t.height <= client.height)
                    << what << ", tile " << i;
                area += static_cast<std::int64_t>(t.width) * t.height;
                for (std::size_t j = i + 1; j < tiles.size(); ++j)
                    EXPECT_FALSE(Overlap(t, tiles[j])) << what << ", tiles " << i << " and " << j;
            }
            EXPECT_EQ(area, static_cast<std::int64_t>(client.width) * client.height) << what;
        }
}

TEST(TileLayout, TheFirstTileIsTopLeftAndAColumnFillsFromTheTop)
{
    const std::vector<STileRect> tiles = TileWindows(5, 1000, 600);
    const std::vector<STileRect> expected = {
        {0, 0, 500, 300}, {0, 300, 500, 300}, {500, 0, 500, 200}, {500, 200, 500, 200}, {500, 400, 500, 200},
    };
    EXPECT_EQ(tiles, expected);
}

TEST(TileLayout, IconsWrapIntoRowsFromTheBottomUp)
{
    // Six icons of 196 x 24 in a client 1024 wide: five in the lowest row, the sixth above them.
    const std::vector<STileRect> icons = ArrangeIcons(6, 196, 24, 1024, 663);
    const std::vector<STileRect> expected = {
        {0, 639, 196, 24}, {196, 639, 196, 24}, {392, 639, 196, 24}, {588, 639, 196, 24}, {784, 639, 196, 24},
        {0, 615, 196, 24},
    };
    EXPECT_EQ(icons, expected);
    EXPECT_EQ(IconRowsHeight(6, 196, 24, 1024), 48);
    EXPECT_EQ(IconRowsHeight(5, 196, 24, 1024), 24);
    // An icon wider than the client stands in a row of its own.
    EXPECT_EQ(ArrangeIcons(2, 300, 24, 200, 100), (std::vector<STileRect>{{0, 76, 300, 24}, {0, 52, 300, 24}}));
    EXPECT_EQ(IconRowsHeight(2, 300, 24, 200), 48);
    EXPECT_TRUE(ArrangeIcons(0, 196, 24, 1024, 663).empty());
    EXPECT_EQ(IconRowsHeight(0, 196, 24, 1024), 0);
}

// Tile cuts the client above the icons: however many rows the icons need, no tile lies over one.
TEST(TileLayout, TilesLeaveEveryRowOfIconsFree)
{
    const struct {
        int width, height;
    } clients[] = {{1024, 663}, {1600, 895}, {800, 500}};
    for (const auto& client : clients)
        for (int icons = 0; icons <= 25; ++icons) {
            const int free = client.height - IconRowsHeight(icons, 196, 24, client.width);
            for (int windows : {1, 4, 9}) {
                const std::string what = std::to_string(windows) + " windows and " + std::to_string(icons)
                                         + " icons in " + std::to_string(client.width) + "x"
                                         + std::to_string(client.height);
                for (const STileRect& tile : TileWindows(windows, client.width, free))
                    for (const STileRect& icon : ArrangeIcons(icons, 196, 24, client.width, client.height)) {
                        EXPECT_FALSE(Overlap(tile, icon)) << what;
                        EXPECT_TRUE(icon.x >= 0 && icon.x + icon.width <= client.width && icon.y >= 0) << what;
                    }
            }
        }
}

TEST(TileLayout, NothingToTileOrNoRoom)
{
    EXPECT_TRUE(TileWindows(0, 1000, 600).empty());
    EXPECT_TRUE(TileWindows(-3, 1000, 600).empty());
    for (const STileRect& t : TileWindows(4, -10, -1))
        EXPECT_EQ(t, (STileRect{0, 0, 0, 0}));
}

} // namespace
