/*
 * Adds files to a recent list without repeating one, and packs dialog filters into a single text
 * with embedded NULs.
 */
#include "core/file_choice.h"

#include <algorithm>

namespace vantrel {

void RememberRecentFile(std::vector<std::string>& recent, const std::string& file) {
    if (std::find(recent.begin(), recent.end(), file) != recent.end()) {
        return;
    }
    if (recent.size() == kRecentFilesFull) {
        recent.insert(recent.begin(), file);
        recent.pop_back();
    } else {
        recent.push_back(file);
    }
}

std::string FilterText(const std::vector<FileFilter>& filter) {
    std::string text;
    for (const FileFilter& f : filter) {
        text += f.Description;
        // Appended as a char, because the literal "\0" would read as an empty C string and add
        // nothing.
        text += '\0';
        text += f.Pattern;
        text += '\0';
    }
    text += '\0';
    return text;
}

}  // namespace vantrel
