#pragma once
// Helpers of the platform tests: environment variables set for one test,
// temporary folders, small files, and recorder scripts for started programs.
#include <optional>
#include <string>
#include <vector>

namespace platformtest {

// Sets (value non-null) or clears an environment variable, and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A temporary folder, removed with its contents when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Writes text to path (folders made as needed); returns path.
std::string WriteFile(const std::string& path, const std::string& text);
// The file's text; std::nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Writes an executable script at path that appends its arguments, one a line,
// followed by a line "--", to the file record, and exits with 0.
void WriteRecorder(const std::string& path, const std::string& record);
// The runs a recorder wrote to record: each run's arguments. Waits until
// count runs are there, at most timeoutMs; returns what is there then.
std::vector<std::vector<std::string>> WaitForRuns(const std::string& record, std::size_t count, int timeoutMs = 10000);

}  // namespace platformtest
