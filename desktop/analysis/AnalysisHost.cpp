#include "desktop/analysis/AnalysisHost.h"

#include "capture/CapDoc.h"
#include "desktop/analysis/CapDocAnalysisHost.h"

namespace {

DragHostLookup& DragLookup()
{
    static DragHostLookup lookup;
    return lookup;
}

DynoHostLookup& DynoLookup()
{
    static DynoHostLookup lookup;
    return lookup;
}

}  // namespace

void SetAnalysisHostLookups(DragHostLookup drag, DynoHostLookup dyno)
{
    DragLookup() = std::move(drag);
    DynoLookup() = std::move(dyno);
}

std::unique_ptr<IDragAnalysisHost> FindDragAnalysisHost(CDocument* doc)
{
    if (doc && DragLookup())
        return DragLookup()(*doc);
    auto* capture = dynamic_cast<CCapDoc*>(doc);
    return capture ? std::make_unique<CCapDocDragHost>(*capture) : nullptr;
}

std::unique_ptr<IDynoAnalysisHost> FindDynoAnalysisHost(CDocument* doc)
{
    if (doc && DynoLookup())
        return DynoLookup()(*doc);
    auto* capture = dynamic_cast<CCapDoc*>(doc);
    return capture ? std::make_unique<CCapDocDynoHost>(*capture) : nullptr;
}
