#pragma once
// What the commands on a project share: reading their arguments, and the
// way from a project file to a finished design run.

#include "cli.h"
#include "designsession.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norix::cli {

// Any "--" argument the command does not know is a usage error (a message on
// stderr and false): a mistyped "--json" must not silently give the other format.
bool CheckOptions(const Arguments& args, std::string_view command,
                  const std::vector<std::string_view>& optionsWithValue,
                  const std::vector<std::string_view>& flags);

// What a command on one project reads first: its options checked, the
// number locale and the project file. Nullopt after the message of the first
// fault, which is a usage error (ExitFileError).
struct ProjectCommand {
    NumberLocale locale;
    std::string path;
};
std::optional<ProjectCommand>
ReadProjectCommand(const Arguments& args, std::string_view command,
                   const std::vector<std::string_view>& optionsWithValue,
                   const std::vector<std::string_view>& flags);

// Opens the project into `session` as the identification page's Continue
// leaves it (a suggested core takes its ferrite grade from the switching
// frequency), checks it as the input pages' Continue does and runs the
// design. A file error prints its message and gives ExitFileError; a refused
// check prints "message (field)" and gives ExitRefused.
int OpenAndRunProject(const std::string& path, DesignSession& session);

// The same for a project already in the session (opened, or restored from a
// record read elsewhere): the identification page's Continue, the check and,
// when the check accepts it, the run. Prints nothing.
ValidationOutcome RunOpenedProject(DesignSession& session);

} // namespace norix::cli
