/*
 * Checks how the program that opens a file is found: from an extension to its ProgID, from there
 * to the command of the open or play verb, and from the command to a program path. ResolveOpenWith
 * puts the file's existence and a table of defaults in front of that lookup. The keys live in
 * memory readers built by the tests, so the results do not depend on the machine's own
 * associations. "?" is the answer when no program is found, whereas a value that is not text
 * raises an Error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/association.h"
#include "support/memory_association_reader.h"

using namespace vantrel;
using Type = AssociationValueType;

namespace {

// An extension .x whose ProgID p has the given open command.
MemoryAssociationReader WithOpenCommand(const std::string& command) {
    return {{".x", "p"}, {R"(p\shell\open\command)", command}};
}

// Hands back the message so that a test can compare it. The text for no exception differs from the
// messages expected here, so a missing throw fails with a readable difference. An exception that
// is not an Error passes through and fails the test.
std::string Thrown(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

}  // namespace

// A leading quote takes everything up to the next quote, or to the end if there is none. Otherwise
// the path ends at the first blank, so an unquoted C:\Program Files\App\app.exe %1 yields
// C:\Program, and a leading blank leaves nothing. A tab does not cut.
TEST(GetDefaultApp, CutsTheCommandToItsProgramPath) {
    struct Case {
        std::string command, want;
    } cases[] = {
        {R"("C:\Program Files\App\app.exe" /n "%1")", R"(C:\Program Files\App\app.exe)"},
        {R"(C:\WINDOWS\system32\NOTEPAD.EXE %1)", R"(C:\WINDOWS\system32\NOTEPAD.EXE)"},
        {R"(%SystemRoot%\system32\NOTEPAD.EXE %1)", R"(%SystemRoot%\system32\NOTEPAD.EXE)"},
        {R"(C:\Program Files\App\app.exe %1)", R"(C:\Program)"},
        {R"(C:\App\app.exe)", R"(C:\App\app.exe)"},
        {R"("%1" %*)", "%1"},
        {R"("C:\App\app.exe %1)", R"(C:\App\app.exe %1)"},
        {R"( C:\App\app.exe)", ""},
        {"", ""},
        // A command beginning with '?' comes through whole, arguments and all.
        {"?odd %1", "?odd %1"},
        {R"("" %1)", ""},
        {"%1", "%1"},
        {"/usr/bin/editor\t%1", "/usr/bin/editor\t%1"},
    };
    for (const Case& c : cases) {
        // The whole lookup and the cutting function alone have to agree, so the lookup may not
        // alter the command in between.
        EXPECT_EQ(GetDefaultApp(WithOpenCommand(c.command), ".x"), c.want) << c.command;
        EXPECT_EQ(ProgramPathOfCommand(c.command), c.want) << c.command;
    }
}

// The existence of the open key decides, not its command: if that is empty or there is just a
// ddeexec subkey, the result is empty and play is not used. "?" means that neither verb was found.
// A missing extension key or value gives an empty ProgID, and the path then starts at shell
// itself. In the NUL case the length 14 covers C:\a.exe, the NUL and " junk"; cutting at the blank
// alone would leave the NUL in the path.
TEST(GetDefaultApp, ReadsTheOpenVerbThenThePlayVerb) {
    struct Case {
        const char* name;
        std::vector<AssociationEntry> keys;
        std::string ext, want;
    } cases[] = {
        {"open beats play",
         {{".x", "p"},
          {R"(p\shell\open\command)", R"(C:\open.exe %1)"},
          {R"(p\shell\play\command)", R"(C:\play.exe %1)"}},
         ".x",
         R"(C:\open.exe)"},
        {"an open verb with an empty command decides",
         {{".x", "p"},
          {R"(p\shell\open\command)", ""},
          {R"(p\shell\play\command)", R"(C:\play.exe %1)"}},
         ".x",
         ""},
        {"an open verb without a command key decides",
         {{".x", "p"},
          {R"(p\shell\open)", "", Type::NoValue},
          {R"(p\shell\play\command)", R"(C:\play.exe %1)"}},
         ".x",
         ""},
        {"an open verb that exists only through another subkey",
         {{".x", "p"},
          {R"(p\shell\open\ddeexec)", "[open]"},
          {R"(p\shell\play\command)", R"(C:\play.exe %1)"}},
         ".x",
         ""},
        {"only a play verb",
         {{".x", "p"}, {R"(p\shell\play\command)", R"("C:\Media Player\play.exe" "%1")"}},
         ".x",
         R"(C:\Media Player\play.exe)"},
        {"a ProgID without keys", {{".x", "p"}}, ".x", "?"},
        {"an extension without a key",
         {{".y", "p"}, {R"(p\shell\open\command)", "a.exe"}},
         ".x",
         "?"},
        {"the shell key's default verb is not consulted",
         {{".x", "p"}, {R"(p\shell)", "edit"}, {R"(p\shell\edit\command)", R"(C:\edit.exe %1)"}},
         ".x",
         "?"},
        {"an environment reference stays unexpanded",
         {{".x", "p"},
          {R"(p\shell\open\command)", R"(%SystemRoot%\system32\NOTEPAD.EXE %1)", Type::ExpandText}},
         ".x",
         R"(%SystemRoot%\system32\NOTEPAD.EXE)"},
        {"key names match without regard to case",
         {{".txt", "TxtFile"}, {R"(TXTFILE\SHELL\OPEN\COMMAND)", R"(C:\ed.exe %1)"}},
         ".TXT",
         R"(C:\ed.exe)"},
        {"a text value ends at its first NUL",
         {{".x", std::string("p\0q", 3)},
          {R"(p\shell\open\command)", std::string("C:\\a.exe\0 junk", 14)}},
         ".x",
         R"(C:\a.exe)"},
        // An empty ProgID leads to the verbs directly below the root.
        {"an unregistered extension reads the root's verbs",
         {{".y", "p"}, {R"(shell\open\command)", R"(C:\root.exe %1)"}},
         ".x",
         R"(C:\root.exe)"},
        {"the empty extension reads the root itself",
         {{"", "p"}, {R"(p\shell\open\command)", R"(C:\any.exe %1)"}},
         "",
         R"(C:\any.exe)"},
        {"a ProgID without a value reads the root's verbs",
         {{".x", "", Type::NoValue}, {R"(shell\play\command)", R"(C:\root.exe)"}},
         ".x",
         R"(C:\root.exe)"},
    };
    for (const Case& c : cases) {
        MemoryAssociationReader reader(c.keys);
        EXPECT_EQ(GetDefaultApp(reader, c.ext), c.want) << c.name;
    }
}

// The stored type decides, not the content: the Bytes value "p" fails although it would read as a
// ProgID. The number under play is reached because no open key stands before it.
TEST(GetDefaultApp, FailsOnAValueThatIsNotText) {
    struct Case {
        const char* name;
        std::vector<AssociationEntry> keys;
    } cases[] = {
        {"a number as the ProgID", {{".x", std::string("\x01\0\0\0", 4), Type::Number}}},
        {"bytes as the ProgID", {{".x", "p", Type::Bytes}}},
        {"several texts as the command",
         {{".x", "p"}, {R"(p\shell\open\command)", std::string("a\0b\0", 4), Type::MultiText}}},
        {"a number as the play command",
         {{".x", "p"}, {R"(p\shell\play\command)", std::string("\x05\0\0\0", 4), Type::Number}}},
    };
    for (const Case& c : cases) {
        MemoryAssociationReader reader(c.keys);
        EXPECT_EQ(Thrown([&] { GetDefaultApp(reader, ".x"); }), "Invalid data type for ''")
            << c.name;
    }
}

// A matching row with an empty application ends the search of the rows but not the lookup, so the
// second .txt row is passed over and the association answers. "Self" replaces a program that is
// exactly %1: "%1 %*" is cut to %1 and becomes "Self", while "%1x %*" stays %1x. The extension is
// sought in the last part of the path, so C:\a.b\README has none.
TEST(ResolveOpenWith, DefaultsRowsThenAssociations) {
    const MemoryAssociationReader reader{
        {".txt", "txtfile"},
        {R"(txtfile\shell\open\command)", R"(C:\WINDOWS\system32\NOTEPAD.EXE %1)"},
        {".exe", "exefile"},
        {R"(exefile\shell\open\command)", R"("%1" %*)"},
        {".bat", "batfile"},
        {R"(batfile\shell\open\command)", "%1 %*"},
        {".odd", "oddfile"},
        {R"(oddfile\shell\open\command)", "%1x %*"},
    };
    const std::string notepad = R"(C:\WINDOWS\system32\NOTEPAD.EXE)";
    struct Case {
        std::string path;
        bool exists;
        std::vector<DefaultsRow> defaults;
        std::string want;
    } cases[] = {
        // Table rows compare exactly; the associations without regard to case.
        {R"(C:\A\B.TXT)", true, {{".TXT", R"(C:\Ed\ed.exe)"}}, R"(C:\Ed\ed.exe)"},
        {R"(C:\A\b.txt)", true, {{".TXT", R"(C:\Ed\ed.exe)"}}, notepad},
        {R"(C:\A\B.TXT)", true, {}, notepad},
        {"/home/u/notes.txt", true, {}, notepad},
        // The first matching row decides, also when its application is empty.
        {"a.txt", true, {{".txt", "first"}, {".txt", "second"}}, "first"},
        {"a.txt", true, {{".txt", ""}, {".txt", "second"}}, notepad},
        {"a.txt", true, {{".doc", "word"}, {".txt", "second"}}, "second"},
        // Existence comes first: a missing file or a folder gets "?" whatever the rows say.
        {R"(C:\A\gone.txt)", false, {{".txt", "first"}}, "?"},
        {R"(C:\A\gone.txt)", false, {}, "?"},
        // The file itself as the association's program is "Self"; a row's "%1" stays.
        {R"(C:\Tools\run.exe)", true, {}, "Self"},
        {"job.bat", true, {}, "Self"},
        {"job.odd", true, {}, "%1x"},
        {"job.bat", true, {{".bat", "%1"}}, "%1"},
        // A file without an extension matches only a row with an empty extension.
        {R"(C:\A\README)", true, {}, "?"},
        {R"(C:\A\README)", true, {{"", R"(C:\viewer.exe)"}}, R"(C:\viewer.exe)"},
        {R"(C:\a.b\README)", true, {{".b\\README", "no"}}, "?"},
        {"a.zzz", true, {}, "?"},
        {"a.zzz", true, {{".zzz", "/opt/z/zed"}}, "/opt/z/zed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveOpenWith(c.path, c.exists, c.defaults, reader), c.want)
            << c.path << (c.exists ? "" : " (missing)");
    }
}

// A value of the wrong type reaches the caller as an exception instead of turning into "?".
TEST(ResolveOpenWith, PassesOnAValueThatIsNotText) {
    const MemoryAssociationReader reader{{".txt", std::string("\x01\0\0\0", 4), Type::Number}};
    EXPECT_EQ(Thrown([&] { ResolveOpenWith("a.txt", true, {}, reader); }),
              "Invalid data type for ''");
    // A table row answers before the associations are read.
    EXPECT_EQ(ResolveOpenWith("a.txt", true, {{".txt", "ed"}}, reader), "ed");
}
