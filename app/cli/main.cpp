/*
 * Entry point of the command-line tool: it takes the subcommand from the first argument and hands
 * the remaining arguments to its runner. A missing or unknown subcommand prints the usage to
 * stderr with exit status 2, matching the exit statuses that the usage text lists.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/commands.h"

namespace {

constexpr const char* kUsage =
    "usage: tervona-cli encode [--entry N] (--text STRING | --file PATH)\n"
    "       tervona-cli render --text CONTENT [--file PATH] [--config PATH]\n"
    "                          [--set NAME=VALUE]... --out BASE\n"
    "       tervona-cli --help\n"
    "  --set NAME=VALUE sets one settings column in its stored form.\n"
    "  Exit status: 0 done, 1 the work failed, 2 bad arguments.\n";

}  // namespace

bool asksForHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string command = argv[1];
    // The arguments after the program name and the command word.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Asked for, the usage is the output and no error.
    if (asksForHelp(command) || (args.size() == 1 && asksForHelp(args[0]))) {
        std::cout << kUsage;
        return 0;
    }
    if (command == "encode") return tervona::app::runEncodeCommand(args);
    if (command == "render") return tervona::app::runRenderCommand(args);
    // Any other command word counts as bad arguments.
    std::cerr << kUsage;
    return 2;
}
