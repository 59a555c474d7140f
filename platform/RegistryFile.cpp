// The registry's INI files (see RegistryFile.h).
#include "RegistryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FileDescriptor.h"
#include "ReplacingFile.h"

namespace {

std::string Trim(const std::string& s)
{
    // Only spaces and tabs are blanks; an all-blank text trims to empty.
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Case folding touches only A to Z; bytes from 0x80 up must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

}  // namespace

std::string NormaliseKeyPath(const std::string& path)
{
    std::string out;
    std::size_t start = 0;
    // start runs up to and including path.size(), so the text after the last '\' is taken even
    // when empty; an empty path makes one empty component and gives an empty result.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = Trim(path.substr(start, end - start));
        if (!component.empty()) {
            if (!out.empty())
                out += '\\';
            out += component;
        }
        start = end + 1;
    }
    return out;
}

bool IsStorableValueName(const std::string& name)
{
    // Each rule mirrors Parse, which splits lines at '\n', splits a value at the first '=', trims
    // the name and takes lines starting with ';' or '#' as comments and bracketed ones as
    // sections; a name breaking any rule would read back otherwise or not at all.
    if (name.empty() || name.find('=') != std::string::npos)
        return false;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    const char first = name.front();
    const char last = name.back();
    if (first == ' ' || first == '\t' || last == ' ' || last == '\t')
        return false;
    return first != ';' && first != '#' && first != '[';
}

RegistryDocument RegistryDocument::Parse(const std::string& text)
{
    RegistryDocument doc;
    // Carries the last header's normalised path forward, so each line records its key; lines
    // before the first header get an empty one.
    std::string section;
    std::size_t start = 0;
    // The loop stops when start reaches the end, so a text ending in '\n' makes no empty last line
    // and an empty text makes no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        Line line;
        line.text = text.substr(start, end - start);
        if (end < text.size())
            line.end = "\n";
        // One CR before the LF belongs to the line end; any other stays in the text.
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end.insert(0, "\r");
            // Only the first line decides m_crlf, which every new line copies.
            if (start == 0)
                doc.m_crlf = true;
        }
        std::string view = line.text;
        if (start == 0 && view.compare(0, 3, "\xEF\xBB\xBF") == 0)
            view.erase(0, 3);  // a byte-order mark written by a Windows editor
        view = Trim(view);
        // A bracketed line is a section even when empty inside: "[]" names the empty key.
        if (view.size() >= 2 && view.front() == '[' && view.back() == ']') {
            line.kind = Kind::Section;
            section = NormaliseKeyPath(view.substr(1, view.size() - 2));
        } else if (!view.empty() && view[0] != ';' && view[0] != '#') {
            const std::size_t equals = view.find('=');
            // A line with no '=', or whose first non-blank character is '=', stays Other and is
            // written back unchanged.
            if (equals != std::string::npos && equals > 0) {
                line.kind = Kind::Value;
                line.name = Trim(view.substr(0, equals));
                line.value = Trim(view.substr(equals + 1));
            }
        }
        line.section = section;
        doc.m_lines.push_back(std::move(line));
        start = end + 1;
    }
    return doc;
}

std::string RegistryDocument::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        text += line.text;
        text += line.end;
        // A last line without a line end that is last no more gets one.
        const bool last = i + 1 == m_lines.size();
        // For a file "[A]\nx=1" without a final line end, after SetValue adds y=2 the x=1 line has
        // end "" but is not last, so "\n" (or "\r\n" when m_crlf) follows it; the new line brings
        // its own end.
        if (!last && (line.end.empty() || line.end.back() != '\n'))
            text += line.end.empty() && m_crlf ? "\r\n" : "\n";
    }
    return text;
}

RegistryDocument::Line RegistryDocument::NewLine(std::string text, Kind kind, const std::string& section,
                                                 const std::string& name, const std::string& value) const
{
    return Line{std::move(text), kind, section, name, value, m_crlf ? "\r\n" : "\n"};
}

bool RegistryDocument::FindValue(const std::string& key, const std::string& name, std::string& value) const
{
    // Scanning from the end makes the last matching line win; key must be normalised, as sections
    // are stored so.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->kind == Kind::Value && SameName(it->section, key) && SameName(it->name, name)) {
            value = it->value;
            return true;
        }
    }
    return false;
}

void RegistryDocument::AppendSection(const std::string& key)
{
    // The blank separator belongs to the section before it; an empty document or a blank last line
    // gets none.
    if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
        m_lines.push_back(NewLine("", Kind::Other, m_lines.back().section));
    m_lines.push_back(NewLine("[" + key + "]", Kind::Section, key));
}

void RegistryDocument::SetValue(const std::string& key, const std::string& name, const std::string& value)
{
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->kind == Kind::Value && SameName(it->section, key) && SameName(it->name, name)) {
            // The whole line is rewritten as name=value, so its former spacing and any other text
            // on it are lost.
            it->text = it->name + "=" + value;
            it->value = value;
            return;
        }
    }
    Line line = NewLine(name + "=" + value, Kind::Value, key, name, value);
    // After the last non-blank line of the key's last section.
    for (std::size_t i = m_lines.size(); i-- > 0;) {
        if (m_lines[i].kind != Kind::Section || !SameName(m_lines[i].section, key))
            continue;
        std::size_t at = i + 1;
        for (std::size_t j = i + 1; j < m_lines.size() && m_lines[j].kind != Kind::Section; ++j) {
            if (!Trim(m_lines[j].text).empty())
                at = j + 1;
        }
        // The header's own section text is used, so the line's key is spelled as in the file.
        line.section = m_lines[i].section;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        return;
    }
    AppendSection(key);
    m_lines.push_back(std::move(line));
}

bool LoadRegistryFile(const std::string& path, RegistryDocument& document, bool& exists)
{
    // Reset first, so any failure leaves the document empty.
    document = RegistryDocument();
    exists = false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR;
    exists = true;
    std::string text;
    // On a read failure the document stays empty while exists is true.
    const bool ok = ReadAll(fd, text);
    close(fd);
    if (ok)
        document = RegistryDocument::Parse(text);
    return ok;
}

RegistryFileUpdate::RegistryFileUpdate(const std::string& path) : m_path(path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link is resolved first, so the lock is on the folder holding the file Save really
    // replaces, the same folder RemoveLeftRegistryTemporaries locks.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        m_path = fs::weakly_canonical(path, ec).string();
        if (ec)
            return;
    }
    const fs::path folder = fs::path(m_path).parent_path();
    if (folder.empty())
        return;
    // Creation errors are ignored; the open below fails if the folder is still missing.
    fs::create_directories(folder, ec);
    m_folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return;
    int locked;
    // flock is retried when a signal interrupts it; any other failure leaves m_ok false.
    while ((locked = flock(m_folder, LOCK_EX)) < 0 && errno == EINTR) {
    }
    bool exists = false;
    // A missing file is fine; an unreadable one makes m_ok false, which keeps Save from
    // overwriting it.
    m_ok = locked == 0 && LoadRegistryFile(m_path, m_document, exists);
}

RegistryFileUpdate::~RegistryFileUpdate()
{
    if (m_folder >= 0)
        close(m_folder);  // releases the lock
}

bool RegistryFileUpdate::Save()
{
    if (!m_ok)
        return false;
    ReplacingFile file(m_path);
    // Only the owner may read a new file: a replaced one keeps its permissions.
    struct stat old;
    const mode_t mode = stat(m_path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    // A failing step skips the rest, and the ReplacingFile then removes its temporary when it
    // finishes or is destroyed.
    return file.SetPermissions(mode) && file.Write(m_document.Text()) && file.Commit();
}

namespace {

// The temporary names that earlier versions gave the file's new text:
// ".<name>." and six letters or digits (mkstemp's).
bool IsOldTemporaryOf(const std::string& fileName, const std::string& targetName)
{
    const std::string stem = "." + targetName + ".";
    // For registry.ini the stem .registry.ini. has 14 bytes, so a match is exactly 20 bytes ending
    // in six ASCII letters or digits.
    if (targetName.empty() || fileName.size() != stem.size() + 6 || fileName.compare(0, stem.size(), stem) != 0)
        return false;
    for (std::size_t i = stem.size(); i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

}  // namespace

int RemoveLeftRegistryTemporaries(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string file = path;
    // Resolved as in the RegistryFileUpdate constructor, so the same folder is locked as by
    // writers.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        file = fs::weakly_canonical(path, ec).string();
        if (ec)
            return 0;
    }
    const fs::path folder = fs::path(file).parent_path();
    if (folder.empty())
        return 0;
    // The folder's lock, as every writer holds it from before its temporary
    // file is made until after the rename: none of them is at work now.
    const int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A missing folder makes open fail, so nothing is made or removed.
    if (lock < 0)
        return 0;
    int locked;
    while ((locked = flock(lock, LOCK_EX)) < 0 && errno == EINTR) {
    }
    int removed = 0;
    if (locked == 0) {
        removed = RemoveLeftTemporaries(file);
        const std::string name = fs::path(file).filename().string();
        // A listing error ends the scan quietly, keeping the count so far.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code removeError;
            // symlink_status does not follow links, so only regular files are removed; a link or
            // folder with such a name stays, and an error on one entry does not stop the scan.
            if (IsOldTemporaryOf(it->path().filename().string(), name) &&
                fs::is_regular_file(it->symlink_status(removeError)) && fs::remove(it->path(), removeError))
                ++removed;
        }
    }
    close(lock);
    return removed;
}
