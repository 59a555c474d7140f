// Helpers of the platform tests (see PlatformTestSupport.h).
#include "PlatformTestSupport.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace platformtest {

// The current value is saved before the change. An unset variable leaves m_old empty, and the
// destructor then unsets rather than sets.
ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name)
{
    if (const char* old = std::getenv(name))
        m_old = old;
    // A null value unsets the variable while the object lives.
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    // TMPDIR is used only when it is an absolute path, otherwise /tmp. mkdtemp replaces the six X
    // in place, so pattern then names the new folder.
    std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/panoply-platform-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // Owner rights on the top folder are added back so remove_all can delete its entries. Errors
    // go to ec, so the destructor never throws.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string WriteFile(const std::string& path, const std::string& text)
{
    std::error_code ec;
    // Errors are ignored here; a missing parent makes the open fail, and the flush check reports
    // it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteRecorder(const std::string& path, const std::string& record)
{
    // Only shell built-ins, so that it runs whatever PATH a test sets. The
    // closing "--" tells the reader that a run is complete. A run is written
    // with one append, so that runs started together never interleave.
    WriteFile(path,
              "#!/bin/sh\n"
              "out=''\n"
              "for a in \"$@\"; do out=\"$out$a\n\"; done\n"
              "printf '%s--\\n' \"$out\" >> '" +
                  record + "'\n");
    chmod(path.c_str(), 0755);
}

std::vector<std::vector<std::string>> WaitForRuns(const std::string& record, std::size_t count, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<std::vector<std::string>> runs;
        // The record is read and parsed anew on each pass, and a missing file counts as no runs.
        // Trailing lines not yet closed by "--" are dropped as an incomplete run.
        if (const std::optional<std::string> text = ReadFile(record)) {
            std::istringstream lines(*text);
            std::vector<std::string> run;
            for (std::string line; std::getline(lines, line);) {
                if (line == "--") {
                    runs.push_back(run);
                    run.clear();
                } else {
                    run.push_back(line);
                }
            }
        }
        // Returns as soon as count runs are there, or at the deadline with what was found, which
        // may be fewer.
        if (runs.size() >= count || std::chrono::steady_clock::now() >= deadline)
            return runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace platformtest
