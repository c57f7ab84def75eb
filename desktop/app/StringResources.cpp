// The string table: the application's name, the idle prompt, the status-bar indicators, and for
// each command its status-bar prompt, then after "\n" its tool tip.
#include "desktop/app/AppCommandIds.h"
#include "desktop/app/KorvaneResources.h"
#include "platform/docview/CommandIds.h"
#include "platform/framework/Resources.h"

#include <utility>

namespace {

// Each entry is an id and one literal holding both texts. An entry without a newline, such as
// 61184 or 32780, has a prompt and no tool tip, so keep the newline when editing an entry that has
// both. The ids 57616 to 57621 share one text on purpose of their six separate commands, since
// each id is looked up by itself. For the View items the id follows from the window: window 4
// gives 4 + 77 = 81, the vehicle speed. CCapFrameWnd's menu code uses the same offset, so an entry
// moved to another number would describe the wrong window.
const std::pair<unsigned, const char*> kStrings[] = {
    {IDS_APP_NAME, "Korvane"},
    {IDS_IDLE_MESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {57600, "Start (record) a new capture session\nNew capture"},
    {57601, "Open an existing capture session\nOpen capture"},
    {57602, "Close (stop) the current capture session\nClose current capture"},
    {57603, "Save the current capture session\nSave capture"},
    {57606, "Change the printer and printing options\nPrint Setup"},
    {57607, "Print the active document\nPrint"},
    {57609, "Display full pages\nPrint Preview"},
    {57616, "Open this document"},
    {57617, "Open this document"},
    {57618, "Open this document"},
    {57619, "Open this document"},
    {57620, "Open this document"},
    {57621, "Open this document"},
    {57643, "Undo the last action\nUndo"},
    {57649, "Arrange icons at the bottom of the window\nArrange Icons"},
    {57650, "Arrange windows so they overlap\nCascade Windows"},
    {57651, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {57664, "Display program information, version number and copyright\nAbout"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {59392, "Show or hide the toolbar\nToggle ToolBar"},
    {59393, "Show or hide the status bar\nToggle StatusBar"},
    {65289, "Display a list of all of the active views\nList all views"},
    {174, "Setup the Korvane Win software\nSetup this"},
    {175, "Setup the Korvane head unit\nSetup Korvane head unit"},
    {176, "Add a new overlay from a file\nAdd new overlay"},
    {177, "Shift last overlay left one point\nShift overlay left"},
    {178, "Shift last overlay right one point\nShift overlay right"},
    {179, "Shift last overlay left 1/4 page\nShift overlay left 1/4 page"},
    {180, "Shift last overlay right 1/4 page\nShift overlay right 1/4 page"},
    {181, "Align all overlays RPM peaks for dyno analysis\nDyno align all"},
    {182, "Remove last overlay added\nRemove last overlay"},
    {183, "Analyze the current data as a drag race\nAnalyze as a drag race"},
    {184, "Analyze the current data as a dyno pull\nAnalyze as a dyno pull"},
    {186, "Move cursor to next overlay\nCursor next"},
    {187, "Move cursor to previous overlay\nCursor previous"},
    {32772, "Zoom X axis in 2x\nZoom X in"},
    {32773, "Zoom X axis out 2x\nZoom X out"},
    {32774, "Zoom X axis to full size\nZoom X full size"},
    {32775, "Zoom Y axis in 2x\nZoom Y in"},
    {32776, "Zoom Y axis out 2x\nZoom Y out"},
    {32777, "Zoom Y axis to full size\nZoom Y full size"},
    {32778, "Zoom Y axis to maximize viewable area\nZoom Y to fit"},
    {32780, "Refresh this plot"},
    {32781, "Toggle whether to auto-scroll right\nToggle auto-scrolling"},
    {32789, "Export the current capture session to a .CSV file\nExport capture to CSV"},
    {32791, "Arrange windows in the deafult way\nAuto-arrange Windows"},
    {32793, "Pause a running capture\nPause capture"},
    {32877, "Zoom X/Y axis to user-specified size\nZoom X/Y specific size"},
    {32878, "Zoom X/Y axis to user-specified size\nZoom X/Y specific size"},
    {32880, "Apply per-graph correction factor\nApply correction factor"},
    {32882, "Undo the last zoom\nUndo zoom"},
    {32886, "Display any Diagnostic Trouble Codes"},
    {32887, "Clear ALL Diagnostic Trouble Codes"},
    {32889, "Display the current stock ECU's OBD data"},
    {32890, "Display any pending Diagnostic Trouble Codes"},
    // The View items of the capture context menu: window id + 77 (87, Timing, has none).
    {79, "Engine RPM\nEngine RPM"},
    {80, "TPS voltage\nTPS voltage"},
    {81, "Vehicle speed\nSpeed"},
    {82, "Front O2 voltage\nFront O2 voltage"},
    {83, "Rear O2 voltage\nRear O2 voltage"},
    {84, "MAS input frequency\nMAS input frequency"},
    {85, "MAS output frequency\nMAS output frequency"},
    {86, "MAS adjustment\nMAS adjustment"},
    {88, "Timing adjustment\nTiming adjustment"},
    {89, "Boost\nBoost"},
    {90, "Injector pulse width\nInjector PW"},
    {91, "Injector duty cycle\nInjector duty cycle"},
    {92, "Air temperature\nAir temp"},
    {93, "Coolant temperature\nCoolant temp"},
    {94, "Knock voltage\nKnock voltage"},
    {95, "Spare data value 0\nSpare 0"},
    {96, "Spare data value 1\nSpare 1"},
    {97, "Spare data value 2\nSpare 2"},
    {98, "The runtime fuel maps\nFuel maps"},
    {99, "The runtime timing maps\nTiming maps"},
    {100, "User-defined notes\nNotes"},
    {101, "Which colors are which overlaid plots\nOverlaid plot colors"},
    {102, "Analysis as a drag race\nDrag race analysis"},
    {103, "Analysis as a dyno pull\nDyno pull analysis"},
    // Window commands of the system menus, and the print preview's close button.
    {61184, "Change the window size"},
    {61185, "Change the window position"},
    {61186, "Reduce the window to an icon"},
    {61187, "Enlarge the window to full size"},
    {61188, "Switch to the next document window"},
    {61189, "Switch to the previous document window"},
    {61190, "Close the active window and prompts to save the documents"},
    {61202, "Restore the window to normal size"},
    {61203, "Activate Task List"},
    {61215, "Activate this window"},
    {61445, "Close print preview mode\nCancel Preview"},
};

} // namespace

// Passes the whole table to the shared resource object. Fill in the capture menu copies each
// item's prompt into its action while the menu is being built, so this has to run before such a
// menu is created; a prompt registered later does not reach an action that already exists. The
// spare channels show a limit of the table: the menu may rename items 96 and 97 to the user's
// names, but their prompts still come from the fixed texts here.
void RegisterStringResources()
{
    // Bound by reference, so the strings land in the object that other code reaches through
    // CResources::Get(). With a copy here they would be lost when this function returns.
    CResources& res = CResources::Get();
    // The text is passed on whole, newline included; nothing is split here. Id 32772, for example,
    // goes in as one string with "Zoom X axis in 2x" before the newline and "Zoom X in" after it.
    // The pairs are read by reference, and the literals they point to last as long as the program.
    for (const auto& [id, text] : kStrings)
        res.SetString(id, text);
}
