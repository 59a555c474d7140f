/*
 * Parses one control line into words and runs the matching control action. Run picks the command
 * by its first word, checks the word count, parses each argument with the ConfigValues parsers,
 * then calls into control. Any parse or action failure makes the line fail. report and signal
 * share the key=value parsing of ParseChanges, collected in a SignalChange whose -1 fields keep
 * the input's values.
 */
#include "ControlCommands.h"

#include <cstdio>
#include <vector>

#include "ConfigValues.h"
#include "ControlActions.h"

namespace {

using Words = std::vector<std::string>;

// The -1 defaults are the keep values SetSignal expects. Every uint32 is a valid status, so
// hasStatus records whether one was given.
struct SignalChange {
    std::int32_t width = -1;
    std::int32_t height = -1;
    std::int32_t rate = -1;
    std::int32_t interlaced = -1;
    bool hasStatus = false;
    std::uint32_t status = 0;
};

// Negative input is refused because -1 would quietly mean keep the field.
bool NonNegative(const std::string& text, std::int32_t& value)
{
    std::int32_t v = 0;
    if (!ParseInt32(text, v) || v < 0)
        return false;
    value = v;
    return true;
}

// key=value words from words[first] on; status= only when allowed.
bool ParseChanges(const Words& words, std::size_t first, bool statusAllowed, SignalChange& change)
{
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        // A word without '=', or a key not listed (status too when not allowed), leaves ok false
        // and fails the command. A repeated key keeps its last value.
        if (eq == std::string::npos)
            return false;
        const std::string key = words[i].substr(0, eq);
        const std::string value = words[i].substr(eq + 1);
        bool ok = false;
        if (key == "width")
            ok = NonNegative(value, change.width);
        else if (key == "height")
            ok = NonNegative(value, change.height);
        else if (key == "rate")
            ok = NonNegative(value, change.rate);
        else if (key == "interlaced") {
            bool on = false;
            ok = ParseBool(value, on);
            change.interlaced = on ? 1 : 0;
        } else if (key == "status" && statusAllowed) {
            ok = ParseStatus(value, change.status);
            change.hasStatus = true;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Run(Session& s, const Words& w)
{
    const std::string& cmd = w[0];
    std::int32_t a = 0, b = 0;
    std::uint32_t u = 0, v = 0;
    std::int64_t wide = 0;
    bool on = false;

    if (cmd == "report" || cmd == "signal") {
        SignalChange c;
        // The signal changes are applied first, then the status, then the report, so the queued
        // record already carries them. signal stops before reporting.
        if (w.size() < 2 || !ParseInt32(w[1], a) || !ParseChanges(w, 2, cmd == "report", c))
            return false;
        if (!control::SetSignal(s, a, c.width, c.height, c.rate, c.interlaced))
            return false;
        if (c.hasStatus && !control::SetStatus(s, a, c.status))
            return false;
        return cmd == "signal" || control::ReportStream(s, a);
    }
    if (cmd == "report-stray")
        return w.size() == 2 && ParseInt32(w[1], a) && control::ReportStrayStream(s, a);
    if (cmd == "status")
        return w.size() == 3 && ParseInt32(w[1], a) && ParseStatus(w[2], u) && control::SetStatus(s, a, u);
    if (cmd == "counters")
        return w.size() == 4 && ParseInt32(w[1], a) && ParseUInt32(w[2], u) && ParseUInt32(w[3], v) &&
               control::SetFrameCounters(s, a, u, v);
    if (cmd == "camera-event")
        return w.size() == 3 && ParseInt32(w[1], a) && ParseInt32(w[2], b) && control::FireCameraEvent(s, a, b);
    // The value is read as int64 so that both -1 and 4294967295 reach ForceResult's range check.
    if (cmd == "force")
        return w.size() == 3 && ParseInt64(w[2], wide) && control::ForceResult(s, w[1].c_str(), wide);
    if (cmd == "unforce")
        return w.size() == 2 && control::ClearForcedResult(s, w[1].c_str());
    if (cmd == "delay")
        return w.size() == 3 && ParseInt32(w[2], a) && control::SetCallDelay(s, w[1].c_str(), a);
    if (cmd == "camera-delay")
        return w.size() == 2 && ParseInt32(w[1], a) && control::SetCameraDelay(s, a);
    if (cmd == "camera-silent")
        return w.size() == 2 && ParseBool(w[1], on) && control::SetCameraSilent(s, on);
    if (cmd == "camera-sync-reports")
        return w.size() == 2 && ParseBool(w[1], on) && control::SetSyncCameraReports(s, on);
    if (cmd == "preview-grant")
        return w.size() == 3 && ParseInt32(w[1], a) && ParseInt32(w[2], b) && control::SetPreviewGrant(s, a, b);
    if (cmd == "preview-refuse")
        return w.size() == 2 && ParseBool(w[1], on) && control::SetPreviewRefuse(s, on);
    // Only the exact lowercase words are accepted here, unlike the on/off arguments, which go
    // through ParseBool.
    if (cmd == "fill-answer")
        return w.size() == 2 && (w[1] == "one" || w[1] == "count") && control::SetFillAnswerOne(s, w[1] == "one");
    if (cmd == "advance-time")
        return w.size() == 2 && ParseInt32(w[1], a) && control::AdvanceTime(s, a);
    if (cmd == "rendering")
        return w.size() == 2 && ParseBool(w[1], on) && control::SetRendering(s, on);
    if (cmd == "reset")
        return w.size() == 1 && control::Reset(s);
    return false;
}

}  // namespace

bool RunControlCommand(Session& session, const std::string& line)
{
    const Words words = SplitWords(line);
    // SplitWords never yields an empty word, so words[0][0] exists. A first word starting with '#'
    // makes the whole line a comment.
    if (words.empty() || words[0][0] == '#')
        return true;
    if (Run(session, words))
        return true;
    std::fprintf(stderr, "wallsim: control command failed: %s\n", line.c_str());
    return false;
}
