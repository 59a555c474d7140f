#pragma once
// Fixed-size text fields of the library's records: read bounded to the field,
// filled with copies that never cut a UTF-8 character in two.
#include <cstddef>
#include <string>

// The text of a field that may lack its terminator.
std::string FixedFieldText(const char* field, std::size_t size);

// Copies at most size - 1 bytes of text into field and zero-fills the rest;
// a multi-byte character that does not fit is left out whole.
void CopyFixedText(char* field, std::size_t size, const std::string& text);

// The length of the longest prefix of text of at most maxBytes bytes that
// ends on a character boundary.
std::size_t Utf8PrefixLength(const std::string& text, std::size_t maxBytes);
