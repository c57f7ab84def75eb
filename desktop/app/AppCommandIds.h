#pragma once
// Resource and command ids of the KorvaneW program. The framework's own ids (File, Window, View,
// Help, the recent files) are in platform/docview/CommandIds.h.
//
// A window's "View" item in the capture context menu is its window id + ID_VIEW_WINDOW_BASE
// (79 RPM to 103 Dyno Pull Analysis).

// Resource ids: a template's resource id selects its menu, key table and document string.
constexpr int IDR_MAINFRAME = 2;
constexpr int IDR_CAPTURE = 4;        // Engine Monitor form, graph windows, legend, hidden live frame
constexpr int IDR_FUELMAPS = 7;
constexpr int IDR_TIMINGMAPS = 9;
constexpr int IDR_CONTEXT_GRAPH = 13; // context menu of the capture frames and graph views
constexpr int IDR_DYNO = 17;
constexpr int IDR_DRAG = 18;
constexpr int IDR_CONTEXT_FIXED = 20; // context menu of the fixed graph window
constexpr int IDR_NOTES = 22;
constexpr int IDR_CONTEXT_DYNO = 24;  // context menu of the dyno chart

// Strings of the application.
constexpr unsigned IDS_APP_NAME = 57344;   // "Korvane"
constexpr unsigned IDS_IDLE_MESSAGE = 57345; // "Ready"

constexpr unsigned ID_VIEW_WINDOW_BASE = 77;
constexpr unsigned ID_VIEW_WINDOW_FIRST = 79;
constexpr unsigned ID_VIEW_WINDOW_LAST = 103;

constexpr unsigned ID_SETTINGS_WIN = 174;
constexpr unsigned ID_SETTINGS_HEAD_UNIT = 175;
constexpr unsigned ID_OVERLAY_ADD = 176;
constexpr unsigned ID_OVERLAY_SHIFT_LEFT = 177;
constexpr unsigned ID_OVERLAY_SHIFT_RIGHT = 178;
constexpr unsigned ID_OVERLAY_SHIFT_LEFT_PAGE = 179;
constexpr unsigned ID_OVERLAY_SHIFT_RIGHT_PAGE = 180;
constexpr unsigned ID_OVERLAY_ALIGN_DYNO = 181;
constexpr unsigned ID_OVERLAY_REMOVE_LAST = 182;
constexpr unsigned ID_ANALYZE_DRAG = 183;
constexpr unsigned ID_ANALYZE_DYNO = 184;
constexpr unsigned ID_CURSOR_NEXT_OVERLAY = 186;
constexpr unsigned ID_CURSOR_PREV_OVERLAY = 187;

constexpr unsigned ID_ZOOM_X_IN = 32772;
constexpr unsigned ID_ZOOM_X_OUT = 32773;
constexpr unsigned ID_ZOOM_X_FULL = 32774;
constexpr unsigned ID_ZOOM_Y_IN = 32775;
constexpr unsigned ID_ZOOM_Y_OUT = 32776;
constexpr unsigned ID_ZOOM_Y_FULL = 32777;
constexpr unsigned ID_ZOOM_Y_FIT = 32778;
constexpr unsigned ID_REFRESH = 32780;
constexpr unsigned ID_AUTO_SCROLL = 32781;
constexpr unsigned ID_SCROLL_PAGE_RIGHT = 32783; // Page Down
constexpr unsigned ID_SCROLL_PAGE_LEFT = 32784;  // Page Up
constexpr unsigned ID_SCROLL_END = 32785;
constexpr unsigned ID_SCROLL_LEFT = 32786;
constexpr unsigned ID_SCROLL_RIGHT = 32787;
constexpr unsigned ID_SCROLL_HOME = 32788;
constexpr unsigned ID_EXPORT_CAPTURE = 32789;
constexpr unsigned ID_AUTO_ARRANGE = 32791;
constexpr unsigned ID_PAUSE = 32793;
constexpr unsigned ID_ZOOM_X_SPECIFIC = 32877;
constexpr unsigned ID_ZOOM_Y_SPECIFIC = 32878;
constexpr unsigned ID_APPLY_CORRECTION = 32880;
constexpr unsigned ID_SPACEBAR_NOTE = 32881;
constexpr unsigned ID_UNDO_ZOOM = 32882;
constexpr unsigned ID_FUNNY_BUSINESS = 32884; // fault counters, a key only
constexpr unsigned ID_OBD_STORED_CODES = 32886;
constexpr unsigned ID_OBD_CLEAR_CODES = 32887;
constexpr unsigned ID_OBD_INFORMATION = 32889;
constexpr unsigned ID_OBD_PENDING_CODES = 32890;
