// Menus of the main window and of the capture windows, and the three context menus.
#include "desktop/app/AppCommandIds.h"
#include "desktop/app/KorvaneResources.h"
#include "platform/docview/CommandIds.h"
#include "platform/framework/Resources.h"

namespace {

using Items = std::vector<SMenuItem>;
const SMenuItem kSep = SMenuItem::Separator();

SMenuItem NewCapture() { return {"&New Capture\tCtrl+N", ID_FILE_NEW}; }
SMenuItem OpenCapture() { return {"&Open Existing Capture...\tCtrl+O", ID_FILE_OPEN}; }
SMenuItem PrintSetup() { return {"P&rint Setup...", ID_FILE_PRINT_SETUP}; }
SMenuItem RecentFile() { return {"Recent File", ID_FILE_MRU_FILE1, true}; }
SMenuItem Exit() { return {"E&xit", ID_APP_EXIT}; }
SMenuItem Print() { return {"&Print...\tCtrl+P", ID_FILE_PRINT}; }
SMenuItem PrintPreview() { return {"Print Pre&view", ID_FILE_PRINT_PREVIEW}; }

SMenuItem ViewPopup()
{
    return {"&View", Items{{"&Toolbar", ID_VIEW_TOOLBAR}, {"&Status Bar", ID_VIEW_STATUS_BAR}}};
}

SMenuItem SettingsPopup(bool winGreyed)
{
    return {"&Settings", Items{{"Korvane &Win...", ID_SETTINGS_WIN, winGreyed},
                               {"Korvane &Head Unit...", ID_SETTINGS_HEAD_UNIT}}};
}

SMenuItem ObdPopup()
{
    return {"&OBD", Items{{"&Information...", ID_OBD_INFORMATION},
                          {"&Stored Trouble Codes...", ID_OBD_STORED_CODES},
                          {"&Pending Trouble Codes...", ID_OBD_PENDING_CODES},
                          kSep,
                          {"Clear &Trouble Codes\tCtrl+T", ID_OBD_CLEAR_CODES}}};
}

SMenuItem HelpPopup()
{
    return {"&Help", Items{{"&About Korvane Win...", ID_APP_ABOUT}}};
}

SMenuItem CaptureWindowPopup(bool withAutoArrange)
{
    Items items{{"&Cascade", ID_WINDOW_CASCADE}, {"&Tile", ID_WINDOW_TILE_HORZ}};
    if (withAutoArrange) {
        items.push_back({"Auto A&rrange", ID_AUTO_ARRANGE});
        items.push_back(kSep);
    }
    items.push_back({"&Arrange Icons", ID_WINDOW_ARRANGE});
    return {"&Window", items};
}

// File popup of the capture menus 4, 7, 9 and 22.
SMenuItem CaptureFilePopup(const char* closeText, bool withPrint)
{
    Items items{NewCapture(), OpenCapture(), {closeText, ID_FILE_CLOSE}, kSep,
                {"&Save Capture\tCtrl+S", ID_FILE_SAVE}, kSep,
                {"&Export Capture...", ID_EXPORT_CAPTURE}, kSep};
    if (withPrint) {
        items.push_back(Print());
        items.push_back(PrintPreview());
    }
    for (const SMenuItem& item : {PrintSetup(), kSep, RecentFile(), kSep, Exit()})
        items.push_back(item);
    return {"&File", items};
}

Items CaptureMenu(SMenuItem file, bool withAutoArrange)
{
    return {std::move(file), ViewPopup(), SettingsPopup(true), ObdPopup(),
            CaptureWindowPopup(withAutoArrange), HelpPopup()};
}

SMenuItem ZoomXPopup(bool withKeys)
{
    return {"Zoom &X Axis", Items{{withKeys ? "&In\tF8" : "&In", ID_ZOOM_X_IN},
                                  {withKeys ? "&Out\tShift+F8" : "&Out", ID_ZOOM_X_OUT},
                                  {withKeys ? "&Full Size\tCtrl+F8" : "&Full Size", ID_ZOOM_X_FULL},
                                  {"&Specific Size...", ID_ZOOM_X_SPECIFIC}}};
}

SMenuItem ZoomYPopup(bool withKeys)
{
    return {"Zoom &Y Axis", Items{{withKeys ? "&In\tF9" : "&In", ID_ZOOM_Y_IN},
                                  {withKeys ? "&Out\tShift+F9" : "&Out", ID_ZOOM_Y_OUT},
                                  {withKeys ? "&Full Size\tCtrl+F9" : "&Full Size", ID_ZOOM_Y_FULL},
                                  {"Fi&t Visible", ID_ZOOM_Y_FIT},
                                  {"&Specific Size...", ID_ZOOM_Y_SPECIFIC}}};
}

Items GraphContextMenu()
{
    const Items view{
        {"Air Temperature", 92}, {"Boost", 89}, {"Coolant Temperature", 93},
        {"Injector Pulse Width", 90}, {"Injector Duty Cycle", 91}, {"MAS Adjustment", 86},
        {"MAS Input Frequency", 84}, {"MAS Output Frequency", 85}, {"O2 Voltage (Front)", 82},
        {"O2 Voltage (Rear)", 83}, {"RPM", 79}, {"Timing Adjustment", 88}, {"Timing", 87},
        {"TPS Voltage", 80}, {"Vehicle Speed", 81}, {"Knock Voltage", 94}, kSep,
        {"Spare 0", 95}, {"Spare 1", 96}, {"Spare 2", 97}, kSep,
        {"Fuel Maps", 98}, {"Timing Maps", 99}, kSep,
        {"Notes", 100}, {"Plot Color Legend", 101}, kSep,
        {"Drag Race Analysis", 102}, {"Dyno Pull Analysis", 103}};
    const Items shiftLast{
        {"&Left\tCtrl+Left", ID_OVERLAY_SHIFT_LEFT},
        {"Left By &1/4 Page\tCtrl+Shift+Left", ID_OVERLAY_SHIFT_LEFT_PAGE},
        {"&Right\tCtrl+Right", ID_OVERLAY_SHIFT_RIGHT},
        {"Right By 1/&4 Page\tCtrl+Shift+Right", ID_OVERLAY_SHIFT_RIGHT_PAGE}};
    const Items overlays{
        {"&Add New...", ID_OVERLAY_ADD}, {"&Remove Last", ID_OVERLAY_REMOVE_LAST}, kSep,
        {"&Shift Last", shiftLast}, {"Align All For &Dyno Analysis", ID_OVERLAY_ALIGN_DYNO}, kSep,
        {"Switch &Cursor To", Items{{"&Next Overlay\tTAB", ID_CURSOR_NEXT_OVERLAY},
                                    {"&Previous Overlay\tShift+TAB", ID_CURSOR_PREV_OVERLAY}}}};
    return {ZoomXPopup(true), ZoomYPopup(true),
            {"&Undo Last Zoom\tCtrl+Z", ID_UNDO_ZOOM}, {"&Refresh\tF7", ID_REFRESH}, kSep,
            {"Auto &Scroll", ID_AUTO_SCROLL}, kSep,
            {"&View", view}, {"&Window List...", ID_WINDOW_LIST},
            {"&Overlaid Plots", overlays}, kSep,
            {"&Analyze", Items{{"As a &Drag Race", ID_ANALYZE_DRAG}, {"As a D&yno Pull", ID_ANALYZE_DYNO}}}};
}

Items FixedContextMenu()
{
    return {ZoomXPopup(false), ZoomYPopup(false), {"&Undo Last Zoom", ID_UNDO_ZOOM}, kSep,
            {"&Refresh", ID_REFRESH}};
}

} // namespace

void RegisterMenuResources()
{
    CResources& res = CResources::Get();
    res.SetMenu(IDR_MAINFRAME, {
        {"&File", Items{NewCapture(), OpenCapture(), kSep, PrintSetup(), kSep, RecentFile(), kSep, Exit()}},
        ViewPopup(), SettingsPopup(false), ObdPopup(), HelpPopup()});

    res.SetMenu(IDR_CAPTURE, CaptureMenu(CaptureFilePopup("&Close Capture\tCtrl+W", true), true));
    res.SetMenu(IDR_NOTES, CaptureMenu(CaptureFilePopup("&Close Capture\tCtrl+W", true), true));
    res.SetMenu(IDR_FUELMAPS, CaptureMenu(CaptureFilePopup("&Close/Stop Capture\tCtrl+W", false), true));
    res.SetMenu(IDR_TIMINGMAPS, CaptureMenu(CaptureFilePopup("&Close Capture\tCtrl+W", false), true));
    res.SetMenu(IDR_DYNO, CaptureMenu({"&File", Items{NewCapture(), OpenCapture(),
        {"&Close/Stop Capturing\tCtrl+W", ID_FILE_CLOSE}, kSep, Print(), PrintPreview(), PrintSetup(),
        kSep, RecentFile(), kSep, Exit()}}, false));
    res.SetMenu(IDR_DRAG, CaptureMenu({"&File", Items{NewCapture(), OpenCapture(),
        {"&Close/Stop Capturing", ID_FILE_CLOSE}, kSep, PrintSetup(), kSep, RecentFile(), kSep, Exit()}}, false));

    res.SetContextMenu(IDR_CONTEXT_GRAPH, GraphContextMenu());
    res.SetContextMenu(IDR_CONTEXT_FIXED, FixedContextMenu());
    Items dyno = FixedContextMenu();
    dyno.push_back(kSep);
    dyno.push_back({"&Apply Correction", Items{{"Graph 1", ID_APPLY_CORRECTION}}});
    res.SetContextMenu(IDR_CONTEXT_DYNO, dyno);
}
