#pragma once
// Stand-ins around a graph view: a scrolling graph document with scripted values that records
// the view's notifications, and a frame that records zoom requests.
#include "capture/ScrollingGraphDoc.h"
#include "desktop/graphview/GraphZoomFrame.h"
#include "platform/docview/FrameWnd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CFakeGraphDoc : public CScrollingGraphDoc {
public:
    double GetValue(int channel, int graph, int point) override
    {
        channels.push_back(channel);
        return value(graph, point);
    }
    void SetGraphs(int count, int current)
    {
        m_nGraphCount = count;
        m_nCurrentGraph = current;
    }
    void SyncHScroll(unsigned code, unsigned pos, CView* sender) override { hScrolls.push_back({code, pos, sender}); }
    void SyncVScroll(unsigned code, unsigned pos, CView* sender) override { vScrolls.push_back({code, pos, sender}); }
    void SyncCursor(int point) override { cursors.push_back(point); }
    std::int64_t GetDataEnd(int) const override { return dataEnd; }

    struct Scroll {
        unsigned code, pos;
        CView* sender;
    };
    std::function<double(int graph, int point)> value = [](int, int) { return 0.0; };
    std::vector<int> channels;
    std::vector<Scroll> hScrolls, vScrolls;
    std::vector<int> cursors;
    std::int64_t dataEnd = INT64_MAX;  // the test curves never end
};

class CFakeZoomFrame : public CFrameWnd, public CGraphZoomFrame {
public:
    void DestroyWindow() override { OnDestroyFrame(); }
    bool IsIconic() const override { return false; }
    void ActivateFrame(int) override {}
    void SetCaption(const std::string& text) override { caption = text; }
    std::string GetCaption() const override { return caption; }
    void SaveZoomOnAllGraphs() override { ++saves; }
    void SetXIndexRangeOnAllGraphs(int first, int last) override { ranges.emplace_back(first, last); }

    std::string caption;
    int saves = 0;
    std::vector<std::pair<int, int>> ranges;
};
