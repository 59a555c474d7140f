#pragma once
// The checks of a layout name typed on the save panel, in their order.
#include <string>

// The "ID_STRING_..." text of the first check the name fails, or null when it
// passes: empty, a file already at its layout path (fileExists), a blank, a
// slash, a period, one of < > : " \ / | ? *.
const char* SaveNameFault(const std::string& name, bool fileExists);
