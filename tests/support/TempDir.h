#pragma once
// A temporary folder (mkdtemp under $TMPDIR or /tmp), removed with its
// contents when the object goes.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const;
    // Writes text into the file name and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string m_path;
};
