#include "platform/docview/TileLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

// Edge i of n equal parts of length: every part ends where the next begins, the last at length.
int Edge(int i, int n, int length)
{
    return static_cast<int>(static_cast<std::int64_t>(length) * i / n);
}

int ColumnCount(int count)
{
    int columns = 1;
    while ((columns + 1) * (columns + 1) <= count)
        ++columns;
    return columns;
}

int IconsPerRow(int iconWidth, int clientWidth)
{
    return iconWidth > 0 ? std::max(clientWidth / iconWidth, 1) : 1;
}

int IconRowCount(int count, int iconWidth, int clientWidth)
{
    const int perRow = IconsPerRow(iconWidth, clientWidth);
    return count > 0 ? (count + perRow - 1) / perRow : 0;
}

} // namespace

std::vector<STileRect> TileWindows(int count, int clientWidth, int clientHeight)
{
    std::vector<STileRect> tiles;
    if (count <= 0)
        return tiles;
    const int width = std::max(clientWidth, 0);
    const int height = std::max(clientHeight, 0);
    const int columns = ColumnCount(count);
    const int shortColumns = columns - count % columns;  // the first ones hold a window less
    for (int c = 0; c < columns; ++c) {
        const int rows = count / columns + (c < shortColumns ? 0 : 1);
        const int left = Edge(c, columns, width);
        const int right = Edge(c + 1, columns, width);
        for (int r = 0; r < rows; ++r) {
            const int top = Edge(r, rows, height);
            tiles.push_back({left, top, right - left, Edge(r + 1, rows, height) - top});
        }
    }
    return tiles;
}

std::vector<STileRect> ArrangeIcons(int count, int iconWidth, int iconHeight, int clientWidth, int clientHeight)
{
    std::vector<STileRect> icons;
    const int perRow = IconsPerRow(iconWidth, clientWidth);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        icons.push_back({(i % perRow) * iconWidth, clientHeight - (row + 1) * iconHeight, iconWidth, iconHeight});
    }
    return icons;
}

int IconRowsHeight(int count, int iconWidth, int iconHeight, int clientWidth)
{
    return IconRowCount(count, iconWidth, clientWidth) * std::max(iconHeight, 0);
}
