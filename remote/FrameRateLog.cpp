/*
 * Computes the frame-rate log's timing and text: it rounds the clock down to whole seconds,
 * decides whether a batch is due, and formats a batch's lines and its time stamp.
 */
#include "FrameRateLog.h"

#include <cstdio>
#include <ctime>

namespace {

wxDateTime SystemClock() { return wxDateTime::Now(); }

}  // namespace

// SystemClock is the default clock; tests assign their own.
wxDateTime (*g_rateLogClock)() = SystemClock;

wxDateTime WholeSecond(const wxDateTime& now)
{
    wxDateTime whole = now;
    whole.SetMillisecond(0);
    return whole;
}

bool LogBatchDue(const wxDateTime& now, const wxDateTime& last, std::int64_t intervalMs)
{
    // For example, with last at 10:00:00 and a 5000 ms interval, 10:00:05 is not due (5000 is not
    // more than 5000) but 10:00:06 is; a clock moved back 10 s gives 10000 and is due.
    const std::int64_t elapsed = (now - last).GetMilliseconds().GetValue();
    const std::int64_t sinceLast = elapsed < 0 ? -elapsed : elapsed;
    const std::int64_t interval = intervalMs < 0 ? -intervalMs : intervalMs;
    return sinceLast > interval;
}

std::string FormatLogBatch(const std::string& when, const std::vector<LoggedWindow>& windows)
{
    std::string batch;
    char line[256];
    for (std::size_t k = 0; k < windows.size(); ++k) {
        const LoggedWindow& w = windows[k];
        if (!w.ready)
            continue;
        // k keeps counting the skipped windows too; snprintf cuts a line longer than 255
        // characters.
        std::snprintf(line, sizeof line, "%s Stream %d : R=%d, C=%d\r\n", when.c_str(), static_cast<int>(k), w.rendered,
                      w.captured);
        batch += line;
    }
    return batch;
}

std::string FormatLogTime(const wxDateTime& when)
{
    const std::time_t seconds = when.GetTicks();
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[128];
    // strftime returns 0 when the text does not fit, which gives an empty string.
    const std::size_t length = std::strftime(text, sizeof text, "%c", &local);
    return std::string(text, length);
}
