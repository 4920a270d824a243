#include "cli.h"

#include <iostream>

namespace norix::cli {

int RunCompute(const Arguments&) {
    std::cerr << "norix-cli: compute is not available yet\n";
    return ExitFileError;
}

} // namespace norix::cli
