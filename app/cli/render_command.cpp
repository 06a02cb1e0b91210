#include "app/cli/commands.h"

#include <iostream>

namespace tervona::app {

int runRenderCommand(const std::vector<std::string>&) {
    std::cerr << "tervona-cli: render is not available yet\n";
    return 1;
}

}  // namespace tervona::app
