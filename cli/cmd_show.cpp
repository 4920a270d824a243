#include "cli.h"

#include <iostream>

namespace norix::cli {

int RunShow(const Arguments&) {
    std::cerr << "norix-cli: show is not available yet\n";
    return ExitFileError;
}

} // namespace norix::cli
