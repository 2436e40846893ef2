// The byte-text rules every layer shares: trimming and ASCII letter case. Text is bytes; bytes
// of 128 and above are text of their own and are never trimmed or folded.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Removes bytes 0 to 32 from both ends.
std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);

// 'A' to 'Z' become 'a' to 'z'; every other byte stays.
char FoldCase(char c);
std::string FoldCase(std::string_view text);

// The same name but for ASCII letter case, as the stores and the association tables compare
// their names.
bool SameName(std::string_view a, std::string_view b);

// Whether path names the key itself or a key below it ('\' separates the names).
bool KeyWithin(std::string_view path, std::string_view key);

}  // namespace vantrel
