#pragma once
// Window > Tile as plain arithmetic: the client of the MDI main frame cut into one tile for each
// window, none over another, together covering the whole client. The tiles are horizontal ones:
// the windows stand in floor(sqrt(n)) columns of equal width, each column cut into equal rows,
// the last (n mod columns) columns holding one window more, so a tile is wider than it is high.
// The first tile is the top-left one; a column is filled from the top before the next begins.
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
