// norix-cli spice: open a project, run the design and write the ngspice
// netlist of its power stage at a mains voltage.

#include "cli.h"
#include "designrun.h"
#include "spicenetlist.h"

#include <fstream>
#include <iostream>

namespace norix::cli {

namespace {

const std::vector<std::string_view> OptionsWithValue = {"--decimal", "--vmains", "-o"};

} // namespace

int RunSpice(const Arguments& args) {
    // "-o" is not a "--" option, so the option check lets it through; check it here.
    if (HasFlag(args, "-o") && !OptionValue(args, "-o")) {
        std::cerr << "norix-cli: -o needs a value\n";
        return ExitFileError;
    }
    const auto command = ReadProjectCommand(args, "spice", OptionsWithValue, {});
    if (!command)
        return ExitFileError;
    const auto& [locale, path] = *command;

    std::optional<double> mains;
    if (const auto text = OptionValue(args, "--vmains")) {
        mains = TryToNumber(*text, locale);
        if (!mains) {
            std::cerr << "norix-cli: --vmains takes a mains voltage in V, not \"" << *text
                      << "\"\n";
            return ExitFileError;
        }
    }

    DesignSession session(locale);
    if (const int code = OpenAndRunProject(path, session); code != ExitOk)
        return code;
    const SpiceNetlist netlist =
        WriteSpiceNetlist(session.title(), session.spec(), session.engine(), mains);
    if (!netlist.ok()) {
        std::cerr << "norix-cli: " << netlist.error << '\n';
        return ExitRefused;
    }

    const auto output = OptionValue(args, "-o");
    if (!output) {
        std::cout << netlist.text;
        return ExitOk;
    }
    std::ofstream file(*output, std::ios::binary | std::ios::trunc);
    file << netlist.text;
    file.close();
    if (!file) {
        std::cerr << "norix-cli: could not write " << *output << '\n';
        return ExitFileError;
    }
    return ExitOk;
}

} // namespace norix::cli
