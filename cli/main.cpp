#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

constexpr const char* kUsage =
    "usage: tervona-cli encode [--entry N] (--text STRING | --file PATH)\n"
    "       tervona-cli render --text CONTENT [--file PATH] [--config PATH]\n"
    "                          [--set NAME=VALUE]... --out BASE\n"
    "       tervona-cli print --text CONTENT [--copies N] [--start ROW,COLUMN] [--printer NAME]\n"
    "                         [--config PATH] [--set COLUMN=VALUE]...\n"
    "       tervona-cli batch (--serial START --qty N | --workbook PATH |\n"
    "                          --text-file PATH [--notes-file PATH])\n"
    "                         [--config PATH] [--set COLUMN=VALUE]...\n"
    "                         (--out-dir DIR | --print [--printer NAME]) [--start ROW,COLUMN]\n"
    "                         [--verify] [--report] [--from K] [--items RANGES]\n"
    "                         [--skip-made | --refuse-repeats]\n"
    "       tervona-cli journal [--since DATE] [--content TEXT]\n"
    "       tervona-cli journal --run ID\n"
    "       tervona-cli reprint --run ID [--items 3-7,9] (--out-dir DIR | --print [--printer NAME])\n"
    "                         [--config PATH] [--set COLUMN=VALUE]...\n"
    "       tervona-cli items (--serial START --qty N | --workbook PATH |\n"
    "                          --text-file PATH [--notes-file PATH])\n"
    "                         [--config PATH] [--set COLUMN=VALUE]...\n"
    "       tervona-cli grade PICTURE.png [--content TEXT] [--entry N]\n"
    "       tervona-cli --version | --help\n"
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
    if (command == "--version") {
        std::cout << "tervona-cli " TERVONA_VERSION "\n";
        return 0;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Asked for, the usage is the output and no error.
    if (asksForHelp(command) || (args.size() == 1 && asksForHelp(args[0]))) {
        std::cout << kUsage;
        return 0;
    }
    if (command == "encode") return tervona::app::runEncodeCommand(args);
    if (command == "render") return tervona::app::runRenderCommand(args);
    if (command == "print") return tervona::app::runPrintCommand(args);
    if (command == "batch") return tervona::app::runBatchCommand(args);
    if (command == "items") return tervona::app::runItemsCommand(args);
    if (command == "grade") return tervona::app::runGradeCommand(args);
    if (command == "journal") return tervona::app::runJournalCommand(args);
    if (command == "reprint") return tervona::app::runReprintCommand(args);
    std::cerr << kUsage;
    return 2;
}
