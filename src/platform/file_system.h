#pragma once

#include <string>

namespace vantrel {

// Whether the path names an existing file; false for a missing path and for a folder. Links are
// followed, so a link to a file counts and a dangling link does not.
bool FileExists(const std::string& path);

}  // namespace vantrel
