#include "designrun.h"

#include "projectfile.h"
#include "projectinputs.h"

#include <algorithm>
#include <filesystem>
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

ValidationOutcome RunProjectRecord(const ProjectRecord& record, const NumberLocale& locale,
                                   DesignRun& run) {
    const RestoreOutcome restored = RestoreInputs(record, ProjectInputs{}, locale);
    run.spec = SpecFromInputs(restored.inputs);
    run.identity = restored.inputs.identity;
    if (run.spec.CoreChoice == CoreSource::Suggested && !IsEmptyEntry(run.spec.Swfrequ))
        run.spec.Grade = GradeForFrequencyShort(run.spec.Swfrequ, locale);

    run.engine.setLocale(locale);
    ValidationContext context;
    context.lastDeviceIndex = restored.inputs.DeviceIndex;
    const ValidationOutcome check = run.engine.ValidateSpecification(run.spec, context);
    if (check.accepted)
        run.engine.RunDesignEngine(run.spec);
    return check;
}

int OpenAndRunProject(const std::string& path, const NumberLocale& locale, DesignRun& run) {
    ProjectRecord record;
    const FileOutcome read = ReadFileIntoRecord(path, record);
    if (!read.ok()) {
        std::cerr << "norix-cli: " << read.error << '\n';
        return ExitFileError;
    }
    run.title = std::filesystem::path(path).filename().string();
    const ValidationOutcome check = RunProjectRecord(record, locale, run);
    if (!check.accepted) {
        std::cerr << "norix-cli: " << check.message << " (" << check.focusField << ")\n";
        return ExitRefused;
    }
    return ExitOk;
}

} // namespace norix::cli
