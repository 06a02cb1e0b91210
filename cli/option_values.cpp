/*
 * Turns command-line option values into typed arguments. Each exported function returns a Take: a
 * callable that parses the value, writes it into the caller's variable and answers whether the
 * value was accepted. Every number goes through wholeNumber, so the limits are checked on the long
 * long before the value is cast to int or int64. The Takes capture only a reference, so the
 * variable must outlive its Take.
 */
#include "cli/option_values.h"

#include <charconv>

namespace tervona::cli {
namespace {

// No sheet has more rows or columns than this.
constexpr long long kMaxCell = 1000;

template <class Number, class Into>
Take numberTake(Into& into, long long low, long long high) {
    // A rejected value leaves `into` as it was; only an accepted number is written.
    return [&into, low, high](const std::string& value, std::string&) {
        const std::optional<long long> number = wholeNumber(value, low, high);
        if (number) into = Number(*number);
        return number.has_value();
    };
}

template <class Into>
Take textTake(Into& into) {
    return [&into](const std::string& value, std::string&) {
        into = value;
        return true;
    };
}

}  // namespace

std::optional<long long> wholeNumber(std::string_view text, long long low, long long high) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Fails on empty text, on trailing characters ("12a" stops at 'a', short of the end), on a
    // number too large for long long and on any value outside [low, high].
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

Take textInto(std::string& into) { return textTake(into); }
Take textInto(std::optional<std::string>& into) { return textTake(into); }

Take switchInto(bool& into) {
    // The assignment yields true, so a switch is always accepted.
    return [&into](const std::string&, std::string&) { return into = true; };
}

Take numberInto(int& into, long long low, long long high) { return numberTake<int>(into, low, high); }
Take numberInto(std::optional<int>& into, long long low, long long high) { return numberTake<int>(into, low, high); }
Take numberInto(std::optional<std::int64_t>& into, long long low, long long high) {
    return numberTake<std::int64_t>(into, low, high);
}

Take cellInto(std::optional<std::pair<int, int>>& into) {
    return [&into](const std::string& value, std::string&) {
        const std::string_view text(value);
        const auto comma = text.find(',');
        if (comma == std::string_view::npos) return false;
        // Splits at the first comma: "3,4" gives row 3, column 4, while "3,4,5" fails because the
        // column text "4,5" has characters left over.
        const auto row = wholeNumber(text.substr(0, comma), 1, kMaxCell);
        const auto column = wholeNumber(text.substr(comma + 1), 1, kMaxCell);
        if (!row || !column) return false;
        into = std::pair{int(*row), int(*column)};
        return true;
    };
}

Take rangesInto(std::optional<batch::ItemRanges>& into) {
    // `into` is overwritten even when parsing fails, and `why` receives the parser's message
    // either way.
    return [&into](const std::string& value, std::string& why) {
        QString error;
        into = batch::ItemRanges::parse(QString::fromStdString(value), &error);
        why = error.toStdString();
        return into.has_value();
    };
}

}  // namespace tervona::cli
