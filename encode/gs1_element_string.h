#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tervona::encode {

// An element string that breaks a rule of GS1's: what() names the AI and the
// rule, in Chinese, UTF-8.
class Gs1Refusal : public std::runtime_error {
public:
    explicit Gs1Refusal(const std::string& rule) : std::runtime_error(rule) {}
};

struct Gs1Field {
    std::string ai;
    std::string value;
    bool operator==(const Gs1Field&) const = default;
};

// A checked element string: its fields in order, and for a GS1 Digital
// Link address the address itself, which its symbol carries as it stands.
struct Gs1ElementString {
    std::vector<Gs1Field> fields;
    std::string digitalLink;

    // What a reader hands on after the FNC1 in first position: the fields
    // with a GS (0x1D) after each one whose length is not predefined, but
    // the last.
    std::string carried() const;
    // The fields with square brackets around the AIs, as zint reads them.
    std::string bracketed() const;
    // The line people read: the AIs in parentheses, "(01)06901234567892(21)000123".
    std::string humanReadable() const;
};

// True for content written as a GS1 Digital Link address (http:// or https://).
bool isGs1DigitalLink(std::string_view text);

// Reads and checks UTF-8 content: AIs in parentheses or square brackets, or
// a GS1 Digital Link address whose path and query carry AIs. Every field is
// checked against the AI table (its length, characters, check digit, date),
// and the string as a whole (no AI twice, the companions an AI needs).
// Throws Gs1Refusal with the first rule broken.
Gs1ElementString parseGs1(std::string_view text);

// Reads the fields of an element string as a reader hands it on (AIs known
// from the table, GS after variable-length fields), without checking the
// values. Throws Gs1Refusal when an AI is unknown.
std::vector<Gs1Field> splitCarriedGs1(std::string_view carried);

}  // namespace tervona::encode
