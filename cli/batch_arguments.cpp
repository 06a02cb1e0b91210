#include "cli/batch_arguments.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <iostream>

namespace tervona::app {
namespace {

constexpr const char* kBatchUsage =
    "usage: tervona-cli batch (--serial START --qty N | --workbook PATH |\n"
    "                          --text-file PATH [--notes-file PATH])\n"
    "                         [--config PATH] [--set COLUMN=VALUE]...\n"
    "                         (--out-dir DIR | --print [--printer NAME]\n"
    "                          [--language zpl|tspl|driver] [--dpi 203|300|600]) [--start ROW,COLUMN]\n"
    "                         [--verify] [--report] [--from K] [--items RANGES]\n"
    "                         [--skip-made | --refuse-repeats]\n"
    "RANGES: item numbers and ranges from 1, such as 1-20,35,40-\n";
constexpr const char* kItemsUsage =
    "usage: tervona-cli items (--serial START --qty N | --workbook PATH |\n"
    "                          --text-file PATH [--notes-file PATH])\n"
    "                         [--config PATH] [--set COLUMN=VALUE]...\n";
// edt_qty holds at most five digits.
constexpr int kMaxQuantity = 99999;

const char* usage(const std::string& command) {
    return command == "batch" ? kBatchUsage : kItemsUsage;
}

std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> cell(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto row = wholeNumber(std::string_view(text).substr(0, comma), 1, 1000);
    const auto column = wholeNumber(std::string_view(text).substr(comma + 1), 1, 1000);
    if (!row || !column) return std::nullopt;
    return std::pair{*row, *column};
}

// Takes one option with a value; false when it is unknown or its value is bad.
bool takeValue(BatchArguments& parsed, const std::string& option, const std::string& value,
               bool withOutput) {
    if (option == "--serial") parsed.serialStart = value;
    else if (option == "--qty") {
        const auto quantity = wholeNumber(value, 0, kMaxQuantity);
        if (!quantity) return false;
        parsed.quantity = *quantity;
    } else if (option == "--text-file") parsed.textFile = value;
    else if (option == "--notes-file") parsed.notesFile = value;
    else if (option == "--workbook") parsed.workbook = value;
    else if (withOutput && option == "--out-dir") parsed.outDir = value;
    else if (withOutput && option == "--printer") parsed.printer = value;
    else if (withOutput && LanguageArguments::names(option)) return parsed.language.take(option, value);
    else if (withOutput && option == "--start") return bool(parsed.startCell = cell(value));
    else if (withOutput && option == "--from") {
        // Any item of any source (a workbook has up to 1,048,576 rows); one
        // beyond the source's last item is refused once the source is open.
        const auto from = wholeNumber(value, 1, std::numeric_limits<int>::max());
        if (!from) return false;
        parsed.fromItem = *from;
    } else if (withOutput && option == "--items") {
        QString error;
        parsed.items = batch::ItemRanges::parse(QString::fromStdString(value), &error);
        if (!parsed.items) std::cerr << "tervona-cli batch: " << error.toStdString() << '\n';
        return parsed.items.has_value();
    }
    else return parsed.settings.take(option, value);
    return true;
}

// The option without a value named `option`, or null.
bool* batchFlag(BatchArguments& parsed, const std::string& option) {
    if (option == "--print") return &parsed.print;
    if (option == "--verify") return &parsed.verify;
    if (option == "--report") return &parsed.report;
    if (option == "--skip-made") return &parsed.skipMade;
    if (option == "--refuse-repeats") return &parsed.refuseRepeats;
    return nullptr;
}

bool complete(const BatchArguments& parsed, const std::vector<std::string>& args, bool withOutput) {
    const bool qtyGiven = std::find(args.begin(), args.end(), "--qty") != args.end();
    const bool files = parsed.textFile || parsed.notesFile || parsed.workbook;
    const bool serial = parsed.serialStart && qtyGiven && !files;
    const bool text = parsed.textFile && !parsed.workbook && !parsed.serialStart && !qtyGiven;
    const bool workbook = parsed.workbook && !parsed.textFile && !parsed.notesFile && !parsed.serialStart && !qtyGiven;
    if (!serial && !text && !workbook) return false;
    if (!withOutput) return true;
    if ((parsed.printer || parsed.language.given()) && !parsed.print) return false;
    if (parsed.skipMade && parsed.refuseRepeats) return false;
    return parsed.outDir.has_value() != parsed.print;
}

}  // namespace

std::optional<BatchArguments> parseBatchArguments(const char* command,
                                                  const std::vector<std::string>& args,
                                                  bool withOutput) {
    BatchArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (bool* flag = withOutput ? batchFlag(parsed, args[i]) : nullptr) {
            *flag = true;
            continue;
        }
        if (i + 1 >= args.size() || !takeValue(parsed, args[i], args[i + 1], withOutput)) {
            std::cerr << "tervona-cli " << command << ": 参数 " << args[i]
                      << " 不认识、缺少值或值不在范围内，请对照下面的用法改正。（bad argument " << args[i] << "）\n"
                      << (withOutput ? kBatchUsage : kItemsUsage);
            return std::nullopt;
        }
        ++i;
    }
    if (!complete(parsed, args, withOutput)) {
        std::cerr << (withOutput ? kBatchUsage : kItemsUsage);
        return std::nullopt;
    }
    return parsed;
}

settings::Settings batchSettings(const BatchArguments& arguments) {
    SettingsArguments settings = arguments.settings;
    // The source options come first, so --set can still change what they set.
    std::vector<std::pair<std::string, std::string>> sources;
    if (arguments.serialStart) {
        sources = {{"edt_start", *arguments.serialStart},
                   {"edt_qty", std::to_string(arguments.quantity)},
                   {"cb_autoadd", "1"}};
    } else {
        sources = {{"cb_autoadd", "0"}};
    }
    settings.sets.insert(settings.sets.begin(), sources.begin(), sources.end());
    return startSettings(settings);
}

int settingsOrStatus(const BatchArguments& arguments, const char* command,
                     std::optional<settings::Settings>& settings) {
    try {
        settings = batchSettings(arguments);
        return 0;
    } catch (const std::invalid_argument& error) {
        std::cerr << "tervona-cli " << command << ": " << error.what() << '\n' << usage(command);
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "tervona-cli " << command << ": " << error.what() << '\n';
        return 1;
    }
}

}  // namespace tervona::app
