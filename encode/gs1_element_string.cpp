/*
 * Turns operator content into checked GS1 fields and writes them back out. parseGs1 picks a reader
 * by the address prefix. readBracketed takes "(01)…" or "[01]…" text, and readDigitalLink takes an
 * http(s) address whose path pairs AIs with values and whose query adds known AIs. Either way, the
 * field list goes through checkGs1Fields before it is returned. carried, bracketed and
 * humanReadable render a checked list in three notations, while splitCarriedGs1 goes the other
 * way, cutting a reader's GS-separated string back into fields by the AI table's lengths.
 */
#include "encode/gs1_element_string.h"

#include <optional>

#include "encode/gs1_ai_table.h"
#include "encode/gs1_field_check.h"

namespace tervona::encode {
namespace {

// The single refusal for every bracket syntax error, showing the notation that is expected.
const std::string kSyntax =
    "GS1 数据要用带括号的应用标识符写成，例如 (01)06901234567892(21)000123";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char closing(char open) { return open == '(' ? ')' : open == '[' ? ']' : '\0'; }

// The AI's digits when `text` starts with an AI in brackets of the kind
// `open`, "(01)" or "[01]"; `length` receives the characters it takes.
std::optional<std::string> bracketedAi(std::string_view text, char open, std::size_t& length) {
    // Accepts two to five digits: end can reach 6 at most, and end < 3 rejects fewer than two. For
    // "(01)0690…" the loop stops at 3 on ')', so length is 4 and the AI is "01".
    if (text.empty() || text[0] != open) return std::nullopt;
    std::size_t end = 1;
    while (end < text.size() && end <= 5 && isDigit(text[end])) ++end;
    if (end < 3 || end >= text.size() || text[end] != closing(open)) return std::nullopt;
    length = end + 1;
    return std::string(text.substr(1, end - 1));
}

std::vector<Gs1Field> readBracketed(std::string_view text) {
    const char open = text.empty() ? '\0' : text[0];
    // The first character fixes the bracket kind for the whole string, so a '[' inside
    // round-bracket text is read as part of a value.
    if (open != '(' && open != '[') throw Gs1Refusal(kSyntax);
    std::vector<Gs1Field> fields;
    while (!text.empty()) {
        std::size_t length = 0;
        std::optional<std::string> ai = bracketedAi(text, open, length);
        if (!ai) throw Gs1Refusal(kSyntax);
        text.remove_prefix(length);
        // The value runs to the next AI in brackets of the same kind.
        std::size_t end = 0;
        std::size_t ignored = 0;
        while (end < text.size() && !bracketedAi(text.substr(end), open, ignored)) ++end;
        fields.push_back({std::move(*ai), std::string(text.substr(0, end))});
        text.remove_prefix(end);
    }
    return fields;
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a '%' followed by two hex digits is decoded, "%2F" becoming '/'. Any other '%' is
        // kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // Empty parts are dropped, so a leading '/' or a "//" yields no empty segment: "/01/x" gives
    // "01" and "x".
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

bool isPrimaryKey(std::string_view ai) {
    for (const std::string_view key : {"00", "01", "253", "255", "401", "402", "414", "417", "8003", "8004"})
        if (ai == key) return true;
    return false;
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!isDigit(c)) return false;
    return true;
}

// The path's AIs from the first primary key on, one segment the AI and the
// next its value, then the query's parameters named by a known AI.
std::vector<Gs1Field> readDigitalLink(std::string_view address) {
    // isGs1DigitalLink has already made sure "://" is present, so the host starts three characters
    // after it. The fragment is cut off before the query is looked for.
    address = address.substr(address.find("://") + 3);
    address = address.substr(0, address.find('#'));
    const std::size_t query = address.find('?');
    // The path starts at the first '/' unless a '?' comes before it. With neither, the path is
    // empty and the missing-identifier refusal follows.
    const std::size_t pathStart = std::min(address.find('/'), query);
    const std::string_view path =
        pathStart == std::string_view::npos ? std::string_view() : address.substr(pathStart, query - pathStart);
    const std::vector<std::string_view> segments = split(path, '/');
    std::size_t i = 0;
    while (i < segments.size() && !isPrimaryKey(segments[i])) ++i;
    if (i == segments.size())
        throw Gs1Refusal("GS1 数字链接网址中没有可识别的标识符（例如 /01/ 后面的 GTIN）");
    std::vector<Gs1Field> fields;
    // From the key on, segments go in pairs: AI, then value. A trailing AI with no value segment
    // is refused rather than read with an empty value.
    for (; i < segments.size(); i += 2) {
        if (i + 1 == segments.size())
            throw Gs1Refusal("GS1 数字链接网址中 /" + std::string(segments[i]) + "/ 后面缺少数据");
        fields.push_back({std::string(segments[i]), percentDecoded(segments[i + 1])});
    }
    // A GTIN-8, -12 or -13 stands in the address as it is; the element string holds 14 digits.
    Gs1Field& key = fields.front();
    // Example: a 13-digit GTIN gets one leading '0'. Fields is never empty here, because a primary
    // key was found and pushed.
    if (key.ai == "01" && allDigits(key.value) && key.value.size() < 14 && key.value.size() >= 8)
        key.value.insert(0, 14 - key.value.size(), '0');
    if (query != std::string_view::npos)
        for (const std::string_view parameter : split(address.substr(query + 1), '&')) {
            const std::string_view name = parameter.substr(0, parameter.find('='));
            int aiLength = 0;
            // Parameters whose name isn't exactly one AI of the table are skipped silently. A
            // known one without '=' gets an empty value, which checkGs1Fields then refuses.
            if (!allDigits(name) || !findGs1Ai(name, aiLength) || aiLength != int(name.size())) continue;
            const std::size_t equals = parameter.find('=');
            const std::string_view value =
                equals == std::string_view::npos ? std::string_view() : parameter.substr(equals + 1);
            fields.push_back({std::string(name), percentDecoded(value)});
        }
    return fields;
}

}  // namespace

bool isGs1DigitalLink(std::string_view text) {
    return text.substr(0, 7) == "http://" || text.substr(0, 8) == "https://";
}

Gs1ElementString parseGs1(std::string_view text) {
    Gs1ElementString element;
    if (isGs1DigitalLink(text)) {
        element.fields = readDigitalLink(text);
        // digitalLink stays empty for bracketed input.
        element.digitalLink = std::string(text);
    } else {
        element.fields = readBracketed(text);
    }
    checkGs1Fields(element.fields);
    return element;
}

std::string Gs1ElementString::carried() const {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text += fields[i].ai + fields[i].value;
        // Example: (01)…(21)123(10)A gives "01…21123", then GS, then "10A". No GS follows the
        // predefined 01, and none follows the last field.
        if (i + 1 < fields.size() && !gs1PredefinedLength(fields[i].ai)) text += '\x1D';
    }
    return text;
}

std::string Gs1ElementString::bracketed() const {
    std::string text;
    for (const Gs1Field& field : fields) text += "[" + field.ai + "]" + field.value;
    return text;
}

std::string Gs1ElementString::humanReadable() const {
    std::string text;
    for (const Gs1Field& field : fields) text += "(" + field.ai + ")" + field.value;
    return text;
}

std::vector<Gs1Field> splitCarriedGs1(std::string_view carried) {
    std::vector<Gs1Field> fields;
    while (!carried.empty()) {
        int aiLength = 0;
        const Gs1AiEntry* entry = findGs1Ai(carried, aiLength);
        if (!entry) throw Gs1Refusal("(" + std::string(carried.substr(0, 4)) + ") 不是已知的 GS1 应用标识符");
        Gs1Field field{std::string(carried.substr(0, std::size_t(aiLength))), {}};
        carried.remove_prefix(std::size_t(aiLength));
        std::size_t length = carried.find('\x1D');
        // A predefined-length AI ends after the sum of its components' maximum lengths even
        // without a GS, so the next AI may follow directly.
        if (gs1PredefinedLength(field.ai)) {
            const std::size_t fixed = std::size_t(entry->first.maxLength + entry->second.maxLength);
            length = std::min(length, fixed);
        }
        // With no GS left, find gave npos and the value runs to the end of the string.
        length = std::min(length, carried.size());
        field.value = std::string(carried.substr(0, length));
        carried.remove_prefix(length);
        // Consumes the GS that ends a variable-length value, so the next pass starts on an AI
        // digit.
        if (!carried.empty() && carried.front() == '\x1D') carried.remove_prefix(1);
        fields.push_back(std::move(field));
    }
    return fields;
}

}  // namespace tervona::encode
