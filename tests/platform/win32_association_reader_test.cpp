// The associations of HKEY_CLASSES_ROOT, seeded below HKEY_LOCAL_MACHINE\Software\Classes,
// which is what the classes root shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/association.h"
#include "platform/win32_association_reader.h"
#include "win32_registry_support.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Plants keys and values below HKEY_LOCAL_MACHINE, then asks Win32AssociationReader about them,
// through GetDefaultApp and ResolveOpenWith or directly, and compares the answers. The seeds of a
// test go through Planted, which clears their top keys, plants them and clears them again when it
// leaves scope, so it has to be built before the reader is asked and outlive the last question.
// The key names are fixed and lie in the machine's real registry, so the process needs write
// access there, and two runs at once would delete each other's keys.
const std::string kClasses = "Software\\Classes\\";

struct Seed {
    std::string key;  // below the classes root
    DWORD type = REG_SZ;
    std::string data;  // a text without its NUL; no value at all for REG_NONE
};

// The answer wanted is "?" when no open or play verb is found, and empty when an open verb is
// found that names no program.
struct Case {
    const char* name;
    std::vector<Seed> seeds;
    std::string ext;
    std::string want;
};

// The empty value name stands for the key's default value, the one in which both the ProgID and a
// verb's command are kept.
void Plant(const Seed& seed) {
    const std::string key = kClasses + seed.key;
    // REG_NONE is a mark for Plant here and is never written as a type: the key is made and its
    // handle closed, with no default value set.
    if (seed.type == REG_NONE) {
        RegCloseKey(RawCreate(HKEY_LOCAL_MACHINE, key));
    } else if (seed.type == REG_SZ || seed.type == REG_EXPAND_SZ) {
        RawSeedText(HKEY_LOCAL_MACHINE, key, "", seed.data, seed.type);
    } else {
        RawSeed(HKEY_LOCAL_MACHINE, key, "", seed.type, seed.data);
    }
}

// The keys of one case, gone before and after it.
class Planted {
  public:
    explicit Planted(const std::vector<Seed>& seeds) {
        for (const Seed& seed : seeds) {
            // Only the first part of the path is kept, so that the whole tree goes:
            // "Vantrel.Both\shell\open\command" gives "Vantrel.Both". In ".vt5" find returns npos
            // and substr keeps it all. Two seeds of one ProgID list it twice, so the second delete
            // meets a key already gone.
            tops_.push_back(kClasses + seed.key.substr(0, seed.key.find('\\')));
        }
        // Keys left by a run that was cut short would mix with the new ones; an old open verb, for
        // one, would win over the play verb under test.
        Clear();
        for (const Seed& seed : seeds) {
            Plant(seed);
        }
    }
    ~Planted() { Clear(); }

  private:
    void Clear() {
        for (const std::string& top : tops_) {
            RawDeleteTree(HKEY_LOCAL_MACHINE, top);
        }
    }
    std::vector<std::string> tops_;
};

// Each piece brings its own leading backslash, so they are simply appended to a ProgID:
// "Vantrel.Both" + kOpen + kCommand is "Vantrel.Both\shell\open\command".
const std::string kOpen = "\\shell\\open";
const std::string kPlay = "\\shell\\play";
const std::string kCommand = "\\command";

}  // namespace

TEST(Win32AssociationReader, FindsTheApplicationOfAnExtension) {
    // The row with a NUL gives its length because a plain literal would end there: 12 characters
    // of path, the NUL and 4 of "junk" make 17.
    const Case cases[] = {
        {"quoted program with arguments",
         {{".vt1", REG_SZ, "Vantrel.Quoted"},
          {"Vantrel.Quoted" + kOpen + kCommand, REG_SZ,
           "\"C:\\Program Files\\App\\app.exe\" /open \"%1\""}},
         ".vt1",
         "C:\\Program Files\\App\\app.exe"},
        {"extension matched without regard to case",
         {{".vt1", REG_SZ, "Vantrel.Quoted"},
          {"Vantrel.Quoted" + kOpen + kCommand, REG_SZ, "\"C:\\App\\app.exe\" \"%1\""}},
         ".VT1",
         "C:\\App\\app.exe"},
        {"unquoted program and %1",
         {{".vt2", REG_SZ, "Vantrel.Plain"},
          {"Vantrel.Plain" + kOpen + kCommand, REG_SZ, "C:\\WINDOWS\\system32\\NOTEPAD.EXE %1"}},
         ".vt2",
         "C:\\WINDOWS\\system32\\NOTEPAD.EXE"},
        {"environment reference left as it stands",
         {{".vt3", REG_SZ, "Vantrel.Expand"},
          {"Vantrel.Expand" + kOpen + kCommand, REG_EXPAND_SZ,
           "%SystemRoot%\\system32\\NOTEPAD.EXE %1"}},
         ".vt3",
         "%SystemRoot%\\system32\\NOTEPAD.EXE"},
        {"a play verb alone",
         {{".vt4", REG_SZ, "Vantrel.Play"},
          {"Vantrel.Play" + kPlay + kCommand, REG_SZ, "\"C:\\Player\\play.exe\" /play \"%1\""}},
         ".vt4",
         "C:\\Player\\play.exe"},
        {"the open verb wins over play",
         {{".vt5", REG_SZ, "Vantrel.Both"},
          {"Vantrel.Both" + kOpen + kCommand, REG_SZ, "C:\\Open\\open.exe %1"},
          {"Vantrel.Both" + kPlay + kCommand, REG_SZ, "C:\\Play\\play.exe %1"}},
         ".vt5",
         "C:\\Open\\open.exe"},
        {"an open verb without a command decides all the same",
         {{".vt6", REG_SZ, "Vantrel.NoCommand"},
          {"Vantrel.NoCommand" + kOpen, REG_NONE, ""},
          {"Vantrel.NoCommand" + kPlay + kCommand, REG_SZ, "C:\\Play\\play.exe %1"}},
         ".vt6",
         ""},
        {"an open verb with an empty command",
         {{".vt7", REG_SZ, "Vantrel.Empty"},
          {"Vantrel.Empty" + kOpen + kCommand, REG_SZ, ""},
          {"Vantrel.Empty" + kPlay + kCommand, REG_SZ, "C:\\Play\\play.exe %1"}},
         ".vt7",
         ""},
        {"a program that runs by itself",
         {{".vt8", REG_SZ, "Vantrel.Self"},
          {"Vantrel.Self" + kOpen + kCommand, REG_SZ, "\"%1\" %*"}},
         ".vt8",
         "%1"},
        {"a text ends at its first NUL",
         {{".vt9", REG_SZ, "Vantrel.Nul"},
          {"Vantrel.Nul" + kOpen + kCommand, REG_SZ, std::string("C:\\App\\a.exe\0junk", 17)}},
         ".vt9",
         "C:\\App\\a.exe"},
        {"an extension key without a ProgID", {{".vt10", REG_NONE, ""}}, ".vt10", "?"},
        {"a ProgID without verbs",
         {{".vt11", REG_SZ, "Vantrel.Bare"},
          {"Vantrel.Bare\\shell\\edit\\command", REG_SZ, "x %1"}},
         ".vt11",
         "?"},
        {"no extension key", {}, ".vantrel-none", "?"},
    };
    for (const Case& c : cases) {
        // The first two rows share .vt1 and Vantrel.Quoted; that works because each row's keys are
        // gone before the next row plants its own.
        Planted planted(c.seeds);
        Win32AssociationReader reader;
        EXPECT_EQ(GetDefaultApp(reader, c.ext), c.want) << c.name;
    }
}

TEST(Win32AssociationReader, AFileThatRunsByItselfShowsAsSelf) {
    Planted planted({{".vt8", REG_SZ, "Vantrel.Self"},
                     {"Vantrel.Self" + kOpen + kCommand, REG_SZ, "\"%1\" %*"}});
    Win32AssociationReader reader;
    // GetDefaultApp answers "%1" for this command, as the table above shows; ResolveOpenWith turns
    // that answer into "Self" when the user's defaults hold no row for the extension.
    EXPECT_EQ(ResolveOpenWith("C:\\Tools\\run.vt8", true, {}, reader), "Self");
    // A row of the user's own defaults wins, "%1" and all.
    EXPECT_EQ(ResolveOpenWith("C:\\Tools\\run.vt8", true, {{".vt8", "%1"}}, reader), "%1");
}

// The wrong type is tried on the extension key and on the command, so both reads on the way to an
// answer are covered. Lengths are given because the data holds NULs: "a\0b\0" with length 5 takes
// in the literal's own closing NUL, which ends a REG_MULTI_SZ list.
TEST(Win32AssociationReader, AValueThatIsNotTextFails) {
    const std::vector<Seed> seeds[] = {
        {{".vt12", REG_DWORD, std::string("\x01\x00\x00\x00", 4)}},
        {{".vt12", REG_SZ, "Vantrel.Binary"},
         {"Vantrel.Binary" + kOpen + kCommand, REG_BINARY, "C:\\a.exe"}},
        {{".vt12", REG_MULTI_SZ, std::string("a\0b\0", 5)}},
    };
    for (const std::vector<Seed>& s : seeds) {
        Planted planted(s);
        Win32AssociationReader reader;
        try {
            GetDefaultApp(reader, ".vt12");
            // The last seed of each set is the one that holds the value of the wrong type, so its
            // key names the failing set.
            ADD_FAILURE() << "no error for " << s.back().key;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), kInvalidDataTypeMessage) << s.back().key;
        }
    }
}

TEST(Win32AssociationReader, KeyPathsAreTakenFromTheRoot) {
    Planted planted({{".vt13", REG_SZ, "Vantrel.Paths"}, {"Vantrel.Paths" + kOpen, REG_NONE, ""}});
    Win32AssociationReader reader;
    EXPECT_EQ(reader.ReadDefaultText(".vt13"), "Vantrel.Paths");
    EXPECT_EQ(reader.ReadDefaultText("\\.vt13"), "Vantrel.Paths");
    // This key was planted without a default value, which reads as empty text and not as an error.
    EXPECT_EQ(reader.ReadDefaultText("VANTREL.paths\\shell\\open"), "");
    EXPECT_TRUE(reader.KeyExists("Vantrel.Paths\\shell\\open"));
    // Only the path down to "open" was planted; the registry makes the keys in between, so "shell"
    // exists as well.
    EXPECT_TRUE(reader.KeyExists("\\vantrel.PATHS\\shell"));
    // The empty path is the classes root itself.
    EXPECT_TRUE(reader.KeyExists(""));
    EXPECT_FALSE(reader.KeyExists("Vantrel.Paths\\shell\\play"));
    EXPECT_FALSE(reader.KeyExists("Vantrel.Missing"));
}
