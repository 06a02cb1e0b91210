/*
 * Checks GS1 fields against the AI table and against each other, throwing Gs1Refusal with a
 * Chinese message at the first rule broken. checkGs1Fields looks each AI up and hands the field
 * and its row to checkField. checkField cuts the value into the row's components and runs the
 * character, length and rule checks on each, in that order. checkGs1Fields also refuses a repeated
 * AI, then makes a second pass over the companions once every AI is known. The date and country
 * helpers read digits with number and rely on the earlier checks having confirmed digits and
 * lengths.
 */
#include "encode/gs1_field_check.h"

#include <algorithm>
#include <string>

#include "encode/gs1_ai_table.h"

namespace tervona::encode {
namespace {

std::string named(const std::string& ai) { return "(" + ai + ")"; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// GS1's 82 characters: the printable ASCII characters but space, '#', '$',
// '@', '[', '\\', ']', '^', '`', '{', '|', '}' and '~'.
bool inCset82(char c) {
    // The range test already excludes space, DEL, control characters and '{', '|', '}', '~'; the
    // list removes the rest.
    if (c < '!' || c > 'z') return false;
    return std::string_view("#$@[\\]^`").find(c) == std::string_view::npos;
}

int number(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

int daysIn(int month, int yy) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Example: 250229 is refused (25 % 4 is 1, so February has 28 days) while 240229 passes. Year
    // 00 counts as a leap year.
    if (month == 2 && yy % 4 != 0) return 28;  // YY stands for a year of one century
    return kDays[month - 1];
}

bool validDate(std::string_view yymmdd, bool dayZeroAllowed) {
    const int month = number(yymmdd.substr(2, 2));
    const int day = number(yymmdd.substr(4, 2));
    if (month < 1 || month > 12) return false;
    // Day 00 passes only for Date fields; DateTime values need a real day.
    if (day == 0) return dayZeroAllowed;
    return day <= daysIn(month, number(yymmdd.substr(0, 2)));
}

// HH, then MM and SS where present: within a day.
bool validTime(std::string_view time) {
    if (number(time.substr(0, 2)) > 23) return false;
    // Every pair after HH, minutes then seconds, must be at most 59. For 2512312360 the time is
    // "2360", which fails on 60.
    for (std::size_t at = 2; at + 2 <= time.size(); at += 2)
        if (number(time.substr(at, 2)) > 59) return false;
    return true;
}

// The character at `at` as the operator recognises it: a UTF-8 sequence
// whole, a blank or a control character by name.
std::string shownCharacter(std::string_view value, std::size_t at) {
    // Read as unsigned so that bytes from 0x80 up compare as lead bytes rather than negative
    // chars.
    const unsigned char lead = static_cast<unsigned char>(value[at]);
    if (lead == ' ') return "空格";
    if (lead < 0x20 || lead == 0x7F) return "控制字符 " + std::to_string(lead);
    std::size_t length = 1;
    // The lead byte's range gives the UTF-8 sequence length. A continuation byte stays one byte,
    // and substr clips a sequence cut short at the end of the value.
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    return std::string(value.substr(at, length));
}

void checkCharacters(const std::string& ai, std::string_view value, Gs1Charset charset) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (charset == Gs1Charset::Numeric && !isDigit(value[i]))
            throw Gs1Refusal(named(ai) + " 只能是数字，“" + shownCharacter(value, i) + "”不是数字");
        if (charset == Gs1Charset::Cset82 && !inCset82(value[i]))
            throw Gs1Refusal(named(ai) + " 含有 GS1 不允许的字符“" + shownCharacter(value, i) + "”");
    }
}

void checkLength(const std::string& ai, std::string_view value, const Gs1Component& part) {
    const int n = int(value.size());
    if (n >= part.minLength && n <= part.maxLength) return;
    if (part.minLength == part.maxLength)
        throw Gs1Refusal(named(ai) + " 应为 " + std::to_string(part.minLength) + " 位，实际是 " +
                         std::to_string(n) + " 位");
    if (n > part.maxLength)
        throw Gs1Refusal(named(ai) + " 最多 " + std::to_string(part.maxLength) + " 个字符，实际是 " +
                         std::to_string(n) + " 个");
    throw Gs1Refusal(named(ai) + " 至少 " + std::to_string(part.minLength) + " 位，实际是 " +
                     std::to_string(n) + " 位");
}

void checkRule(const std::string& ai, std::string_view value, Gs1Check check) {
    switch (check) {
        case Gs1Check::None: return;
        case Gs1Check::CheckDigit: {
            // All digits but the last feed gs1CheckDigit, and the last digit must equal its
            // result.
            const int expected = gs1CheckDigit(value.substr(0, value.size() - 1));
            if (value.back() - '0' != expected)
                throw Gs1Refusal(named(ai) + " 的校验位应为 " + std::to_string(expected) + "，实际是 " +
                                 std::string(1, value.back()));
            return;
        }
        case Gs1Check::Date:
            if (!validDate(value, true))
                throw Gs1Refusal(named(ai) + " 的日期 " + std::string(value) + " 不存在（格式 YYMMDD，DD 可为 00）");
            return;
        case Gs1Check::DateTime:
        case Gs1Check::DateHourMinute:
            // An odd length such as YYMMDDHHM is refused up front, because validTime reads whole
            // pairs only.
            if (value.size() % 2 != 0 || !validDate(value.substr(0, 6), false) || !validTime(value.substr(6)))
                throw Gs1Refusal(named(ai) + " 的日期时间 " + std::string(value) + " 不存在（格式 YYMMDDHH[MM[SS]]）");
            return;
        case Gs1Check::Iso3166:
            // Any code from 001 up passes here; only an all-zero code is refused.
            if (number(value) == 0) throw Gs1Refusal(named(ai) + " 的国家代码 000 不存在");
            return;
    }
}

void checkField(const Gs1Field& field, const Gs1AiEntry& entry) {
    // An empty value is refused before any component split, so the refusal names the missing data
    // itself.
    if (field.value.empty()) throw Gs1Refusal(named(field.ai) + " 后面没有数据");
    std::string_view rest = field.value;
    for (const Gs1Component* part : {&entry.first, &entry.second}) {
        // A component with maxLength 0 is absent, so a one-component row stops after the first
        // component.
        if (part->maxLength == 0) break;
        const bool last = part == &entry.second || entry.second.maxLength == 0;
        // A first component followed by a second takes at most its maxLength characters, and the
        // last component takes whatever remains. Example: a first component with max 3 over
        // "97812345" leaves "12345" for the second.
        const std::string_view value = last ? rest : rest.substr(0, std::size_t(part->maxLength));
        // An optional second component (minLength 0) may be left out altogether.
        if (last && part == &entry.second && value.empty() && part->minLength == 0) break;
        // Order matters: checkRule reads fixed offsets with substr and digits with number, so
        // characters and length must be confirmed first.
        checkCharacters(field.ai, value, part->charset);
        checkLength(field.ai, value, *part);
        checkRule(field.ai, value, part->check);
        rest.remove_prefix(value.size());
    }
}

bool has(const std::vector<Gs1Field>& fields, std::string_view ai) {
    return std::any_of(fields.begin(), fields.end(), [&](const Gs1Field& f) { return f.ai == ai; });
}

void checkCompanions(const Gs1Field& field, const Gs1AiEntry& entry, const std::vector<Gs1Field>& fields) {
    const auto& anyOf = entry.needs.anyOf;
    // An empty anyOf[0] means the AI needs no companion. Otherwise either listed AI, anywhere in
    // the string, is enough.
    if (anyOf[0].empty() || has(fields, anyOf[0]) || (!anyOf[1].empty() && has(fields, anyOf[1]))) return;
    std::string needed = "(" + std::string(anyOf[0]) + ")";
    if (!anyOf[1].empty()) needed += " 或 (" + std::string(anyOf[1]) + ")";
    throw Gs1Refusal(named(field.ai) + " 需要同时有 " + needed);
}

}  // namespace

void checkGs1Fields(const std::vector<Gs1Field>& fields) {
    if (fields.empty()) throw Gs1Refusal("GS1 数据中没有应用标识符");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        int aiLength = 0;
        const Gs1AiEntry* entry = findGs1Ai(fields[i].ai, aiLength);
        if (!entry || aiLength != int(fields[i].ai.size()))
            throw Gs1Refusal(named(fields[i].ai) + " 不是已知的 GS1 应用标识符");
        checkField(fields[i], *entry);
        // Each field is compared only with earlier ones, so the refusal comes at the second
        // occurrence.
        for (std::size_t j = 0; j < i; ++j)
            if (fields[j].ai == fields[i].ai) throw Gs1Refusal(named(fields[i].ai) + " 出现了两次");
    }
    for (const Gs1Field& field : fields) {
        int aiLength = 0;
        // The first loop refused every unknown AI, so this lookup cannot return null.
        checkCompanions(field, *findGs1Ai(field.ai, aiLength), fields);
    }
}

}  // namespace tervona::encode
