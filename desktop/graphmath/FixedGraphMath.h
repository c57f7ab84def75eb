#pragma once
// The arithmetic in which the fixed-range graph window (the dyno chart's base) differs from the
// scrolling graph view: every X label that has room is drawn and every Y label uses the channel's own format,
// a page is one point less than the visible count, the tooltip takes points only strictly
// inside the plot and lists every series without marking one, and the "Specific Size..." range
// is turned into points without ever casting a non-finite value.
#include "desktop/graphmath/AxisLabels.h"
#include "desktop/graphmath/GraphScale.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Every grid point gets its label, the text of xFormat applied to p x unitsPerPoint, ending at its
// grid line; a label that would come closer than a space to the label kept before it is left out.
std::vector<CXLabel> PlaceFixedXLabels(const CGraphScale& scale, const std::vector<std::int64_t>& points,
                                       const std::string& xFormat, double unitsPerPoint,
                                       const std::function<int(const std::string&)>& textWidth);
// The value labels bottom up in yFormat; one that would overlap the label below is left out.
std::vector<CYLabel> PlaceFixedYLabels(const CGraphScale& scale, const std::vector<double>& values,
                                       const std::string& yFormat, int charHeight);

// The first visible point after a horizontal scroll: a page is visible - 1 points (0 when
// fewer than one is visible), a line max(1, visible / 20); held between 0 and total - visible.
int FixedHScrollFirst(int code, int pos, int first, int visible, int total);

// The point under x for the tooltip: only when left < x < right (both strict) and the point is
// inside the data; -1 otherwise.
int FixedTooltipPoint(const CGraphScale& scale, int x);

// "X: <x>  Y: <v0>, <v1>, ...", every series in the Y format.
std::string FixedTooltipText(const std::string& xFormat, const std::string& yFormat, double x,
                             const std::vector<double>& values);

// The points of an X range typed into the Zoom dialog: first = trunc(from / unitsPerPoint),
// visible = trunc((to - from) / unitsPerPoint + 1). False (nothing to apply) when the units per
// point are not a positive finite number or a result is not a finite value in int range.
bool SpecificXPoints(double from, double to, double unitsPerPoint, int& first, int& visible);
