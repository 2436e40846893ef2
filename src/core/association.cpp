/*
 * Turns a file's path into the text of the application that opens it. ResolveOpenWith tries the
 * user's rows and then DefaultAppOrSelf, which relies on GetDefaultApp to read the associations
 * and on ProgramPathOfCommand to cut the command line down. What the reader throws passes through
 * to the caller.
 */
#include "core/association.h"

#include <algorithm>

#include "core/launch_command.h"

namespace vantrel {

std::string ProgramPathOfCommand(std::string_view command) {
    if (command.empty()) {
        return {};
    }
    switch (command.front()) {
        case '"': {
            std::string_view rest = command.substr(1);
            // Without a closing quote find gives npos, and substr then takes everything that is
            // left.
            return std::string(rest.substr(0, rest.find('"')));
        }
        case '?':
            // Also how the "no application" sentinel comes through unchanged.
            return std::string(command);
        default:
            return std::string(command.substr(0, command.find(' ')));
    }
}

std::string GetDefaultApp(const AssociationReader& reader, std::string_view ext) {
    // This stays in place only when neither verb exists. An open verb with an empty command
    // replaces it by an empty text, and play is not tried.
    std::string command(kNoApplication);
    const std::string progId = reader.ReadDefaultText(ext);
    const std::string shell = progId + "\\shell";
    // Only open, then play: not the verb the shell key may name as its default, not other verbs.
    if (reader.KeyExists(shell + "\\open")) {
        command = reader.ReadDefaultText(shell + "\\open\\command");
    } else if (reader.KeyExists(shell + "\\play")) {
        command = reader.ReadDefaultText(shell + "\\play\\command");
    }
    return ProgramPathOfCommand(command);
}

std::string DefaultAppOrSelf(const AssociationReader& reader, std::string_view ext) {
    std::string app = GetDefaultApp(reader, ext);
    // The arguments are already cut off here, so a command such as "%1" %* with its quotes also
    // arrives as a bare %1.
    if (app == "%1") {
        return std::string(kSelfApplication);
    }
    return app;
}

std::string ResolveOpenWith(std::string_view path, bool fileExists,
                            const std::vector<DefaultsRow>& defaults,
                            const AssociationReader& reader) {
    if (!fileExists) {
        return std::string(kNoApplication);
    }
    const std::string ext = ExtractFileExt(path);
    std::string app;
    auto row = std::find_if(defaults.begin(), defaults.end(),
                            [&](const DefaultsRow& r) { return r.Ext == ext; });
    if (row != defaults.end()) {
        app = row->App;
    }
    if (app.empty()) {
        app = DefaultAppOrSelf(reader, ext);
    }
    return app;
}

}  // namespace vantrel
