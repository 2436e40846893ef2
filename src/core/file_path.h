// The extension and folder parts of a path. '\' and ':' end a folder or drive name, and so does
// '/', the folder separator of the desktops this program runs on besides Windows.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The text from the last '.' to the end when no separator follows that dot, else empty. The dot
// and the letter case stay: "C:\A\NOTE.TXT" gives ".TXT", "a." gives ".", and "C:\a.b\c" gives
// nothing.
std::string ExtractFileExt(std::string_view path);

// The text up to and including the last separator, or empty when there is none.
std::string ExtractFilePath(std::string_view path);

}  // namespace vantrel
