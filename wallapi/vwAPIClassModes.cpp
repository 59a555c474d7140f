// The library's custom input-mode list, the built-in table of standard
// timings, and the IP modes of decoder boards.
#include <vector>

#include "LibraryTables.h"
#include "VwApiLoader.h"
#include "VwCodeTables.h"
#include "vwAPIClass.h"

namespace {

// Standard timings, eleven words in the order of InputModeRecord except that the
// fourth holds the horizontal frequency and the fifth the pixel clock; sent as
// stored. The last row ends the table and matches nothing.
const std::int32_t kVesaTimingTable[26][11] = {
    {640, 480, 60, 31000, 25175000, 16, 96, 48, 10, 2, 33},
    {640, 480, 72, 38000, 31500000, 24, 40, 128, 9, 3, 28},
    {640, 480, 75, 38000, 31500000, 16, 64, 120, 1, 3, 16},
    {640, 480, 85, 43000, 36000000, 56, 56, 80, 1, 3, 25},
    {800, 600, 56, 35000, 36000000, 24, 72, 128, 1, 2, 22},
    {800, 600, 60, 38000, 40000000, 40, 128, 88, 1, 4, 23},
    {800, 600, 72, 48000, 50000000, 56, 120, 64, 37, 6, 23},
    {800, 600, 75, 47000, 49500000, 16, 80, 160, 1, 3, 21},
    {800, 600, 85, 54000, 56250000, 32, 64, 152, 1, 3, 27},
    {1024, 768, 43, 36000, 44900000, 8, 176, 56, 0, 4, 20},
    {1024, 768, 60, 48000, 65000000, 24, 136, 160, 3, 6, 29},
    {1024, 768, 70, 56000, 75000000, 24, 136, 144, 3, 6, 29},
    {1024, 768, 75, 60000, 78750000, 16, 96, 176, 1, 3, 28},
    {1024, 768, 85, 69000, 94500000, 48, 96, 208, 1, 3, 36},
    {1280, 1024, 60, 64000, 108000000, 48, 112, 248, 1, 3, 38},
    {1280, 1024, 75, 80000, 135000000, 16, 144, 248, 1, 3, 38},
    {1280, 1024, 85, 91000, 157500000, 64, 160, 224, 1, 3, 44},
    {1400, 1050, 60, 65000, 121750000, 88, 144, 232, 3, 4, 32},
    {1400, 1050, 75, 82000, 156000000, 104, 144, 248, 3, 4, 42},
    {1400, 1050, 85, 94000, 179500000, 104, 152, 256, 3, 4, 48},
    {1600, 1200, 60, 75000, 162000000, 64, 192, 304, 1, 3, 46},
    {1600, 1200, 65, 81000, 175500000, 64, 192, 304, 1, 3, 46},
    {1600, 1200, 70, 88000, 189000000, 64, 192, 304, 1, 3, 46},
    {1600, 1200, 75, 94000, 202500000, 64, 192, 304, 1, 3, 46},
    {1600, 1200, 85, 100006, 229500000, 64, 192, 304, 1, 3, 46},
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// Keeps a local copy of the library's custom input-mode list and edits that list in the library.
// It also applies standard timings from a fixed table and sets or reads the IP input mode of
// decoder boards. LoadInputModeList copies the list into m_modeTable and publishes it through
// m_modes and m_modeCount, which GetInputMode reads by position. AddInputMode reads the current
// list, appends one mode and writes the whole list back, while ReplaceInputModeList sends a list
// of one. The count of 25 stops SetInputTiming's search before the terminator row.
constexpr int kVesaTimingRows = 25;  // without the terminator

// Builds the record positionally, word i to the i-th field, with no reordering.
InputModeRecord ModeRecord(const std::int32_t (&words)[11])
{
    return InputModeRecord{words[0], words[1], words[2], words[3], words[4], words[5],
                           words[6], words[7], words[8], words[9], words[10]};
}

}  // namespace

bool vwAPIClass::LoadInputModeList()
{
    // Released and published before the module check, so each early return below leaves the table
    // as released here rather than the previous list.
    ReleaseTable(m_modeTable);
    PublishTable(m_modeTable, m_modes, m_modeCount);
    if (!g_vwModule)
        return false;
    // A null buffer of length 0 asks only for the count; 0 means no custom list, and a failed
    // SizeTable also ends the load with false.
    std::uint32_t count = g_vwFunctions.GetInputModeList(nullptr, 0);
    if (count == 0 || !SizeTable(m_modeTable, count))
        return false;
    // The count is the one asked for; the fill answers only success or failure.
    if (g_vwFunctions.GetInputModeList(m_modeTable.data(), count) == 0) {
        // A failed fill releases the sized table again and does not republish it.
        ReleaseTable(m_modeTable);
        return false;
    }
    PublishTable(m_modeTable, m_modes, m_modeCount);
    return true;
}

bool vwAPIClass::GetInputMode(InputModeRecord* mode, std::uint32_t i) const
{
    // i is checked against the published count, so only what the last successful LoadInputModeList
    // published can be read.
    if (!mode || i >= m_modeCount)
        return false;
    *mode = m_modes[i];
    return true;
}

bool vwAPIClass::AddInputMode(std::int32_t width, std::int32_t height, std::int32_t refresh, std::int32_t pixelClock,
                              std::int32_t hFrequency, std::int32_t hFrontPorch, std::int32_t hSync,
                              std::int32_t hBackPorch, std::int32_t vFrontPorch, std::int32_t vSync,
                              std::int32_t vBackPorch)
{
    // True is returned without the module and on every path below; the answer of SetInputModeList
    // is never checked.
    if (!g_vwModule)
        return true;
    std::uint32_t count = g_vwFunctions.GetInputModeList(nullptr, 0);
    // An empty custom list is started by replacing it.
    if (count == 0)
        return true;
    // One slot more than the count read, so the new mode goes at index count; e.g. three modes
    // give a vector of four, and four are sent.
    std::vector<InputModeRecord> modes(count + 1);
    // A list that could not be read is not sent back: it would replace the library's own.
    if (g_vwFunctions.GetInputModeList(modes.data(), count) == 0)
        return true;
    modes[count] = InputModeRecord{width, height,     refresh,     pixelClock, hFrequency, hFrontPorch,
                                   hSync, hBackPorch, vFrontPorch, vSync,      vBackPorch};
    g_vwFunctions.SetInputModeList(modes.data(), count + 1);
    return true;
}

bool vwAPIClass::ReplaceInputModeList(std::int32_t width, std::int32_t height, std::int32_t refresh,
                                      std::int32_t pixelClock, std::int32_t hFrequency, std::int32_t hFrontPorch,
                                      std::int32_t hSync, std::int32_t hBackPorch, std::int32_t vFrontPorch,
                                      std::int32_t vSync, std::int32_t vBackPorch)
{
    if (!g_vwModule)
        return true;
    // The list sent holds only this mode, so any earlier custom modes are dropped.
    InputModeRecord mode = {width, height,     refresh,     pixelClock, hFrequency, hFrontPorch,
                            hSync, hBackPorch, vFrontPorch, vSync,      vBackPorch};
    g_vwFunctions.SetInputModeList(&mode, 1);
    return true;
}

// A null list of length 0 clears the custom list; true only when the module is loaded and the
// library answers 1.
bool vwAPIClass::ResetInputModeList() { return g_vwModule && g_vwFunctions.SetInputModeList(nullptr, 0) == 1; }

bool vwAPIClass::SetInputTiming(int index, std::int32_t width, std::int32_t height, std::int32_t refresh)
{
    if (!ValidIndex(index))
        return false;
    // Linear search of the 25 real rows; the first row whose width, height and refresh all match
    // is used, e.g. 800, 600, 72 picks the seventh row. An unmatched triple returns false and
    // sends nothing.
    for (int row = 0; row < kVesaTimingRows; ++row) {
        const std::int32_t(&words)[11] = kVesaTimingTable[row];
        if (words[0] == width && words[1] == height && words[2] == refresh) {
            // Board and input come from the stored record; the library's answer is not checked, so
            // any match returns true.
            StreamRecord record = GetStreamRecord(index);
            InputModeRecord mode = ModeRecord(words);
            g_vwFunctions.SetInputMode(record.board, record.input, &mode);
            return true;
        }
    }
    return false;
}

int vwAPIClass::SetIPInputMode(std::int32_t board, int mode)
{
    if (!g_vwModule)
        return 0;
    // The mode is translated by IpInputModeCode and the library's answer is returned as is;
    // without the module the answer is 0.
    return g_vwFunctions.SetIPInputMode(board, IpInputModeCode(mode));
}

IpInputMode vwAPIClass::GetIPInputMode(std::int32_t board)
{
    std::int32_t code = 0;
    // Without the module, or when the read fails, IP_MODE_D1 is returned rather than an error.
    if (!g_vwModule || g_vwFunctions.GetIPInputMode(board, &code) == 0)
        return IP_MODE_D1;
    return IpInputModeFromCode(code);
}
