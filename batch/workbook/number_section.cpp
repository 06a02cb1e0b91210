/*
 * Renders a non-negative number through one number section. resolveCommas first rewrites the
 * tokens: each comma becomes thousands grouping, a division by 1000 or a shown comma, and each
 * percent sign multiplies the scale by 100. renderNumberSection then scales the value. The first
 * exponent or slash that follows a digit slot, or a General token, decides the form; otherwise the
 * value is rounded to as many decimals as there are slots after the point. DigitFiller places the
 * digits of the rounded value into the slots, both for plain numbers and for the mantissa and
 * exponent of scientific ones.
 */
#include "batch/workbook/number_section.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "batch/workbook/decimal_digits.h"

namespace tervona::batch::workbook {
namespace {

using Tokens = std::vector<FormatToken>;

bool isDigitSlot(TokenKind kind) {
    return kind == TokenKind::Zero || kind == TokenKind::Hash || kind == TokenKind::Question;
}

// What one digit slot shows when the number has no digit left for it.
std::string padding(TokenKind kind) {
    // A 0 slot shows 0, a ? slot shows a space that keeps the width, and a # slot shows nothing.
    return kind == TokenKind::Zero ? "0" : kind == TokenKind::Question ? " " : "";
}

bool hasDigitSlot(const Tokens& tokens, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (isDigitSlot(tokens[i].kind)) return true;
    return false;
}

// A section's tokens with the commas resolved: a comma between digit slots
// groups thousands (it is dropped and `thousands` set), a comma after the
// last digit slot divides by 1000, any other comma is shown.
struct Layout {
    Tokens tokens;
    bool thousands = false;
    double scale = 1;
};

Layout resolveCommas(const Tokens& tokens) {
    Layout layout;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const FormatToken& token = tokens[i];
        if (token.kind == TokenKind::Percent) layout.scale *= 100;
        if (token.kind != TokenKind::Comma) { layout.tokens.push_back(token); continue; }
        // Each comma of a run is still handled on its own; the run is skipped only to see what
        // follows it. So "0,," divides by 1000 twice.
        std::size_t next = i + 1;
        while (next < tokens.size() && tokens[next].kind == TokenKind::Comma) ++next;
        const bool slotBefore = hasDigitSlot(tokens, 0, i);
        const bool slotAfter = next < tokens.size() && isDigitSlot(tokens[next].kind);
        // In "#,##0" the comma has a slot on each side and only sets thousands. "0," divides by
        // 1000, and ",0" shows its comma as written.
        if (slotBefore && slotAfter) layout.thousands = true;
        else if (slotBefore) layout.scale /= 1000;
        else layout.tokens.push_back({TokenKind::Literal, ","});
    }
    return layout;
}

// Fills digit slots: the integer digits from the right (the leftmost slot
// takes every digit left over), the fraction digits from the left with
// trailing zeros dropped where the slot is # or ?.
class DigitFiller {
public:
    DigitFiller(const Tokens& tokens, std::size_t from, std::size_t to, bool thousands)
        : tokens_(tokens), from_(from), to_(to), thousands_(thousands) {}

    std::string fill(const DecimalDigits& digits) const {
        std::size_t point = to_;
        for (std::size_t i = from_; i < to_; ++i)
            if (tokens_[i].kind == TokenKind::Point) { point = i; break; }
        std::vector<std::string> shown(to_ - from_);
        const bool hasIntegerSlot = hasDigitSlot(tokens_, from_, point);
        if (hasIntegerSlot) fillInteger(digits.integer, point, shown);
        fillFraction(digits.fraction, point, shown);
        std::string text;
        for (std::size_t i = from_; i < to_; ++i) {
            const FormatToken& token = tokens_[i];
            // With no slot before the point, as in ".00", the integer digits are written where the
            // point stands.
            if (token.kind == TokenKind::Point) text += (hasIntegerSlot ? "" : digits.integer) + (fractionShown(shown, point) ? "." : "");
            else if (isDigitSlot(token.kind)) text += shown[i - from_];
            else if (token.kind == TokenKind::Literal) text += token.text;
            else if (token.kind == TokenKind::Percent) text += "%";
            else if (token.kind == TokenKind::Slash) text += "/";
        }
        return text;
    }

private:
    // The point is left out when no decimal place shows anything (5 in
    // "0.###" is "5"), as the spreadsheet that made the fixtures shows it.
    bool fractionShown(const std::vector<std::string>& shown, std::size_t point) const {
        bool anySlot = false;
        for (std::size_t i = point + 1; i < to_; ++i) {
            if (!isDigitSlot(tokens_[i].kind)) continue;
            anySlot = true;
            if (!shown[i - from_].empty()) return true;
        }
        return !anySlot;
    }

    void fillInteger(const std::string& integer, std::size_t point, std::vector<std::string>& shown) const {
        std::size_t first = point;
        for (std::size_t i = from_; i < point; ++i)
            if (isDigitSlot(tokens_[i].kind)) { first = i; break; }
        std::size_t left = integer.size();  // digits not yet placed
        std::size_t position = 0;           // place value of the next digit
        // Slots are walked right to left from the point. Each takes one digit, or its padding once
        // the digits run out, and the leftmost takes every digit left over. For 1234567 through
        // "#,##0" (slots ###0 after resolveCommas), 7, 6 and 5 fill the three right slots. The
        // leftmost then takes 4 followed by a comma, then 3 and 2, then 1 followed by a comma,
        // giving "1,234,567".
        for (std::size_t i = point; i-- > first;) {
            if (!isDigitSlot(tokens_[i].kind)) continue;
            std::string& slot = shown[i - from_];
            const bool leftmost = i == first;
            do {
                std::string digit = left > 0 ? std::string(1, integer[--left]) : padding(tokens_[i].kind);
                // A # slot with no digit left adds nothing, so leading # slots vanish.
                if (digit.empty()) break;
                // Grouping counts the places filled, padding included, but never puts a comma
                // after the space of a ? slot.
                if (thousands_ && position > 0 && position % 3 == 0 && digit != " ") digit += ",";
                slot.insert(0, digit);
                ++position;
            } while (leftmost && left > 0);
        }
    }

    void fillFraction(const std::string& fraction, std::size_t point, std::vector<std::string>& shown) const {
        std::size_t next = 0;
        std::vector<std::size_t> slots;
        for (std::size_t i = point; i < to_; ++i) {
            if (!isDigitSlot(tokens_[i].kind)) continue;
            shown[i - from_] = next < fraction.size() ? std::string(1, fraction[next]) : "0";
            ++next;
            slots.push_back(i);
        }
        // From the rightmost decimal slot leftwards, zeros in # and ? slots become their padding
        // until a nonzero digit or a 0 slot is met. For 1.5 through "0.0##" the slots hold 5, 0
        // and 0, and the result is "1.5".
        for (std::size_t k = slots.size(); k-- > 0;) {
            const TokenKind kind = tokens_[slots[k]].kind;
            if (shown[slots[k] - from_] != "0" || kind == TokenKind::Zero) break;
            shown[slots[k] - from_] = padding(kind);
        }
    }

    const Tokens& tokens_;
    std::size_t from_, to_;
    bool thousands_;
};

int countFractionSlots(const Tokens& tokens, std::size_t from, std::size_t to) {
    int count = 0;
    bool afterPoint = false;
    for (std::size_t i = from; i < to; ++i) {
        if (tokens[i].kind == TokenKind::Point) afterPoint = true;
        else if (afterPoint && isDigitSlot(tokens[i].kind)) ++count;
    }
    return count;
}

int countIntegerSlots(const Tokens& tokens, std::size_t to, bool& hasHash) {
    int count = 0;
    for (std::size_t i = 0; i < to && tokens[i].kind != TokenKind::Point; ++i) {
        if (isDigitSlot(tokens[i].kind)) ++count;
        if (tokens[i].kind == TokenKind::Hash) hasHash = true;
    }
    return count;
}

std::string renderScientific(const Layout& layout, std::size_t exponentAt, double value) {
    const Tokens& tokens = layout.tokens;
    bool hasHash = false;
    // A format with no integer slot, such as ".0E+0", is scaled as if it had one.
    const int integerSlots = std::max(1, countIntegerSlots(tokens, exponentAt, hasHash));
    const int decimals = countFractionSlots(tokens, 0, exponentAt);
    int exponent = 0;
    if (value > 0) {
        // For 12345 through "0.00E+00" the magnitude and the exponent are both 4, giving
        // "1.23E+04". Through "##0.0E+0" the exponent is floor(4 / 3) * 3 = 3, giving "12.3E+3".
        // The floor keeps negative magnitudes right: -4 gives -6, not -3.
        const int magnitude = int(std::floor(std::log10(value)));
        // ##0.0E+0 keeps the exponent a multiple of the integer slots (engineering).
        exponent = hasHash && integerSlots > 1
                       ? int(std::floor(double(magnitude) / integerSlots)) * integerSlots
                       : magnitude - (integerSlots - 1);
    }
    DecimalDigits mantissa = roundDecimal(value / std::pow(10.0, exponent), decimals);
    if (mantissa.integer.size() > std::size_t(integerSlots) && !(hasHash && integerSlots > 1)) {
        ++exponent;  // 9.99 rounded up to 10.0
        mantissa = roundDecimal(value / std::pow(10.0, exponent), decimals);
    }
    std::string text = DigitFiller(tokens, 0, exponentAt, layout.thousands).fill(mantissa);
    // The exponent shows "+" only when the E token's text is "+"; a negative exponent always shows
    // "-".
    const bool showPlus = tokens[exponentAt].text == "+";
    text += "E";
    text += exponent < 0 ? "-" : showPlus ? "+" : "";
    const DecimalDigits power{std::to_string(std::abs(exponent)), {}};
    // A zero exponent fills the exponent slots from no digits at all, so each 0 slot shows 0, as
    // in "E+00".
    text += DigitFiller(tokens, exponentAt + 1, tokens.size(), false).fill(exponent == 0 ? DecimalDigits{} : power);
    return text;
}

}  // namespace

std::string renderFraction(const Tokens& tokens, std::size_t slashAt, double value);

std::string renderNumberSection(const FormatSection& section, double value) {
    const Layout layout = resolveCommas(section.tokens);
    const Tokens& tokens = layout.tokens;
    const double scaled = value * layout.scale;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // A slash also needs a token after it. A General token met first prints the scaled value
        // in General form with the literals around it, and all other tokens are dropped.
        if (tokens[i].kind == TokenKind::Exponent && hasDigitSlot(tokens, 0, i))
            return renderScientific(layout, i, scaled);
        if (tokens[i].kind == TokenKind::Slash && hasDigitSlot(tokens, 0, i) && i + 1 < tokens.size())
            return renderFraction(tokens, i, scaled);
        if (tokens[i].kind == TokenKind::General) {
            std::string text;
            for (const FormatToken& token : tokens)
                text += token.kind == TokenKind::General ? generalNumber(scaled)
                      : token.kind == TokenKind::Literal ? token.text : std::string();
            return text;
        }
    }
    // Every slot after the point counts, so "0.0#" rounds to two decimals before DigitFiller drops
    // a trailing zero.
    const int decimals = countFractionSlots(tokens, 0, tokens.size());
    return DigitFiller(tokens, 0, tokens.size(), layout.thousands).fill(roundDecimal(scaled, decimals));
}

}  // namespace tervona::batch::workbook
