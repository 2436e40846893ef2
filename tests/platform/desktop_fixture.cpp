/*
 * Builds a small desktop on disk and makes it the one this process sees. The constructor makes a
 * temporary folder, fills it with programs, desktop entries, default applications, MIME types and
 * documents, and then points the XDG variables and PATH into it; the destructor deletes the
 * folder. The folder's path is kept in one variable for the whole process, which the static
 * accessors read, so there can be one fixture at a time and the accessors mean nothing before it
 * is built.
 */
#include "desktop_fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace vantrel {

namespace {

fs::path root;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void WriteProgram(const fs::path& file) {
    Write(file, "#!/bin/sh\nexit 0\n");
    // A search of PATH passes over a file without the execute permission.
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

void WriteEntry(const std::string& id, const std::string& lines) {
    Write(root / "data/applications" / (id + ".desktop"),
          "[Desktop Entry]\nType=Application\nName=" + id + "\n" + lines + "\n");
}

}  // namespace

DesktopFixture::DesktopFixture() {
    // mkdtemp replaces the X's in this buffer with the name it made, so the string must be
    // writable.
    std::string dir = (fs::temp_directory_path() / "vantrel-desktop-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        throw std::runtime_error("cannot make the desktop fixture's folder");
    }
    // Must be set before the first use of Bin(), Files() or WriteEntry, which build their paths
    // from it.
    root = dir;
    const std::string bin = Bin().string();

    WriteProgram(Bin() / "editor");
    WriteProgram(Bin() / "My App" / "viewer");
    // Stand-ins found on PATH: an interpreter and the desktop's opener.
    WriteProgram(Bin() / "python3");
    WriteProgram(Bin() / "xdg-open");

    // Exec values are written as a desktop entry holds them: "\\" in the file is one '\'.
    WriteEntry("vantrel-editor", "Exec=" + bin + "/editor %U\nMimeType=text/plain;");
    // The quotes keep "My App/viewer" one argument despite its space.
    WriteEntry("vantrel-viewer", "Exec=\"" + bin + "/My App/viewer\" %f");
    // Two layers of escaping: the file's \\"\\$1\\" is read as \"\$1\", and inside the quotes that
    // becomes "$1". The shell thus runs editor "$1", with the second sh as $0 and the document as
    // $1.
    WriteEntry("vantrel-shell", "Exec=sh -c \"" + bin + R"(/editor \\"\\$1\\"" sh %f)");
    WriteEntry("vantrel-env", "Exec=env A=1 " + bin + "/editor %U");
    WriteEntry("vantrel-python", "Exec=python3 script.py %f");
    WriteEntry("vantrel-terminal", "Exec=" + bin + "/editor %f\nTerminal=true");
    // Ignored by the desktop, since its program does not exist.
    WriteEntry("vantrel-missing", "Exec=" + bin + "/no-such-program %f");
    Write(root / "config/mimeapps.list",
          "[Default Applications]\n"
          "text/plain=vantrel-editor.desktop\n"
          "image/png=vantrel-viewer.desktop\n"
          "application/pdf=vantrel-shell.desktop\n"
          "text/csv=vantrel-env.desktop\n"
          "text/markdown=vantrel-python.desktop\n"
          "application/xml=vantrel-terminal.desktop\n"
          "text/x-csrc=vantrel-missing.desktop\n"
          "application/x-vantrel-one=vantrel-editor.desktop\n"
          // Types that the MIME database spells with capitals.
          "application/vnd.ms-word.document.macroEnabled.12=vantrel-editor.desktop\n"
          "audio/AMR=vantrel-viewer.desktop\n");

    // Two types that claim the same extension, the first with more weight: GIO calls a guess by
    // name alone unsure, and still answers the first.
    Write(root / "home/mime/packages/vantrel-tests.xml",
          R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-vantrel-one"><glob pattern="*.vtwo" weight="80"/></mime-type>
  <mime-type type="application/x-vantrel-two"><glob pattern="*.vtwo"/></mime-type>
</mime-info>
)");
    // Compiles the package above into the database files that GLib reads; the XML alone would have
    // no effect.
    const std::string update =
        "update-mime-database " + (root / "home/mime").string() + " >/dev/null 2>&1";
    if (std::system(update.c_str()) != 0) {
        throw std::runtime_error("update-mime-database failed");
    }

    for (const char* name :
         {"note.txt", "NOTE.TXT", "pic.png", "doc.pdf", "table.csv", "readme.md", "conf.xml",
          "main.c", "app.log", "photo.jpg", "run.sh", "RUN.SH", "thing.zzqq", "README", "name.",
          "clash.vtwo", "report.docm", "voice.amr", "VOICE.AMR"}) {
        // Every document has the same content, so only the name can tell their types apart.
        Write(Files() / name, "x\n");
    }
    // A folder with a document's extension.
    fs::create_directories(Files() / "folder.txt");

    // The system's MIME database, but none of its applications or defaults.
    fs::create_directories(root / "system");
    fs::create_symlink("/usr/share/mime", root / "system/mime");
    fs::create_directories(root / "home");
    fs::create_directories(root / "etc");
    setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "etc").c_str(), 1);
    // The fixture's own data comes first; the second folder adds only the linked MIME database.
    setenv("XDG_DATA_DIRS", ((root / "data").string() + ":" + (root / "system").string()).c_str(),
           1);
    // Otherwise GIO would also look for default lists belonging to the desktop in use.
    unsetenv("XDG_CURRENT_DESKTOP");
    const char* path = getenv("PATH");
    // The fixture's folder goes first so that its python3 and xdg-open win over installed ones;
    // the rest stays, since sh and env are still needed.
    setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

DesktopFixture::~DesktopFixture() {
    // With an error code the removal does not throw, which in a destructor would end the process.
    // The link to /usr/share/mime is removed as a link, and its target stays.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

const fs::path& DesktopFixture::Root() {
    return root;
}

}  // namespace vantrel
