#pragma once
// The INI text of the settings files (see SettingsFiles.h).
//
// A key is a section "[SOFTWARE\Kestrova\Panoply-Manager]", a value a line
// "Name=Value". Key paths and names match without regard to ASCII case, as
// Windows registry names do. Lines that are neither a section nor a value
// (blank lines, comments starting with ';' or '#', anything else) are kept as
// they are when the text is written back, and so are all other sections and
// values. Every line keeps its own line end, byte for byte (a hand-edited file
// may mix LF, CR LF and CR CR LF); new lines take the first line's. A value set
// anew goes to the end of the key's last section, so that it is the one a
// reader takes when the key has several sections or lines.
#include <string>
#include <vector>

// A key path in the form the files use: components separated by one '\',
// each trimmed of blanks, empty components dropped ("\\A\\\\B\\" gives "A\\B").
std::string NormaliseKeyPath(const std::string& path);

// A value name that a line "Name=Value" holds and reads back unchanged: not
// empty, without '=' or a control character, without blanks at either end,
// not starting with ';', '#' or '['.
bool IsStorableValueName(const std::string& name);

class RegistryDocument {
public:
    static RegistryDocument Parse(const std::string& text);
    std::string Text() const;

    // The text of the value's last line in the key; false when there is none.
    bool FindValue(const std::string& key, const std::string& name, std::string& value) const;
    // Sets the value: its last line in the key is replaced (keeping the name's
    // spelling there), else a line is added to the key's last section, else a
    // section with the line is added at the end.
    void SetValue(const std::string& key, const std::string& name, const std::string& value);

private:
    enum class Kind { Other, Section, Value };
    struct Line {
        std::string text;  // as written, without the line end
        Kind kind = Kind::Other;
        std::string section;  // normalised key of the section this line is in ("" before the first)
        std::string name;     // a value line's name and value, trimmed
        std::string value;
        std::string end;  // the line end as read: "\n", "\r\n", or "" for a last line without one
    };
    // A new line in the key's section, ending as the file's first line does.
    Line NewLine(std::string text, Kind kind, const std::string& section, const std::string& name = "",
                 const std::string& value = "") const;
    void AppendSection(const std::string& key);

    std::vector<Line> m_lines;
    bool m_crlf = false;  // the first line ends in CR LF
};

// Reads the file into document. A missing file reads as empty and sets
// exists to false. false when the file exists but cannot be read.
bool LoadRegistryFile(const std::string& path, RegistryDocument& document, bool& exists);

// A change of the file: the constructor takes an exclusive lock of the file's
// folder (made when missing) and reads the file; Save writes the document
// through a ReplacingFile (a temporary file beside it, renamed over it when
// whole), keeping the old file's permissions (a new file: owner read and
// write). A symbolic link at path is
// followed: its target is replaced. When the file cannot be read, Ok() is
// false and Save refuses, so an unreadable file is never overwritten.
class RegistryFileUpdate {
public:
    explicit RegistryFileUpdate(const std::string& path);
    ~RegistryFileUpdate();  // unlocks
    RegistryFileUpdate(const RegistryFileUpdate&) = delete;
    RegistryFileUpdate& operator=(const RegistryFileUpdate&) = delete;

    bool Ok() const { return m_ok; }
    RegistryDocument& Document() { return m_document; }
    // true when the file was written.
    bool Save();

private:
    std::string m_path;  // the file written (a link's target)
    int m_folder = -1;   // the locked folder
    bool m_ok = false;
    RegistryDocument m_document;
};

// Removes the temporary files that a writer of the registry file at path left
// beside it when it was killed before its rename (those of ReplacingFile and
// the ".<name>.XXXXXX" ones of earlier versions), under the lock of the
// file's folder. A missing folder is left alone (not made). Returns how many
// were removed.
int RemoveLeftRegistryTemporaries(const std::string& path);
