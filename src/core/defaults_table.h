// The rules of the Open-with defaults window: how the extension field reads, what it suggests,
// and whether Add takes a new row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/association.h"
#include "core/lists.h"

namespace vantrel {

// The extension field after a key release: a text that does not begin with '.' (also the empty
// text) gets one in front; any other text stays as typed.
std::string WithLeadingDot(std::string_view typed);

// The application suggested for an extension: the desktop's association, with "Self" where the
// association starts the file by itself (its program path is "%1"), so that the table holds only
// what the launcher knows. "?" when the extension has no association. The table's own rows are
// not consulted. Throws Error when the associations hold a value that is not text.
std::string SuggestedApplication(const AssociationReader& associations, std::string_view ext);

enum class DefaultsAddOutcome {
    Ignored,     // a field is empty, or the application is "?": nothing is said
    BarRefused,  // a text holds '|', which the stored record cannot keep
    Duplicate,   // a row has this extension already (same bytes, case counts)
    Added,
};

// Whether Add takes the row, in the order of its refusals: the silent ones first, then the '|'
// refusal, then the duplicate test over the rows as they stand (also extensions edited in place).
DefaultsAddOutcome CheckDefaultsAdd(const std::vector<DefaultsRow>& table, std::string_view ext,
                                    std::string_view app);

inline constexpr std::string_view kDuplicateExtensionMessage = "Duplicates not allowed";

}  // namespace vantrel
