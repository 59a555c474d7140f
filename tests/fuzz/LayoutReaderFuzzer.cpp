// Fuzzes the layout reader of one form: the bytes, without a first line of
// any form they begin with, follow that form's first line (LAYOUT_HEADER,
// empty for header-less files), so that the layout files of every form seed
// the body of this one. Besides crashes, leaks and hangs it checks what the
// reader promises of its texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "layouts/LayoutFile.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

// Drops the first line of the bytes when it is the first line of a form.
void StripFormLine(std::string& bytes)
{
    for (const char* form : {"2.1c", "2.1b", "2.1", "2.0"})
        for (const char* end : {"\n", "\r\n"}) {
            const std::string first = std::string("Panoply-Manager ") + form + end;
            if (bytes.compare(0, first.size(), first) == 0) {
                bytes.erase(0, first.size());
                return;
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string header = LAYOUT_HEADER;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    StripFormLine(bytes);
    if (!header.empty())
        bytes = header + "\n" + bytes;

    LayoutReader reader(FuzzInput::Path(bytes));
    Check(reader.IsOpen());
    LayoutWindowEntry entry;
    while (reader.Next(entry)) {
        Check(entry.description.size() <= 99 && IsUtf8(entry.description));
        Check(entry.userName.size() <= 99 && IsUtf8(entry.userName));
        Check(entry.rtsp.size() <= 254 && IsUtf8(entry.rtsp));
        Check(entry.hasDescription || entry.description.empty());
        // What was read can be written again, as one window section per window.
        const std::string file = FormatLayout({entry});
        Check(file.find("\n[Window2]") == std::string::npos);
    }
    return 0;
}
