#pragma once
// The text that names an input in the create panels' input choices. It always
// begins with the input index, which the handlers read back from the selection.
#include <string>

class vwAPIClass;

// The label of one input, read from the binding's stream table; an index
// outside the table (or no binding) reads as an input with every field 0 that
// is not ready.
std::string FormatInputLabel(const vwAPIClass* binding, unsigned input);
