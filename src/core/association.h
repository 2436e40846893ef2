// Which application opens a file: the user's per-extension defaults first, then the desktop's
// file associations, read through a registry-like view of keys and unnamed values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/file_path.h"
#include "core/lists.h"

namespace vantrel {

// A read-only view of the file associations, laid out like the classes tree of the Windows
// registry: an extension key whose unnamed value names a file type (its ProgID), and below the
// type shell\open\command and shell\play\command, whose unnamed values are command lines.
//
// A key path is taken from the root of the tree; one leading '\' is dropped, so that an empty
// ProgID leads to shell, shell\open and so on directly below the root, and the empty path names
// the root itself. Key names match without regard to letter case.
class AssociationReader {
  public:
    virtual ~AssociationReader() = default;

    // The text of the key's unnamed value as stored (references such as %SystemRoot% are not
    // expanded), up to its first NUL. Empty when the key or the value is missing or the value
    // is empty. A value that is not text throws Error(kInvalidDataTypeMessage).
    virtual std::string ReadDefaultText(std::string_view keyPath) const = 0;

    // Whether the key exists and can be read.
    virtual bool KeyExists(std::string_view keyPath) const = 0;
};

// The message of a value that is not text; the value read is always the unnamed one, whose name
// is empty.
inline constexpr std::string_view kInvalidDataTypeMessage = "Invalid data type for ''";

// The program path of a command line, by its first character: empty stays empty; a '"' is
// dropped and the text runs to the next '"' (or to the end); a text beginning with '?' comes
// through whole; otherwise the text before the first blank. Nothing is trimmed or expanded.
std::string ProgramPathOfCommand(std::string_view command);

// The application of the associations for an extension: the program path of the ProgID's open
// command, or of its play command when there is no open verb, or "?" when there is neither.
// Once the open verb exists its command decides, even when it is empty. Nothing is cached: every
// call reads the associations afresh.
std::string GetDefaultApp(const AssociationReader& reader, std::string_view ext);

// GetDefaultApp as the windows show it: a program path of exactly "%1" means the file starts by
// itself and becomes "Self".
std::string DefaultAppOrSelf(const AssociationReader& reader, std::string_view ext);

// The application shown for the file text of the main window. A path that names no file (a
// folder counts as missing) gives "?" whatever the defaults say. Otherwise the first defaults row
// whose extension equals the path's extension exactly (case counts) decides; a missing row or an
// empty application falls through to the associations, where a program path of exactly "%1"
// means the file starts by itself and becomes "Self". A row's "%1" stays "%1".
std::string ResolveOpenWith(std::string_view path, bool fileExists,
                            const std::vector<DefaultsRow>& defaults,
                            const AssociationReader& reader);

}  // namespace vantrel
