/*
 * Checks an association reader filled from a list of keys in memory, through the same two
 * questions throughout: whether a key exists and what text its unnamed value reads as. The first
 * test looks up paths in a fixed set of entries, the second reads kinds of value that are not
 * text, and the third changes a reader entry by entry. Each test builds its own reader, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include "support/memory_association_reader.h"

using namespace vantrel;
using Type = AssociationValueType;

TEST(MemoryAssociationReader, KeysAndTheirUnnamedValues) {
    // The length 3 keeps the zero byte inside the value. Built from the literal alone, the string
    // would already end at "a", and the lookup of "nul" would no longer show that reading cuts the
    // text there.
    const MemoryAssociationReader reader{
        {".txt", "txtfile"},
        {R"(TxtFile\Shell\Open\Command)", R"(C:\ed.exe %1)"},
        {R"(txtfile\shell\print)", "", Type::NoValue},
        {R"(expand)", R"(%SystemRoot%\a.exe)", Type::ExpandText},
        {R"(nul)", std::string("a\0b", 3)},
        {R"(empty number)", "", Type::Number},
        {R"(shell\open\command)", "root.exe"},
    };
    struct Case {
        std::string path;
        bool exists;
        std::string text;
    } cases[] = {
        {".txt", true, "txtfile"},
        {".TXT", true, "txtfile"},
        {R"(\.txt)", true, "txtfile"},
        {R"(txtfile\shell\open\command)", true, R"(C:\ed.exe %1)"},
        {R"(\TXTFILE\SHELL\OPEN\COMMAND)", true, R"(C:\ed.exe %1)"},
        // Parents of a key exist without a value of their own.
        {"txtfile", true, ""},
        {R"(txtfile\shell)", true, ""},
        {R"(txtfile\shell\open)", true, ""},
        {R"(txtfile\shell\print)", true, ""},
        {R"(txtfile\shell\play)", false, ""},
        {R"(txtfile\shell\op)", false, ""},
        {R"(txtfile\shell\open\command\x)", false, ""},
        {"txtfil", false, ""},
        {".doc", false, ""},
        {"expand", true, R"(%SystemRoot%\a.exe)"},
        {"nul", true, "a"},
        // A value without data reads as the empty text whatever its kind.
        {"empty number", true, ""},
        // The root, and the verbs directly below it that an empty ProgID leads to.
        {"", true, ""},
        {R"(\)", true, ""},
        {R"(\shell\open\command)", true, "root.exe"},
        {"shell", true, ""},
    };
    // A missing key reads as empty text without an error, just like a key that has no value, so
    // only KeyExists tells the two apart.
    for (const Case& c : cases) {
        EXPECT_EQ(reader.KeyExists(c.path), c.exists) << c.path;
        EXPECT_EQ(reader.ReadDefaultText(c.path), c.text) << c.path;
    }
}

TEST(MemoryAssociationReader, OnlyTextKindsReadAsText) {
    for (Type t : {Type::Bytes, Type::Number, Type::MultiText}) {
        // The value must hold data: a Number without any reads as empty text, as "empty number"
        // does above, and would not throw.
        MemoryAssociationReader reader{{"k", "data", t}};
        EXPECT_TRUE(reader.KeyExists("k"));
        try {
            reader.ReadDefaultText("K");
            // Reached only if the read returned, since a throw skips it.
            ADD_FAILURE() << "no error for kind " << static_cast<int>(t);
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Invalid data type for ''");
        }
    }
}

TEST(MemoryAssociationReader, AddReplacesAKeysValueWhateverItsCase) {
    MemoryAssociationReader reader;
    EXPECT_FALSE(reader.KeyExists(".txt"));
    reader.Add({".txt", "one"});
    reader.Add({".TXT", "two"});
    EXPECT_EQ(reader.ReadDefaultText(".txt"), "two");
    // NoValue clears the text "two" but leaves the key in place.
    reader.Add({".Txt", "", Type::NoValue});
    EXPECT_TRUE(reader.KeyExists(".txt"));
    EXPECT_EQ(reader.ReadDefaultText(".txt"), "");
}
