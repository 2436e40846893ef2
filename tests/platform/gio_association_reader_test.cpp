#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/association.h"
#include "desktop_fixture.h"
#include "platform/desktop_associations.h"
#include "platform/file_system.h"
#include "platform/gio_association_reader.h"

using namespace vantrel;

namespace {
std::string Resolve(const AssociationReader& reader, const std::string& name) {
    const std::string path = (DesktopFixture::Files() / name).string();
    return ResolveOpenWith(path, FileExists(path), {}, reader);
}
}  // namespace

TEST(GioAssociationReader, ResolvesFilesByTheDesktopsDefaults) {
    const std::string editor = (DesktopFixture::Bin() / "editor").string();
    const std::string viewer = (DesktopFixture::Bin() / "My App" / "viewer").string();
    const GioAssociationReader reader;
    // Without the desktop's opener an entry that cannot be run directly gives no default.
    const GioAssociationReader withoutOpener("vantrel-no-such-opener");
    struct Case {
        std::string file, want, wantWithoutOpener;
    } cases[] = {
        {"note.txt", editor, editor},
        {"NOTE.TXT", editor, editor},
        // A program path with a blank comes back whole.
        {"pic.png", viewer, viewer},
        // sh -c, env and an interpreter with a script never get the document.
        {"doc.pdf", "xdg-open", "?"},
        {"table.csv", "xdg-open", "?"},
        {"readme.md", "xdg-open", "?"},
        // An entry that runs in a terminal.
        {"conf.xml", "xdg-open", "?"},
        // A type whose default is unusable or missing takes its parent type's default.
        {"main.c", editor, editor},
        {"app.log", editor, editor},
        {"photo.jpg", "?", "?"},
        // Scripts start by themselves, although their parent type has an editor.
        {"run.sh", "Self", "Self"},
        {"RUN.SH", "Self", "Self"},
        {"thing.zzqq", "?", "?"},
        // Two types claim .vtwo; the better-weighted one decides.
        {"clash.vtwo", editor, editor},
        // Types whose names hold capitals keep their defaults.
        {"report.docm", editor, editor},
        {"voice.amr", viewer, viewer},
        {"VOICE.AMR", viewer, viewer},
        {"README", "?", "?"},
        {"name.", "?", "?"},
        {"gone.txt", "?", "?"},
        {"folder.txt", "?", "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resolve(reader, c.file), c.want) << c.file;
        EXPECT_EQ(Resolve(withoutOpener, c.file), c.wantWithoutOpener) << c.file;
    }
}

TEST(GioAssociationReader, ShowsTheDesktopAsKeysAndValues) {
    const std::string editor = (DesktopFixture::Bin() / "editor").string();
    const std::string viewer = (DesktopFixture::Bin() / "My App" / "viewer").string();
    const GioAssociationReader reader;
    struct Case {
        std::string path;
        bool exists;
        std::string text;
    } cases[] = {
        {"", true, ""},
        {".txt", true, "text/plain"},
        {".TxT", true, "text/plain"},
        {R"(\.txt)", true, "text/plain"},
        {".C", true, "text/x-csrc"},
        {".zzqq", false, ""},
        {".vtwo", true, "application/x-vantrel-one"},
        {R"(application/x-vantrel-one\shell\open\command)", true, editor + " %1"},
        {".", false, ""},
        {"txt", false, ""},
        {R"(.txt\x)", false, ""},
        {"text/plain", true, ""},
        {R"(text/plain\shell)", true, ""},
        {R"(text/plain\shell\open)", true, ""},
        {R"(text/plain\shell\open\command)", true, editor + " %1"},
        {R"(\TEXT/PLAIN\Shell\Open\Command)", true, editor + " %1"},
        {R"(text/plain\shell\open\command\x)", false, ""},
        {R"(text/plain\shell\play)", false, ""},
        {R"(text/plain\shell\play\command)", false, ""},
        {R"(text/plain\shell\edit)", false, ""},
        {R"(image/png\shell\open\command)", true, '"' + viewer + "\" %1"},
        // A type keeps its own spelling, and its key matches in any case.
        {".docm", true, "application/vnd.ms-word.document.macroEnabled.12"},
        {".AMR", true, "audio/AMR"},
        {R"(application/vnd.ms-word.document.macroEnabled.12\shell\open\command)", true,
         editor + " %1"},
        {R"(audio/AMR\shell\open\command)", true, '"' + viewer + "\" %1"},
        {R"(AUDIO/amr\SHELL\open\command)", true, '"' + viewer + "\" %1"},
        {R"(application/pdf\shell\open\command)", true, "xdg-open %1"},
        {R"(application/x-shellscript\shell\open\command)", true, R"("%1" %*)"},
        {R"(image/jpeg\shell\open)", false, ""},
        {R"(no/such-type\shell\open)", false, ""},
        // Where an empty ProgID leads.
        {R"(\shell\open)", false, ""},
        {R"(\shell\open\command)", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reader.KeyExists(c.path), c.exists) << c.path;
        EXPECT_EQ(reader.ReadDefaultText(c.path), c.text) << c.path;
    }
}

TEST(OpenCommandOfExec, OneProgramWithFieldCodesOnly) {
    struct Case {
        std::string exec, want;
    } cases[] = {
        {"/usr/bin/foo %U", "/usr/bin/foo %1"},
        {R"("/opt/My App/app" %f)", R"("/opt/My App/app" %1)"},
        {"foo", "foo %1"},
        {"foo %f %i %c %k", "foo %1"},
        {"foo %d %D %n %N %v %m", "foo %1"},
        {R"("/opt/a\\b/app" %F)", R"(/opt/a\b/app %1)"},
        {R"(sh -c 'foo "$1"' sh %f)", ""},
        {R"(sh -c "foo %f")", ""},
        {"env A=1 prog %U", ""},
        {"python3 script.py %f", ""},
        {"flatpak run --branch=stable org.example.App @@u %U @@", ""},
        {"foo --new-window %U", ""},
        {"foo %%", ""},
        {"foo %x", ""},
        {"foo %ff", ""},
        {"foo %", ""},
        {"", ""},
        {"   ", ""},
        {R"("unterminated %f)", ""},
        {R"("" %f)", ""},
        // Program paths that no command line could give back whole.
        {R"("/opt/a\"b c/app" %f)", ""},
        {"?prog %f", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenCommandOfExec(c.exec), c.want) << c.exec;
    }
}

// A program that waits in the tray never resolves a file: GIO comes in with the first
// resolution, not with the program's start. Checked in a fresh process of its own.
TEST(GioAssociationReaderDeathTest, GioIsLoadedByTheFirstResolutionOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto gioLoaded = [] {
                void* gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
                if (gio != nullptr) {
                    dlclose(gio);
                }
                return gio != nullptr;
            };
            const std::unique_ptr<AssociationReader> reader = DesktopAssociations();
            if (gioLoaded()) {
                std::_Exit(1);
            }
            const bool found = !Resolve(*reader, "note.txt").empty();
            std::_Exit(found && gioLoaded() ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}
