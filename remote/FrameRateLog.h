#pragma once
// The frame-rate log: the rules of its batches, kept apart from the timer that
// writes them so that a test can give them any clock.
#include <wx/datetime.h>

#include <cstdint>
#include <string>
#include <vector>

// The local time the rate timer reads; tests set their own clock.
extern wxDateTime (*g_rateLogClock)();

// now with its milliseconds dropped: the log's clock counts whole seconds.
wxDateTime WholeSecond(const wxDateTime& now);
// A batch is due when the time since the last one, either way (the clock may
// go back), is more than the interval, either way.
bool LogBatchDue(const wxDateTime& now, const wxDateTime& last, std::int64_t intervalMs);

// One stream window as the log sees it, in list order.
struct LoggedWindow {
    bool ready;
    int rendered;
    int captured;
};
// The lines of one batch, each ending in CR LF: one per window whose input is
// ready, numbered by the window's place in the list (windows without a line
// still count).
std::string FormatLogBatch(const std::string& when, const std::vector<LoggedWindow>& windows);
// The C library's date and time of the current locale ("%c") for a local time.
std::string FormatLogTime(const wxDateTime& when);
