#include "core/text.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Only 'A' to 'Z' fold: the neighbours of the letter ranges differ from their lower-case
// partners by the same bit, and bytes above 127 are other encodings' letters, never folded.
TEST(Text, NamesMatchButForAsciiLetterCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Software\\Korvath", "SOFTWARE\\korvath", true},
        {".TXT", ".txt", true},
        {"", "", true},
        {"a", "ab", false},
        {"@", "`", false},
        {"[", "{", false},
        {"]", "}", false},
        {"\xC4", "\xE4", false},
        {"\xE4", "\xE4", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_EQ(FoldCase("AZaz@[`{\xC4\xFF"), "azaz@[`{\xC4\xFF");
}

TEST(Text, AKeyIsWithinItselfAndItsParentsOnly) {
    struct Case {
        const char* path;
        const char* key;
        bool within;
    } cases[] = {
        {"Software\\Korvath", "software\\korvath", true},
        {"Software\\Korvath\\Vantrel", "SOFTWARE\\KORVATH", true},
        {"Software\\KorvathX", "Software\\Korvath", false},
        {"Software", "Software\\Korvath", false},
        {"Other\\Korvath", "Software", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyWithin(c.path, c.key), c.within) << c.path << " in " << c.key;
}

}  // namespace
}  // namespace vantrel
