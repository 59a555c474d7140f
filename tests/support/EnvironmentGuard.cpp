/*
 * Lets a test change environment variables and later put each one back. Set records whether the
 * variable existed and its old value before changing it, and Restore replays those records.
 */
#include "EnvironmentGuard.h"

#include <cstdlib>

void EnvironmentGuard::Set(const char* name, const std::string& value)
{
    const char* old = std::getenv(name);
    m_saved.push_back(Saved{name, old != nullptr, old ? old : ""});
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

void EnvironmentGuard::Restore()
{
    // Records are applied newest first, so a variable set twice ends at its value from before the
    // first Set.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->was)
            setenv(it->name.c_str(), it->value.c_str(), 1);
        else
            unsetenv(it->name.c_str());
    }
    // Cleared so that the destructor's Restore after an explicit one changes nothing.
    m_saved.clear();
}
