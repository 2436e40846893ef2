// The recent-files list of the file field and the filters of the open-file dialog.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vantrel {

// A full recent-files list; only a list of exactly this many takes a new file at the top.
inline constexpr std::size_t kRecentFilesFull = 10;

// Records a file that has just been stored in an alarm. A file already in the list (same bytes,
// case counts) keeps its place and nothing changes. A full list takes the new file at the top
// and drops its bottom item; any other list, also a longer one loaded from the store, grows at
// the end. The list is therefore not ordered by use.
void RememberRecentFile(std::vector<std::string>& recent, const std::string& file);

// One choice of the dialog's file-type list: the text shown and the pattern it stands for.
struct FileFilter {
    std::string Description;
    std::string Pattern;

    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

inline const std::vector<FileFilter> kAllFilesFilter = {{"All Files(*.*)", "*.*"}};
inline const std::vector<FileFilter> kProgramsFilter = {{"Exe Files(*.exe)", "*.exe"}};

// The filter as the Windows dialog takes it: each description and pattern ended by a NUL, the
// list ended by one more NUL.
std::string FilterText(const std::vector<FileFilter>& filter);

}  // namespace vantrel
