#pragma once
// Writes a capture as comma-separated text for spreadsheets: the sections "Notes", "Fuel Maps",
// "Timing Maps" and "Captured Data", every field in double quotation marks (a quotation mark
// inside a field is doubled), every line ended with CR LF. The spare channels' names and units
// come from the settings provider at the time of the export; numbers are written in the C
// locale whatever the program's locale.
//
// Each section answers false when the sink failed while it wrote; a writer whose sink failed
// once stays failed. Bytes are buffered and handed to the sink in large blocks, and every
// section hands over all it wrote before it answers.
#include "capture/DataPoint.h"
#include "capture/MainUnit.h"
#include "capture/NotesArray.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class CCsvWriter {
public:
    // Takes each block of bytes; answers false when it could not keep them.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    explicit CCsvWriter(Sink sink);
    // Writes to a stream; a stream in a failed state counts as a failed sink.
    explicit CCsvWriter(std::ostream& out);

    bool WriteNotes(const CNotesArray& notes);
    // Fuel maps, then timing maps, both with the fuel map's geometry.
    bool WriteMaps(const CMainUnit& mainUnit);
    bool WriteData(const std::vector<CDataPoint>& samples);
    // The three sections in order; a section is written only when the one before succeeded.
    bool WriteCapture(const CNotesArray& notes, const CMainUnit& mainUnit, const std::vector<CDataPoint>& samples);

    bool Failed() const { return m_bFailed; }

    // How many threads format the sample rows of a long capture while the calling thread hands
    // the text to the sink; 0 formats every row on the calling thread. The output is the same
    // byte for byte either way. By default one less than the machine's cores, at most four.
    void SetFormattingWorkers(unsigned workers) { m_nWorkers = workers; }

    // The text of the load column: "Idle", "Low", "Medium", "High", "WOT", or the number for a
    // load class the head unit does not define.
    static std::string LoadText(unsigned load);

private:
    void WriteMap(const char* title, const std::array<std::int16_t, CMainUnit::kMapWords>& map, const CMainUnit& geometry);
    // Room for size more bytes at the end of the buffer, flushing it first when it is full.
    char* Room(std::size_t size);
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Put(const char* data, std::size_t size);
    void Field(std::string_view text);  // quoted, with inner quotation marks doubled
    void EmptyLine() { Put("\"\"\r\n"); }
    void Line(std::string_view a);
    void Line(std::string_view a, std::string_view b);
    void TitledLine(const char* const* texts, std::size_t count); // each field followed by a comma
    void Sample(std::size_t index, const CDataPoint& point);
    // The rows of a capture long enough to be formatted on worker threads; false when the sink
    // failed.
    bool SamplesInParallel(const std::vector<CDataPoint>& samples);
    bool Flush();

    // The texts of one spare column by raw count, made as the export meets them.
    class CSpareTexts {
    public:
        explicit CSpareTexts(int spare);
        char* Put(char* p, std::uint16_t raw, const CDataPoint& point);
        void Clear() { m_aTexts.clear(); }

    private:
        static constexpr std::size_t kCachedCounts = 1024; // the head unit's 10-bit range
        struct SText {
            char chars[16];
            std::uint8_t length = 0;
        };
        double Value(const CDataPoint& point) const;

        int m_nSpare;
        std::vector<SText> m_aTexts;
    };

    // Formats sample rows, with its own texts of the spare columns: one for each thread.
    class CSampleRows {
    public:
        // The row of the sample at index at p, which has room for a whole row; returns the end.
        char* Put(char* p, std::size_t index, const CDataPoint& point);
        void Clear();

    private:
        CSpareTexts m_spareTexts[3] = {CSpareTexts(0), CSpareTexts(1), CSpareTexts(2)};
    };

    Sink m_sink;
    CSampleRows m_rows;
    unsigned m_nWorkers;
    std::vector<char> m_aBuffer;
    std::size_t m_nUsed = 0;
    bool m_bFailed = false;
};

// Exports a capture to a file: the file is written beside the target and replaces it only when
// every byte was written, flushed and closed, so a failed export leaves any earlier file as it
// was. False with the reason in error when anything failed.
bool ExportCsvFile(const std::string& path, const CNotesArray& notes, const CMainUnit& mainUnit,
                   const std::vector<CDataPoint>& samples, std::string& error);
