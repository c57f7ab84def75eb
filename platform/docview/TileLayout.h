#pragma once
// Window > Tile and Window > Arrange Icons as plain arithmetic. Tile cuts the client of the MDI
// main frame above the rows of icons into one tile for each window, none over another, together
// covering that part of the client. The tiles are horizontal ones: the windows stand in
// floor(sqrt(n)) columns of equal width, each column cut into equal rows, the last
// (n mod columns) columns holding one window more, so a tile is wider than it is high. The first
// tile is the top-left one; a column is filled from the top before the next begins.
#include <vector>

struct STileRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const STileRect&) const = default;
};

// count tiles over a client of that size (a negative size counts as 0); none for count <= 0.
std::vector<STileRect> TileWindows(int count, int clientWidth, int clientHeight);

// Icons (minimised windows), all of one size, stand in rows along the bottom of the client: the
// first row lowest, each row filled from the left with as many icons as the client's width holds
// (at least one), the next row above it. This is also where the MDI client puts them itself
// whenever it changes size, so the two never disagree.
std::vector<STileRect> ArrangeIcons(int count, int iconWidth, int iconHeight, int clientWidth, int clientHeight);
// The height of those rows: the part of the client that Tile leaves to the icons.
int IconRowsHeight(int count, int iconWidth, int iconHeight, int clientWidth);
