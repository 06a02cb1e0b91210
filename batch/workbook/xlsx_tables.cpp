/*
 * Reads the tables that worksheet cells refer to and decodes the text of string items. Shared
 * strings stream through forEachItem a slice at a time into one store, in document order, so an
 * entry's index is the index a t="s" cell names. The styles part is parsed whole, and each xf of
 * cellXfs is mapped to a NumberFormat built from its custom or built-in code. itemText and
 * decodeEscapes also serve the sheet reader's inline and str cells.
 */
#include "batch/workbook/xlsx_tables.h"

#include <charconv>
#include <cstring>
#include <map>

#include "batch/workbook/xlsx_parts.h"
#include "batch/workbook/xml_part.h"

namespace tervona::batch::workbook {
namespace {

// The styles part is read into memory whole, so it gets its own ceiling of 32 MiB, well below the
// package's part limit.
constexpr std::size_t kStylesLimit = std::size_t(32) << 20;

bool isHex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

void appendUtf8(char32_t point, std::string& out) {
    // Points here reach at most 0xFFFF, since they come from four hex digits, so one to three
    // bytes suffice.
    if (point < 0x80) out += char(point);
    else if (point < 0x800) { out += char(0xC0 | (point >> 6)); out += char(0x80 | (point & 0x3F)); }
    else { out += char(0xE0 | (point >> 12)); out += char(0x80 | ((point >> 6) & 0x3F)); out += char(0x80 | (point & 0x3F)); }
}

// Text of the t elements of a string item, directly or inside runs.
void appendRuns(pugi::xml_node item, std::string& text, unsigned depth = 0) {
    checkNesting(depth);
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        const std::string_view name = localName(child.name());
        // Only the text of t elements counts; other children, such as phonetic guides, are
        // skipped.
        if (name == "t") text += child.text().get();
        else if (name == "r") appendRuns(child, text, depth + 1);
    }
}

unsigned toUnsigned(const char* text) {
    unsigned value = 0;
    // Text that is no number, including an absent attribute, leaves 0.
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

}  // namespace

std::string decodeEscapes(std::string text) {
    // Without "_x" there is nothing to decode, and the string is returned as passed in.
    if (text.find("_x") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // This needs seven characters starting at i: "_x000D_" becomes a carriage return and i
        // moves to its closing underscore. A sequence such as "_x00G1_" is copied literally.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
            isHex(text[i + 2]) && isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5])) {
            unsigned point = 0;
            std::from_chars(text.data() + i + 2, text.data() + i + 6, point, 16);
            appendUtf8(char32_t(point), out);
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string itemText(pugi::xml_node item) {
    std::string text;
    appendRuns(item, text);
    return decodeEscapes(std::move(text));
}

SharedStrings readSharedStrings(const ZipPackage& package, const std::string& part) {
    SharedStrings strings;
    ZipPackage::PartStream stream = openNamedPart(package, part);
    forEachItem([&](std::string& buffer) { return stream.readMore(buffer); }, "sst", "si", part,
                [&](pugi::xml_node item) {
                    // Most items are one plain t element: kept without an intermediate copy.
                    const pugi::xml_node only = item.first_child();
                    const char* plain = only && !only.next_sibling() && localName(only.name()) == "t" ? only.text().get() : nullptr;
                    // The fast path also requires the absence of "_x"; otherwise escapes would be
                    // stored undecoded.
                    if (plain && !std::strstr(plain, "_x")) strings.texts.add(strings.store, plain);
                    else strings.texts.add(strings.store, itemText(item));
                });
    return strings;
}

std::vector<NumberFormat> readCellFormats(const ZipPackage& package, const std::string& part) {
    pugi::xml_document document;
    parsePart(document, readNamedPart(package, part, kStylesLimit), part);
    // Some writers wrap formats and styles in alternate content (markup of a newer version with a fallback).
    pugi::xml_node numFmts, cellXfs;
    forEachChildElement(child(document, "styleSheet"), [&](pugi::xml_node node) {
        const std::string_view name = localName(node.name());
        // Only the first numFmts and the first cellXfs count, even when alternate content yields
        // more.
        if (name == "numFmts" && !numFmts) numFmts = node;
        if (name == "cellXfs" && !cellXfs) cellXfs = node;
    });
    std::map<unsigned, std::string> customCodes;
    forEachChildElement(numFmts, [&](pugi::xml_node format) {
        // A repeated numFmtId keeps the last code.
        customCodes[toUnsigned(attribute(format, "numFmtId").value())] = attribute(format, "formatCode").value();
    });
    std::map<unsigned, NumberFormat> byId;
    std::vector<NumberFormat> formats;
    forEachChildElement(cellXfs, [&](pugi::xml_node xf) {
        if (localName(xf.name()) != "xf") return;
        const unsigned id = toUnsigned(attribute(xf, "numFmtId").value());
        // byId builds each distinct format once, and styles sharing an id get copies of it.
        auto found = byId.find(id);
        if (found == byId.end()) {
            const auto custom = customCodes.find(id);
            // A custom code takes precedence over the built-in one for the same id.
            found = byId.emplace(id, NumberFormat(custom != customCodes.end() ? std::string_view(custom->second)
                                                                            : builtinFormatCode(id))).first;
        }
        // Non-xf children are skipped, so the position here is the style index that s refers to.
        // With no cellXfs the list is empty, and any nonzero s marks the sheet damaged.
        formats.push_back(found->second);
    });
    return formats;
}

}  // namespace tervona::batch::workbook
