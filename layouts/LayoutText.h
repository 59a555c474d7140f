#pragma once
// Texts of layout files: bytes in the file, UTF-8 in the program.
#include <cstddef>
#include <string>

// A text as the file holds it, for the program: the bytes up to the first NUL,
// at most limit of them; read as UTF-8 when they are UTF-8 and as Latin-1
// otherwise, so that one stray byte never loses the text; then bounded to limit
// bytes without cutting a character. When the limit cut a UTF-8 character in
// two (here, or before: cutShort), the piece is dropped.
std::string TextFromFile(const std::string& bytes, std::size_t limit, bool cutShort = false);

// A text for one value line of the file: up to its first line end (CR or LF),
// so that no value can start a line of its own.
std::string TextForLine(const std::string& text);
