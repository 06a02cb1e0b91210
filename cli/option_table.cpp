/*
 * Parses a command's arguments by its option table and renders the same table as usage text. The
 * parser takes an optional leading positional, then switches or name-value pairs, calling each
 * option's take, and last the complete check. Any refusal prints the reason and the usage on
 * stderr and returns false.
 */
#include "cli/option_table.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace tervona::cli {
namespace {

// Where the options' help starts in the usage.
constexpr std::size_t kHelpColumn = 30;

bool isPositional(const Option& option) { return option.name.rfind("--", 0) != 0; }

const Option* optionNamed(const CommandSyntax& syntax, std::string_view name) {
    const auto found = std::find_if(syntax.options.begin(), syntax.options.end(), [name](const Option& option) {
        // Positional rows are skipped, so an argument spelled like a positional's name, such as
        // PICTURE, is not taken as an option.
        return !isPositional(option) && option.name == name;
    });
    return found == syntax.options.end() ? nullptr : &*found;
}

const Option* positionalOf(const CommandSyntax& syntax) {
    const auto found = std::find_if(syntax.options.begin(), syntax.options.end(), isPositional);
    return found == syntax.options.end() ? nullptr : &*found;
}

bool refused(const CommandSyntax& syntax, const std::string& message) {
    std::cerr << "tervona-cli " << syntax.command << ": " << message << '\n' << usageText(syntax);
    return false;
}

bool badArgument(const CommandSyntax& syntax, const std::string& argument, const std::string& value,
                 const std::string& why) {
    std::string given = argument;
    // The value is echoed only when one was read, so a missing-value error names the option alone.
    if (!value.empty()) given += ' ' + value;
    return refused(syntax, "参数 " + argument + " 不认识、缺少值或值不在范围内" + (why.empty() ? "" : "（" + why + "）") +
                               "，请对照下面的用法改正。（bad argument " + given + "）");
}

}  // namespace

bool parseArguments(const CommandSyntax& syntax, const std::vector<std::string>& args) {
    std::set<std::string_view> given;
    std::size_t i = 0;
    // The argument before the options, as a file name, never one that looks like an option.
    if (const Option* positional = positionalOf(syntax); positional && !args.empty() && args[0].rfind("--", 0) != 0) {
        std::string why;
        if (!positional->take(args[0], why)) return badArgument(syntax, args[0], {}, why);
        i = 1;
    }
    for (; i < args.size(); ++i) {
        std::string why;
        const std::string& name = args[i];
        const Option* option = optionNamed(syntax, name);
        if (option == nullptr) return badArgument(syntax, name, {}, {});
        // Without eachOnce a repeated option is taken again, its take deciding what the second
        // value does.
        if (syntax.eachOnce && !given.insert(option->name).second)
            return refused(syntax, "参数 " + name + " 只能给一次，请对照下面的用法改正。（" + name + " given twice）");
        if (option->value.empty()) {
            // A switch's take result is ignored, so a switch is never refused.
            option->take({}, why);
            continue;
        }
        // The option is the last argument, so its value is missing.
        if (i + 1 >= args.size()) return badArgument(syntax, name, {}, "缺少值");
        const std::string& value = args[++i];
        if (!option->take(value, why)) return badArgument(syntax, name, value, why);
    }
    // Run only after every argument is taken, as it judges their combination.
    if (syntax.complete && !syntax.complete())
        return refused(syntax, "参数不全，或给了不能一起用的参数，请对照下面的用法改正。（incomplete arguments）");
    return true;
}

std::string usageText(const CommandSyntax& syntax) {
    std::string text = "usage: tervona-cli " + std::string(syntax.command) + ' ' + std::string(syntax.synopsis) + '\n';
    for (const Option& option : syntax.options) {
        std::string line = "  " + std::string(option.name);
        if (!option.value.empty()) line += ' ' + std::string(option.value);
        // Pads to column 30, or one space past a longer name: "  --items RANGES" (16 characters)
        // is padded to 30 before its help.
        line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
        text += line + std::string(option.help) + '\n';
    }
    for (const std::string_view note : syntax.notes) text += "  " + std::string(note) + '\n';
    return text;
}

}  // namespace tervona::cli
