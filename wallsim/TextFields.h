#pragma once
// Fixed-size text fields of the records.
#include <cstddef>
#include <string>

// Copies at most size - 1 bytes of text and zero-fills the rest of the field;
// a UTF-8 character that does not fit whole is left out.
void CopyTextField(char* field, std::size_t size, const std::string& text);
