#pragma once
// The grid lines and axis labels of a graph view: which points get a vertical grid line and a
// time label, which values get a horizontal grid line and a value label, and the label texts.
// Text widths come from the caller's font.
#include "desktop/graphmath/GraphScale.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The value-label format: the channel's own, except that a format with ".0" writes values
// below 100 with one decimal ("%.1f"), so that small values of a coarse channel stay readable.
std::string FormatYLabel(const std::string& yFormat, double value);

// The points from `from` on that carry a vertical grid line: grid points (multiples of the
// points per division) that are visible and not negative.
std::vector<std::int64_t> VerticalGridPoints(const CGraphScale& scale, std::int64_t from);

// The values that carry a horizontal grid line: the full range's bottom plus whole grid steps,
// up to the full range's top, whose line falls inside the plot. None when the step is not a
// positive finite number.
std::vector<double> HorizontalGridValues(const CGraphScale& scale);

struct CXLabel {
    std::int64_t point = 0;
    int x = 0;  // the label ends here, at its grid line
    std::string text;
};

// The time labels of the given grid points. When the labels of a whole window of grid lines,
// each as wide as the last of them, would fill the label strip, only the labels of every
// second grid division are kept (the even ones, so that the choice holds while the picture
// scrolls). A label that would not fit whole in the strip, or would overlap the label kept
// before it, is left out.
std::vector<CXLabel> PlaceXLabels(const CGraphScale& scale, const std::vector<std::int64_t>& points,
                                  const std::string& xFormat, double secondsPerPoint, const CGraphRect& strip,
                                  const std::function<int(const std::string&)>& textWidth);

struct CYLabel {
    double value = 0.0;
    int y = 0;  // the grid line; the text's top is y - charHeight / 2
    std::string text;
};

// The value labels, bottom up: a label that would overlap the one below it is left out. The
// first label always fits, whatever the height of the page.
std::vector<CYLabel> PlaceYLabels(const CGraphScale& scale, const std::vector<double>& values,
                                  const std::string& yFormat, int charHeight);
