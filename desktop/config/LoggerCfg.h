#pragma once
// The desktop application's settings: the remember flags, the default plot time, one window
// record per window id (0 to 26), the default notes and the link and input settings. Load reads
// them from the profile store once at start-up and Save writes them back once at exit; in
// between the program reads and changes them in memory only.
//
// Profile layout (section, entries):
//   "Settings"                     RememberActiveViews, RememberWindowSettings, DefaultPlotTime,
//                                  SerialPortNum, Spare1Function, Spare2Function, MapSensorType
//   "Settings\Windows\Win<i>"      Left, Top, Width, Height (only when the rectangle is saved),
//                                  Restore, Show, Status, MinValue, MaxValue ("%f" texts, only
//                                  when the range is saved)
//   "Settings\Notes\Field<j>"      Name, Value for j = 0 to 49
// Nothing is ever deleted from the store.
#include "capture/NotesArray.h"
#include "capture/SettingsProvider.h"
#include "desktop/config/WindowCfg.h"

#include <array>
#include <string>

class IProfileStore;

class CLoggerCfg {
public:
    static constexpr int kWindowCount = kWindowRecordCount;  // window ids 0 to 26
    static constexpr int kNoteFieldCount = 50;  // default-note fields kept in the store
    // The ports the Communications page lists; a stored port outside them is kept all the same,
    // and the link opens the device that port names.
    static constexpr int kSerialPortMin = 1;
    static constexpr int kSerialPortMax = 10;
    // The shortest plot time the Views page takes. There is no longest: a graph window works its
    // point count out without overflow and holds it to what a view can show.
    static constexpr int kPlotTimeMin = 1;
    // The choices of the Miscellaneous page's lists.
    static constexpr int kSpare1FunctionCount = 2;
    static constexpr int kSpare2FunctionCount = 9;
    static constexpr int kMapSensorTypeCount = 3;

    CLoggerCfg() = default;
    virtual ~CLoggerCfg() = default;

    // Missing values take their defaults. Numbers out of range are taken as they are (the
    // plot time, the serial port): their users deal with them. What would break a window or a
    // conversion is not taken: a list choice that is no entry of its list becomes the default
    // entry, a status keeps only its two flags, a rectangle or value range that no window can
    // take is dropped.
    void Load(const IProfileStore& store);
    // False when the store refused any value; every value is still offered to it.
    bool Save(IProfileStore& store) const;

    // The application's plot-time setter: a value below 1 second is ignored.
    void SetDefaultPlotTime(int seconds);

    // "Settings\Windows\Win<i>" and "Settings\Notes\Field<j>".
    static std::string WindowSection(int windowId);
    static std::string NoteSection(int field);

    bool m_bRememberActiveViews = true;
    bool m_bRememberWindowSettings = true;
    int m_nDefaultPlotTime = kDefaultPlotTime;
    std::array<CWindowCfg, kWindowCount> m_windows{};
    CNotesArray m_defaultNotes;
    int m_nSerialPortNum = kDefaultSerialPortNum;
    int m_nSpare1Function = 0;
    int m_nSpare2Function = 0;
    int m_nMapSensorType = 0;
    bool m_bLayoutSaved = false;  // set by Load, never written
};
