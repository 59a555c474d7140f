/*
 * Checks the name in a fixed order and returns the text of the first check it fails.
 */
#include "LayoutNameRules.h"

const char* SaveNameFault(const std::string& name, bool fileExists)
{
    if (name.empty())
        return "ID_STRING_EMPTY";
    if (fileExists)
        return "ID_STRING_EXISTS";
    if (name.find(' ') != std::string::npos)
        return "ID_STRING_SPACE";
    if (name.find('/') != std::string::npos)
        return "ID_STRING_SLASH";
    // The slash test comes before the character set below, so a '/' always reports the slash text
    // and never the general one.
    if (name.find('.') != std::string::npos)
        return "ID_STRING_PERIOD";
    if (name.find_first_of("<>:\"\\/|?*") != std::string::npos)
        return "ID_STRING_INVALID_SAVE_LAYOUT_NAME";
    return nullptr;
}
