#include "cli.h"

#include <iostream>

namespace norix::cli {

int RunCompensate(const Arguments&) {
    std::cerr << "norix-cli: compensate is not available yet\n";
    return ExitFileError;
}

} // namespace norix::cli
