#include "capture/ScrollingGraphDoc.h"

#include <limits>

double CScrollingGraphDoc::GetValue(int /*channel*/, int graph, int point)
{
    return GraphDocTestCurve(graph, point);
}

void CScrollingGraphDoc::SyncVScroll(unsigned int /*scrollCode*/, unsigned int /*position*/, CView* /*sender*/) {}

void CScrollingGraphDoc::SyncHScroll(unsigned int /*scrollCode*/, unsigned int /*position*/, CView* /*sender*/) {}

void CScrollingGraphDoc::SyncCursor(int /*point*/) {}

bool CScrollingGraphDoc::GetValueExtremes(int, int, std::int64_t, std::int64_t, SValueExtremes&)
{
    return false;
}

std::int64_t CScrollingGraphDoc::GetDataEnd(int) const
{
    return std::numeric_limits<std::int64_t>::max();
}
