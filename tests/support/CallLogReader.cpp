/*
 * Turns a text call log into LoggedCall records. Each line holds a name, then key=value words
 * whose values may be double-quoted with backslash escapes, then an optional "-> result" tail.
 * ReadCallLog hands each non-empty line to ParseLoggedCall, which uses NextWord for the name and
 * for every value. The remaining functions filter, list or reprint the parsed calls.
 */
#include "CallLogReader.h"

#include <cstdlib>
#include <fstream>

namespace {

// Text that starts with 0x and has at least one more character is read as hex; anything else is
// read as decimal up to the first non-digit. For example "0x1F" gives 31, "12ab" gives 12, and
// "0x" alone or "abc" gives 0.
std::int64_t ToNumber(const std::string& text)
{
    if (text.empty())
        return 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    return hex ? static_cast<std::int64_t>(std::strtoull(text.c_str() + 2, nullptr, 16))
               : std::strtoll(text.c_str(), nullptr, 10);
}

// Reads one blank-separated word from line at i; a "..." part is unquoted and unescaped.
std::string NextWord(const std::string& line, std::size_t& i)
{
    std::string word;
    // Outside quotes a blank ends the word; inside them blanks are kept, so name="a b" yields a b.
    while (i < line.size() && line[i] != ' ') {
        if (line[i] != '"') {
            word += line[i++];
            continue;
        }
        ++i;
        while (i < line.size() && line[i] != '"') {
            // A backslash takes the next character literally, so \" gives a quote. The exception
            // is \x followed by two hex digits, which gives that byte; the i + 3 check requires a
            // character after both digits.
            if (line[i] == '\\' && i + 1 < line.size()) {
                if (line[i + 1] == 'x' && i + 3 < line.size()) {
                    word += static_cast<char>(std::strtol(line.substr(i + 2, 2).c_str(), nullptr, 16));
                    i += 4;
                } else {
                    word += line[i + 1];
                    i += 2;
                }
            } else {
                word += line[i++];
            }
        }
        ++i;  // closing quote
    }
    return word;
}

}  // namespace

std::string LoggedCall::Arg(const std::string& key) const
{
    const auto it = args.find(key);
    return it == args.end() ? std::string() : it->second;
}

std::int64_t LoggedCall::Num(const std::string& key) const { return ToNumber(Arg(key)); }

std::int64_t LoggedCall::ResultNum() const { return ToNumber(result); }

// For example, Open id=3 name="a b" -> 0x10 gives name Open, args id=3 and name=a b, and result
// 0x10, whose ResultNum is 16.
LoggedCall ParseLoggedCall(const std::string& line)
{
    LoggedCall call;
    call.line = line;
    std::size_t i = 0;
    call.name = NextWord(line, i);
    while (i < line.size()) {
        // Steps over the blank that NextWord stopped on.
        ++i;  // the blank
        // "-> " starts the result, which is the rest of the line taken as is, blanks included.
        if (line.compare(i, 3, "-> ") == 0) {
            call.result = line.substr(i + 3);
            break;
        }
        const std::size_t start = i;
        const std::size_t eq = line.find('=', start);
        // A word with no '=' anywhere after it ends the parse, and the args read before it stay in
        // place.
        if (eq == std::string::npos)
            break;
        const std::string key = line.substr(start, eq - start);
        i = eq + 1;
        // A repeated key keeps its last value.
        call.args[key] = NextWord(line, i);
    }
    return call;
}

std::vector<LoggedCall> ReadCallLog(const std::string& path)
{
    std::vector<LoggedCall> calls;
    // A file that cannot be opened makes getline fail at once, so the result is empty.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty())
            calls.push_back(ParseLoggedCall(line));
    }
    return calls;
}

std::vector<LoggedCall> CallsNamed(const std::vector<LoggedCall>& calls, const std::string& name)
{
    std::vector<LoggedCall> out;
    for (const auto& c : calls) {
        if (c.name == name)
            out.push_back(c);
    }
    return out;
}

std::vector<std::string> CallNames(const std::vector<LoggedCall>& calls)
{
    std::vector<std::string> names;
    for (const auto& c : calls)
        names.push_back(c.name);
    return names;
}

std::string CallLines(const std::vector<LoggedCall>& calls)
{
    std::string text;
    for (const auto& c : calls)
        text += c.line + "\n";
    return text;
}

std::vector<LoggedCall> CallsWithoutPolling(const std::vector<LoggedCall>& calls, std::size_t from)
{
    std::vector<LoggedCall> kept;
    // A from past the end gives an empty list.
    for (std::size_t i = from; i < calls.size(); ++i) {
        const std::string& name = calls[i].name;
        if (name != "GetNumFrameRendered" && name != "GetNumFrameCaptured" && name != "GetNewStreamEvent" &&
            name != "QueryNewStreams" && name != "QueryNewStreamsCount")
            kept.push_back(calls[i]);
    }
    return kept;
}
