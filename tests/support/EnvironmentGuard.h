#pragma once
// Environment variables changed for a test and put back as they were, last
// change first, by Restore() or when the guard goes.
#include <string>
#include <vector>

class EnvironmentGuard {
public:
    EnvironmentGuard() = default;
    ~EnvironmentGuard() { Restore(); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // Sets the variable; an empty value removes it.
    void Set(const char* name, const std::string& value);
    void Unset(const char* name) { Set(name, std::string()); }
    void Restore();

private:
    struct Saved {
        std::string name;
        bool was;
        std::string value;
    };
    std::vector<Saved> m_saved;
};
