// A desktop of the tests' own for the GIO associations: desktop entries, a mimeapps.list and the
// programs they name, with the system's MIME database.
#pragma once

#include <filesystem>

namespace vantrel {

// Builds the desktop in a new temporary folder and points this process's XDG settings and PATH
// at it. GLib reads those settings once, so this must run before anything calls GLib.
class DesktopFixture {
  public:
    DesktopFixture();
    ~DesktopFixture();
    DesktopFixture(const DesktopFixture&) = delete;
    DesktopFixture& operator=(const DesktopFixture&) = delete;

    // The fixture of this process.
    static const std::filesystem::path& Root();

    // Where the fixture's programs live (bin/editor, "bin/My App/viewer") and its documents.
    static std::filesystem::path Bin() { return Root() / "bin"; }
    static std::filesystem::path Files() { return Root() / "files"; }
};

}  // namespace vantrel
