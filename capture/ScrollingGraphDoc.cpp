#include "capture/ScrollingGraphDoc.h"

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
