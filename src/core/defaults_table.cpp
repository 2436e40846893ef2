/*
 * Pure rules over the texts and rows handed in: no table is changed here, so a row answered with
 * Added still has to be inserted by the caller.
 */
#include "core/defaults_table.h"

#include "core/launch_command.h"

namespace vantrel {

std::string WithLeadingDot(std::string_view typed) {
    // Only the first character counts: "tar.gz" becomes ".tar.gz", and the empty text becomes ".",
    // which CheckDefaultsAdd no longer sees as empty.
    if (!typed.empty() && typed.front() == '.') {
        return std::string(typed);
    }
    // Built up rather than as "." + text, which g++ 12 at -O2 and above warns about wrongly.
    std::string dotted(1, '.');
    dotted += typed;
    return dotted;
}

std::string SuggestedApplication(const AssociationReader& associations, std::string_view ext) {
    return DefaultAppOrSelf(associations, ext);
}

DefaultsAddOutcome CheckDefaultsAdd(const std::vector<DefaultsRow>& table, std::string_view ext,
                                    std::string_view app) {
    if (ext.empty() || app.empty() || app == kNoApplication) {
        return DefaultsAddOutcome::Ignored;
    }
    if (HoldsBar(ext) || HoldsBar(app)) {
        return DefaultsAddOutcome::BarRefused;
    }
    for (const DefaultsRow& row : table) {
        if (row.Ext == ext) {
            return DefaultsAddOutcome::Duplicate;
        }
    }
    return DefaultsAddOutcome::Added;
}

}  // namespace vantrel
