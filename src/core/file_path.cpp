/*
 * Both functions cut the path at the last match of a character set, working on the text alone.
 */
#include "core/file_path.h"

namespace vantrel {

namespace {
constexpr std::string_view kSeparators = "\\:/";
constexpr std::string_view kDotOrSeparators = ".\\:/";
}  // namespace

std::string ExtractFileExt(std::string_view path) {
    // One search settles it: in "C:\a.b\c" the last match is a backslash, so the dot belongs to a
    // folder.
    std::size_t last = path.find_last_of(kDotOrSeparators);
    if (last == std::string_view::npos || path[last] != '.') {
        return {};
    }
    return std::string(path.substr(last));
}

std::string ExtractFilePath(std::string_view path) {
    std::size_t last = path.find_last_of(kSeparators);
    if (last == std::string_view::npos) {
        return {};
    }
    return std::string(path.substr(0, last + 1));
}

}  // namespace vantrel
