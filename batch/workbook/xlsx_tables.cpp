#include "batch/workbook/xlsx_tables.h"

#include <charconv>
#include <cstring>
#include <map>

#include "batch/workbook/xlsx_parts.h"
#include "batch/workbook/xml_part.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::size_t kStylesLimit = std::size_t(32) << 20;

bool IsHex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

void AppendUtf8(char32_t point, std::string& out) {
    if (point < 0x80) out += char(point);
    else if (point < 0x800) { out += char(0xC0 | (point >> 6)); out += char(0x80 | (point & 0x3F)); }
    else { out += char(0xE0 | (point >> 12)); out += char(0x80 | ((point >> 6) & 0x3F)); out += char(0x80 | (point & 0x3F)); }
}

// Text of the t elements of a string item, directly or inside runs.
void AppendRuns(pugi::xml_node item, std::string& text, unsigned depth = 0) {
    CheckNesting(depth);
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        const std::string_view name = LocalName(child.name());
        if (name == "t") text += child.text().get();
        else if (name == "r") AppendRuns(child, text, depth + 1);
    }
}

unsigned ToUnsigned(const char* text) {
    unsigned value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

}  // namespace

std::string DecodeEscapes(std::string text) {
    if (text.find("_x") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
            IsHex(text[i + 2]) && IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5])) {
            unsigned point = 0;
            std::from_chars(text.data() + i + 2, text.data() + i + 6, point, 16);
            AppendUtf8(char32_t(point), out);
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ItemText(pugi::xml_node item) {
    std::string text;
    AppendRuns(item, text);
    return DecodeEscapes(std::move(text));
}

SharedStrings ReadSharedStrings(const ZipPackage& package, const std::string& part) {
    SharedStrings strings;
    ZipPackage::PartStream stream = OpenNamedPart(package, part);
    ForEachItem([&](std::string& buffer) { return stream.ReadMore(buffer); }, "sst", "si", part,
                [&](pugi::xml_node item) {
                    // Most items are one plain t element: kept without an intermediate copy.
                    const pugi::xml_node only = item.first_child();
                    const char* plain = only && !only.next_sibling() && LocalName(only.name()) == "t" ? only.text().get() : nullptr;
                    strings.texts.push_back(plain && !std::strstr(plain, "_x") ? strings.store.Keep(plain)
                                                                               : strings.store.Keep(ItemText(item)));
                });
    return strings;
}

std::vector<NumberFormat> ReadCellFormats(const ZipPackage& package, const std::string& part) {
    pugi::xml_document document;
    ParsePart(document, ReadNamedPart(package, part, kStylesLimit), part);
    const pugi::xml_node styleSheet = Child(document, "styleSheet");
    std::map<unsigned, std::string> customCodes;
    for (pugi::xml_node format : Child(styleSheet, "numFmts").children())
        customCodes[ToUnsigned(Attribute(format, "numFmtId").value())] = Attribute(format, "formatCode").value();
    std::map<unsigned, NumberFormat> byId;
    std::vector<NumberFormat> formats;
    for (pugi::xml_node xf : Child(styleSheet, "cellXfs").children()) {
        if (LocalName(xf.name()) != "xf") continue;
        const unsigned id = ToUnsigned(Attribute(xf, "numFmtId").value());
        auto found = byId.find(id);
        if (found == byId.end()) {
            const auto custom = customCodes.find(id);
            found = byId.emplace(id, NumberFormat(custom != customCodes.end() ? std::string_view(custom->second)
                                                                            : BuiltinFormatCode(id))).first;
        }
        formats.push_back(found->second);
    }
    return formats;
}

}  // namespace tervona::batch::workbook
