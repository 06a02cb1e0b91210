#pragma once

#include <span>
#include <string_view>

namespace tervona::encode {

// The characters a GS1 data field may hold.
enum class Gs1Charset {
    Numeric,  // digits only
    Cset82,   // GS1's 82 characters of ISO/IEC 646
};

// A rule a field's value follows beyond its characters and length.
enum class Gs1Check {
    None,
    CheckDigit,  // the last digit is the GS1 mod-10 check digit of the others
    Date,        // YYMMDD, day 00 allowed (only year and month known)
    DateTime,    // YYMMDDHH with optional MM and SS
    DateHourMinute,  // YYMMDDHHMM
    Iso3166,     // a three-digit ISO 3166 country code (001..999)
};

// One part of an AI's data: most AIs have one, a few (the count of
// a variable measure with its currency, a GDTI or GRAI with its serial) two.
struct Gs1Component {
    Gs1Charset charset = Gs1Charset::Numeric;
    int minLength = 0;  // 0 marks an absent second component
    int maxLength = 0;  // equal to minLength for a fixed length
    Gs1Check check = Gs1Check::None;
};

// The AIs a field may need beside it: one of them must be in the same
// element string.
struct Gs1Companions {
    std::string_view anyOf[2];
};

// One row of the table: the AI's digits (for a family such as 310n, the
// digits before n, with the largest n allowed), its title and its data.
struct Gs1AiEntry {
    std::string_view digits;   // "01", "17", "310"
    int familyMaxDigit = -1;   // -1: the AI is `digits`; else AI = digits + one digit 0..max
    Gs1Component first;
    Gs1Component second;
    Gs1Companions needs;
};

std::span<const Gs1AiEntry> gs1AiEntries();

// The AI at the start of `text` with its row, or nothing when no AI of the
// table starts there. `aiLength` receives the number of the AI's digits.
const Gs1AiEntry* findGs1Ai(std::string_view text, int& aiLength);

// True when the data of an AI starting with these two digits has a length
// every reader knows, so that no separator follows it (00-04, 11-20, 23,
// 31-36, 41).
bool gs1PredefinedLength(std::string_view ai);

// The GS1 mod-10 check digit of `digits` (the digits before the check digit).
int gs1CheckDigit(std::string_view digits);

}  // namespace tervona::encode
