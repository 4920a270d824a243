#include "designrun.h"

#include <algorithm>
#include <iostream>

namespace norix::cli {

bool CheckOptions(const Arguments& args, std::string_view command,
                  const std::vector<std::string_view>& optionsWithValue,
                  const std::vector<std::string_view>& flags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0)
            continue;
        if (std::find(optionsWithValue.begin(), optionsWithValue.end(), arg) !=
            optionsWithValue.end()) {
            if (i + 1 >= args.size()) {
                std::cerr << "norix-cli: " << arg << " needs a value\n";
                return false;
            }
            ++i;
        } else if (std::find(flags.begin(), flags.end(), arg) == flags.end()) {
            std::cerr << "norix-cli: " << command << " does not know the option \"" << arg
                      << "\"\n";
            return false;
        }
    }
    return true;
}

std::optional<ProjectCommand>
ReadProjectCommand(const Arguments& args, std::string_view command,
                   const std::vector<std::string_view>& optionsWithValue,
                   const std::vector<std::string_view>& flags) {
    if (!CheckOptions(args, command, optionsWithValue, flags))
        return std::nullopt;
    const auto locale = LocaleFromArguments(args, std::cerr);
    if (!locale)
        return std::nullopt;
    const auto path = FirstPositional(args, optionsWithValue);
    if (!path) {
        std::cerr << "norix-cli: " << command << " needs a project file (FILE.sro)\n";
        return std::nullopt;
    }
    return ProjectCommand{*locale, *path};
}

ValidationOutcome RunOpenedProject(DesignSession& session) {
    session.prepareHeadlessContinue();
    const ValidationOutcome check = session.check(session.spec().DeviceIndex);
    if (check.accepted)
        session.run();
    return check;
}

int OpenAndRunProject(const std::string& path, DesignSession& session) {
    const OpenOutcome opened = session.open(path);
    if (!opened.file.ok()) {
        std::cerr << "norix-cli: " << opened.file.error << '\n';
        return ExitFileError;
    }
    const ValidationOutcome check = RunOpenedProject(session);
    if (!check.accepted) {
        std::cerr << "norix-cli: " << check.message << " (" << check.focusField << ")\n";
        return ExitRefused;
    }
    return ExitOk;
}

} // namespace norix::cli
