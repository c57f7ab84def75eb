#pragma once
// The graph document of the scrolling graph views. Besides the values it takes the views'
// notifications: after a view handled a scroll it reports it, so that the document can repeat
// a horizontal scroll on its other views, and a mouse move over the data reports the point
// under the cursor. The base does nothing with them; the capture document does.
#include "capture/ChannelSummary.h"
#include "capture/GraphDoc.h"

#include <cstdint>

class CView;

class CScrollingGraphDoc : public CGraphDoc {
public:
    // Test curves until a derived document supplies data (GraphDocTestCurve).
    double GetValue(int channel, int graph, int point) override;
    // The extremes of GetValue over the points [from, to) of a graph, with the points where they
    // first occur, when the document keeps a summary that answers without reading every point;
    // false otherwise (the base keeps none).
    virtual bool GetValueExtremes(int channel, int graph, std::int64_t from, std::int64_t to, SValueExtremes& extremes);
    // One past the last point of a graph's data: from there on every point of that graph reads
    // the same value. The base's test curves never end.
    virtual std::int64_t GetDataEnd(int graph) const;

    virtual void SyncVScroll(unsigned int scrollCode, unsigned int position, CView* sender);
    virtual void SyncHScroll(unsigned int scrollCode, unsigned int position, CView* sender);
    // The mouse is over this point (a sample index inside the data) of a graph view.
    virtual void SyncCursor(int point);
};
