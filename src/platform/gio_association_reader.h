// The desktop's file associations (the freedesktop MIME database and mimeapps.list, through GIO),
// seen as the registry-like tree that the resolution reads:
//
//   <ext>                          unnamed value: the MIME type of the name "x<ext>", or empty
//                                  when the type is unknown or only a guess
//   <type>\shell\open              exists when the type has an open command
//   <type>\shell\open\command      unnamed value: that command
//
// There is no play verb. Key names and extensions match without regard to case; a type is
// handed to GIO in the MIME database's own spelling, since GIO's lookups are case-sensitive.
#pragma once

#include <string>
#include <string_view>

#include "core/association.h"

namespace vantrel {

class GioAssociationReader final : public AssociationReader {
  public:
    // opener: the desktop's generic opener, looked up on PATH at each resolution.
    explicit GioAssociationReader(std::string opener = "xdg-open");

    std::string ReadDefaultText(std::string_view keyPath) const override;
    bool KeyExists(std::string_view keyPath) const override;

  private:
    std::string opener_;
};

// The command a type answers when its files are programs that run by themselves; its program
// path is "%1", which the resolution shows as "Self".
inline constexpr std::string_view kRunsByItselfCommand = "\"%1\" %*";

// The open command taken from a desktop entry's Exec line: when the line, unquoted, is one
// program followed only by field codes, the program (quoted when it holds a blank) and " %1".
// Anything else (a shell or env wrapper, an interpreter with a script, arguments of any kind)
// gives the empty text: the document must never reach a command line built from such a line.
std::string OpenCommandOfExec(std::string_view exec);

}  // namespace vantrel
