/*
 * The encode subcommand reports on stderr that it is not available and exits with status 1,
 * whatever its arguments.
 */
#include "app/cli/commands.h"

#include <iostream>

namespace tervona::app {

int runEncodeCommand(const std::vector<std::string>&) {
    std::cerr << "tervona-cli: encode is not available yet\n";
    return 1;
}

}  // namespace tervona::app
