#pragma once
// Reads the simulated wall's call log (WALLSIM_LOG) into parsed lines:
//   Name key=value key="quoted \"text\"" ... -> result
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct LoggedCall {
    std::string name;
    std::map<std::string, std::string> args;  // quoted texts without quotes and escapes
    std::string result;                       // "" when the line has none
    std::string line;                         // the line as written

    bool Has(const std::string& key) const { return args.count(key) != 0; }
    // The value, "" when missing.
    std::string Arg(const std::string& key) const;
    // The value as a number (decimal or 0x hex); 0 when missing.
    std::int64_t Num(const std::string& key) const;
    std::int64_t ResultNum() const;
};

LoggedCall ParseLoggedCall(const std::string& line);
// Every line of the file, in order; none when it cannot be read.
std::vector<LoggedCall> ReadCallLog(const std::string& path);
// The calls of one entry point, in order.
std::vector<LoggedCall> CallsNamed(const std::vector<LoggedCall>& calls, const std::string& name);
// The calls from index `from` on, without the binding's worker threads'
// polling (frame counters, new-stream queries).
std::vector<LoggedCall> CallsWithoutPolling(const std::vector<LoggedCall>& calls, std::size_t from = 0);
// The names of the calls, in order.
std::vector<std::string> CallNames(const std::vector<LoggedCall>& calls);
// The calls as the log wrote them, one a line, for a failure message.
std::string CallLines(const std::vector<LoggedCall>& calls);
