/*
 * Holds the one table of commands that main searches by name and helpText walks for the usage.
 */
#include "cli/commands.h"

namespace tervona::cli {

std::span<const Command> commands() {
    // Built on the first call; the array is static, so the returned span stays valid.
    static const Command list[] = {encodeCommand(), renderCommand(),  printCommand(),   batchCommand(),
                                   itemsCommand(),  journalCommand(), reprintCommand(), gradeCommand()};
    return list;
}

std::string helpText() {
    std::string text;
    for (const Command& command : commands()) text += usageText(command.syntax()) + '\n';
    return text +
           "usage: tervona-cli --version | --help\n"
           "Exit status: 0 done, 1 the work failed, 2 bad arguments. Full reference: man tervona-cli\n";
}

}  // namespace tervona::cli
