/*
 * Checks the steps for adding a row to the table of default applications: the typed extension gets
 * its dot, an application is suggested from the associations, and the pair is accepted or refused.
 * The steps meet in "?", which the suggestion gives when nothing is found and the add check
 * ignores. Extensions compare by exact case in the table, but not in the associations.
 */
#include "core/defaults_table.h"

#include <gtest/gtest.h>

#include "support/memory_association_reader.h"

using namespace vantrel;
using Outcome = DefaultsAddOutcome;

// The first character decides and nothing is trimmed, so " .txt" gains a dot before its blank, and
// an empty text becomes a lone dot.
TEST(DefaultsTable, LeadingDot) {
    struct Case {
        std::string typed, want;
    } const cases[] = {
        {"", "."},           {"t", ".t"},  {"txt", ".txt"},   {".txt", ".txt"},  {".", "."},
        {" .txt", ". .txt"}, {"..", ".."}, {"t.xt", ".t.xt"}, {"\xFF", ".\xFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithLeadingDot(c.typed), c.want) << c.typed;
}

// There is no file here, just an extension, so "Self" rests on the command's program being exactly
// %1, quoted or not.
TEST(DefaultsTable, SuggestionShowsSelfForAFileThatStartsByItself) {
    const MemoryAssociationReader associations = {
        {".txt", "textfile"},
        {R"(textfile\shell\open\command)", "/usr/bin/editor %1"},
        {".sh", "script"},
        {R"(script\shell\open\command)", R"("%1" %*)"},
        {".odd", "odd"},
        {R"(odd\shell\open\command)", "%1x"},
        {".bad", std::string("\x01\0\0\0", 4), AssociationValueType::Number},
    };
    EXPECT_EQ(SuggestedApplication(associations, ".txt"), "/usr/bin/editor");
    EXPECT_EQ(SuggestedApplication(associations, ".TXT"), "/usr/bin/editor");
    EXPECT_EQ(SuggestedApplication(associations, ".sh"), "Self");
    EXPECT_EQ(SuggestedApplication(associations, ".odd"), "%1x");
    EXPECT_EQ(SuggestedApplication(associations, ".none"), "?");
    EXPECT_EQ(SuggestedApplication(associations, "."), "?");
    EXPECT_THROW(SuggestedApplication(associations, ".bad"), Error);
}

// Empty parts and an application of exactly "?" are dealt with first, then '|' in either part,
// then the duplicate test, which looks at the extension alone. The table is const, so Added is a
// verdict and each case meets the same two rows.
TEST(DefaultsTable, AddRefusesInItsOrder) {
    const std::vector<DefaultsRow> table = {{".txt", "/usr/bin/editor"}, {"doc", "/usr/bin/w"}};
    struct Case {
        std::string ext, app;
        Outcome want;
    } const cases[] = {
        {"", "/usr/bin/x", Outcome::Ignored},
        {".new", "", Outcome::Ignored},
        {"", "", Outcome::Ignored},
        // "?" is refused silently, before the duplicate test and the '|' test.
        {".txt", "?", Outcome::Ignored},
        {".a|b", "?", Outcome::Ignored},
        {"", "/a|b", Outcome::Ignored},
        // '|' before the duplicate test.
        {".txt", "/opt/a|b", Outcome::BarRefused},
        {".a|b", "/usr/bin/x", Outcome::BarRefused},
        {".txt", "/usr/bin/other", Outcome::Duplicate},
        {"doc", "Self", Outcome::Duplicate},     // an extension edited in place without its dot
        {".TXT", "/usr/bin/x", Outcome::Added},  // case counts
        {".doc", "/usr/bin/x", Outcome::Added},
        {".txt ", "/usr/bin/x", Outcome::Added},  // nothing is trimmed
        {".new", "?x", Outcome::Added},
        {".new", "%1", Outcome::Added},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckDefaultsAdd(table, c.ext, c.app), c.want) << c.ext << " / " << c.app;
    EXPECT_EQ(CheckDefaultsAdd({}, ".txt", "/usr/bin/editor"), Outcome::Added);
}
