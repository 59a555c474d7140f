#pragma once
// The fuzzed bytes as a file the readers can open by path: one in-memory file
// per process, rewritten for every input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

class FuzzInput {
public:
    // The path of a file holding exactly these bytes.
    static std::string Path(const std::string& bytes)
    {
        static const int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, 0) != 0)
            std::abort();
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = pwrite(fd, bytes.data() + written, bytes.size() - written, written);
            if (n <= 0)
                std::abort();
            written += static_cast<std::size_t>(n);
        }
        return "/proc/self/fd/" + std::to_string(fd);
    }
};

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
inline bool IsUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else
            return false;
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char byte = static_cast<unsigned char>(text[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}
