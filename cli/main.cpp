#include <QtGlobal>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

bool asksForHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

// What the libraries say through Qt (libpng's warnings by way of the image
// reader, the image reader's own, the SQL drivers') is not for the operator:
// stderr carries the program's messages only. Every failure that matters
// reaches the program as a result, and is reported from there.
void dropLibraryMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
    using tervona::cli::Command;
    qInstallMessageHandler(dropLibraryMessage);
    if (argc < 2) {
        std::cerr << tervona::cli::helpText();
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--version") {
        std::cout << "tervona-cli " TERVONA_VERSION "\n";
        return 0;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Asked for, the usage is the output and no error.
    if (asksForHelp(name) || (args.size() == 1 && asksForHelp(args[0]))) {
        std::cout << tervona::cli::helpText();
        return 0;
    }
    const auto commands = tervona::cli::commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&name](const Command& c) { return c.name == name; });
    if (command != commands.end()) return command->run(args);
    std::cerr << "tervona-cli: 命令 " << name << " 不认识，请对照下面的用法改正。（unknown command " << name << "）\n"
              << tervona::cli::helpText();
    return 2;
}
