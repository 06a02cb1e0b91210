// Fractions such as "# ?/?", "# ??/??" and "# ?/8".
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/workbook/format_code.h"

namespace tervona::batch::workbook {
namespace {

using Tokens = std::vector<FormatToken>;

bool isDigitSlot(TokenKind kind) {
    return kind == TokenKind::Zero || kind == TokenKind::Hash || kind == TokenKind::Question;
}

struct Fraction {
    long long numerator = 0;
    long long denominator = 1;
};

// The closest fraction with a denominator up to `limit` (continued fractions).
Fraction closest(double value, long long limit) {
    Fraction best{std::llround(value), 1};
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double x = value;
    for (int step = 0; step < 64; ++step) {
        const double whole = std::floor(x);
        const long long a = static_cast<long long>(whole);
        const long long q2 = a * q1 + q0;
        if (q2 > limit) {
            // The best fraction may lie between two convergents.
            const long long k = q1 > 0 ? (limit - q0) / q1 : 0;
            const Fraction between{k * p1 + p0, k * q1 + q0};
            if (k > 0 && std::fabs(double(between.numerator) / double(between.denominator) - value) <
                             std::fabs(double(best.numerator) / double(best.denominator) - value))
                best = between;
            break;
        }
        const long long p2 = a * p1 + p0;
        best = {p2, q2};
        p0 = p1; q0 = q1; p1 = p2; q1 = q2;
        if (x - whole < 1e-12) break;
        x = 1 / (x - whole);
    }
    return best;
}

// Digits right-aligned in the slots (spaces for ?), extra digits in front.
std::string fillRight(long long number, std::size_t slots, const Tokens& tokens, std::size_t from, bool showZero) {
    std::string digits = number == 0 && !showZero ? "" : std::to_string(number);
    std::string text;
    for (std::size_t k = digits.size(); k < slots; ++k) {
        const TokenKind kind = tokens[from + k - digits.size()].kind;
        text += kind == TokenKind::Zero ? "0" : kind == TokenKind::Question ? " " : "";
    }
    return text + digits;
}

}  // namespace

std::string renderFraction(const Tokens& tokens, std::size_t slashAt, double value) {
    std::size_t numeratorFrom = slashAt;
    while (numeratorFrom > 0 && isDigitSlot(tokens[numeratorFrom - 1].kind)) --numeratorFrom;
    std::size_t wholeEnd = numeratorFrom;
    bool hasWhole = false;
    for (std::size_t i = 0; i < numeratorFrom; ++i)
        if (isDigitSlot(tokens[i].kind)) { hasWhole = true; wholeEnd = i + 1; }
    std::size_t denominatorEnd = slashAt + 1;
    while (denominatorEnd < tokens.size() && isDigitSlot(tokens[denominatorEnd].kind)) ++denominatorEnd;
    const std::size_t denominatorSlots = denominatorEnd - slashAt - 1;
    long long fixedDenominator = 0;
    if (denominatorSlots == 0 && denominatorEnd < tokens.size() && tokens[denominatorEnd].kind == TokenKind::Literal)
        fixedDenominator = std::atoll(tokens[denominatorEnd].text.c_str());

    double whole = hasWhole ? std::floor(value) : 0;
    const double rest = value - whole;
    Fraction fraction = fixedDenominator > 0
        ? Fraction{std::llround(rest * double(fixedDenominator)), fixedDenominator}
        : closest(rest, static_cast<long long>(std::pow(10.0, double(std::min<std::size_t>(denominatorSlots, 9)))) - 1);
    if (hasWhole && fraction.numerator == fraction.denominator) { whole += 1; fraction.numerator = 0; }

    std::string text;
    for (std::size_t i = 0; i < wholeEnd; ++i) {
        if (tokens[i].kind == TokenKind::Literal) text += tokens[i].text;
        else if (isDigitSlot(tokens[i].kind) && i + 1 == wholeEnd) {
            std::size_t slots = 0, first = i;
            while (first > 0 && isDigitSlot(tokens[first - 1].kind)) --first;
            slots = i + 1 - first;
            text += fillRight(static_cast<long long>(whole), slots, tokens, first, !hasWhole || fraction.numerator == 0);
        }
    }
    std::string fractionText;
    for (std::size_t i = wholeEnd; i < numeratorFrom; ++i)
        if (tokens[i].kind == TokenKind::Literal) fractionText += tokens[i].text;
    fractionText += fillRight(fraction.numerator, slashAt - numeratorFrom, tokens, numeratorFrom, true) + "/";
    if (fixedDenominator > 0) fractionText += tokens[denominatorEnd].text;
    else {
        const std::string digits = std::to_string(fraction.denominator);
        fractionText += digits + std::string(denominatorSlots > digits.size() ? denominatorSlots - digits.size() : 0, ' ');
    }
    // A whole number shows no fraction: blanks keep the column aligned.
    if (hasWhole && fraction.numerator == 0) fractionText = std::string(fractionText.size(), ' ');
    text += fractionText;
    for (std::size_t i = fixedDenominator > 0 ? denominatorEnd + 1 : denominatorEnd; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Literal) text += tokens[i].text;
    return text;
}

}  // namespace tervona::batch::workbook
