#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_start.h"
#include "cli/option_table.h"

namespace tervona::cli {

// A command of tervona-cli: it takes the arguments after its name and returns
// the exit status: 0 done, 1 the work failed (message on stderr), 2 bad
// arguments (message and usage on stderr).
struct Command {
    std::string_view name;
    std::function<int(const std::vector<std::string>& args)> run;
    std::function<CommandSyntax()> syntax;  // its options, for the usage
};

// How a command's work starts: as it is, or as runWithLabelFonts starts it
// (an offscreen application with the program's fonts, an exception told on
// stderr with the exit status 1).
enum class Start { Plain, WithLabelFonts };

// The command `options` describes: its arguments taken by that table, then
// `work` done with them.
template <class Arguments>
Command commandOf(CommandSyntax (*options)(Arguments&), int (*work)(const Arguments&), Start start) {
    const CommandSyntax described = describedSyntax(options);
    const std::string_view name = described.command;
    auto run = [options, work, start, name](const std::vector<std::string>& args) {
        const std::optional<Arguments> arguments = parsedArguments(options, args);
        if (!arguments) return 2;
        if (start == Start::Plain) return work(*arguments);
        return runWithLabelFonts(name, [&] { return work(*arguments); });
    };
    return {name, run, [options] { return describedSyntax(options); }};
}

Command encodeCommand();
Command renderCommand();
Command printCommand();
Command batchCommand();
Command itemsCommand();
Command journalCommand();
Command reprintCommand();
Command gradeCommand();

// Every command of tervona-cli, in the order the usage shows them.
std::span<const Command> commands();

// What --help prints: every command's usage, then the program's own options.
std::string helpText();

}  // namespace tervona::cli
