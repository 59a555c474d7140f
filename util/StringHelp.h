#pragma once
// String helpers of the KsvUtil library. Strings are byte strings (UTF-8 here).
#include <cstdint>
#include <string>
#include <vector>

namespace KsvUtil {
namespace StringHelp {

// The characters Trim removes: space, BEL, BS, FF, LF, CR, TAB, VT.
extern const std::string Whitespace;

std::string Trim(const std::string& s);
// Only A to Z change, whatever the process locale.
std::string ToLower(const std::string& s);
bool EqualsNoCase(const std::string& a, const std::string& b);
// Splits s at every delimiter; an empty delimiter leaves pieces untouched.
void Split(const std::string& s, const std::string& delimiter, std::vector<std::string>& pieces);
// A base outside 2 to 16 gives "".
std::string IntToString(std::int32_t value, int minDigits = 0, int base = 10, bool withPrefix = false);
// Throws StringHelpException for a character its format does not allow, and for
// a decimal number outside the 32-bit range.
std::int32_t StringToInt(const std::string& s, bool forceHex = false);

}  // namespace StringHelp
}  // namespace KsvUtil
