#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tervona::cli {

// Stores an option's value (empty for a switch) into the command's arguments;
// false when the value is refused, with the reason in `why` when there is more
// to say than the usage does.
using Take = std::function<bool(const std::string& value, std::string& why)>;

// One option of a command: the parser takes it by this row and the usage
// shows it from the same row, so the two cannot tell different stories.
struct Option {
    std::string_view name;   // "--qty"; a name without dashes is the argument before the options ("PICTURE")
    std::string_view value;  // what the usage calls its value ("N", "PATH"); empty for a switch
    std::string_view help;   // one line of the usage
    Take take;
};

// How a command reads its arguments: its form, its options and what must
// hold once all are taken (one source, one destination ...).
struct CommandSyntax {
    CommandSyntax(std::string_view command, std::string_view synopsis, std::vector<Option> options,
                  std::vector<std::string_view> notes = {})
        : command(command), synopsis(synopsis), options(std::move(options)), notes(std::move(notes)) {}

    std::string_view command;   // "batch"
    std::string_view synopsis;  // the form after the command's name
    std::vector<Option> options;
    std::vector<std::string_view> notes;  // lines after the options
    bool eachOnce = false;                // an option given twice is refused
    std::function<bool()> complete;       // false: a required option is missing or two exclude each other
};

// Takes `args` (those after the command's name) by the table. False, after a
// message naming the argument and the command's usage on stderr, when an
// option is unknown, lacks its value, has a value out of range, is repeated
// where that is refused, or the whole is incomplete.
bool parseArguments(const CommandSyntax& syntax, const std::vector<std::string>& args);

// The arguments `options` describes, taken from `args`; nothing after the
// message when parseArguments refuses them.
template <class Arguments>
std::optional<Arguments> parsedArguments(CommandSyntax (*options)(Arguments&), const std::vector<std::string>& args) {
    Arguments arguments;
    if (!parseArguments(options(arguments), args)) return std::nullopt;
    return arguments;
}

// "usage: tervona-cli COMMAND SYNOPSIS", then one line per option and the notes.
std::string usageText(const CommandSyntax& syntax);

// The syntax `options` describes, kept for its texts alone: its options would
// take into a value that is gone once this returns, so they take nothing.
template <class Arguments>
CommandSyntax describedSyntax(CommandSyntax (*options)(Arguments&)) {
    Arguments unused;
    CommandSyntax syntax = options(unused);
    for (Option& option : syntax.options) option.take = nullptr;
    syntax.complete = nullptr;
    return syntax;
}

}  // namespace tervona::cli
