#include "batch/workbook/xml_part.h"

#include <algorithm>
#include <cstring>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::size_t kSliceBytes = std::size_t(1) << 20;
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

[[noreturn]] void Malformed(const std::string& partName) {
    throw WorkbookError(reason::Damaged(partName + " 的 XML 格式错误"));
}

bool EndsName(char c) {
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

// Start of the next start tag with local name `itemName` at or after `from`,
// and its prefix ("" or "x:").
std::size_t FindItemTag(const std::string& text, std::string_view itemName, std::size_t from, std::string& prefix) {
    for (std::size_t at = text.find('<', from); at != std::string::npos; at = text.find('<', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && !EndsName(text[end])) ++end;
        const std::string_view name(text.data() + at + 1, end - at - 1);
        if (LocalName(std::string(name).c_str()) == itemName) {
            prefix = std::string(name.substr(0, name.size() - itemName.size()));
            return at;
        }
    }
    return std::string::npos;
}

// The next start of an item tag with the known prefix at or after `from`.
std::size_t NextItemStart(const std::string& text, const std::string& tag, std::size_t from, std::size_t limit) {
    for (std::size_t at = text.find(tag, from); at != std::string::npos && at < limit; at = text.find(tag, at + 1))
        if (at + tag.size() < text.size() && EndsName(text[at + tag.size()])) return at;
    return limit;
}

}  // namespace

std::string_view LocalName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

namespace {

// The common unprefixed name is matched without looking for a colon.
bool HasLocalName(const char* name, std::string_view localName) {
    if (std::strncmp(name, localName.data(), localName.size()) == 0 && name[localName.size()] == '\0') return true;
    return std::strchr(name, ':') && LocalName(name) == localName;
}

}  // namespace

pugi::xml_node Child(pugi::xml_node node, std::string_view localName) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && HasLocalName(child.name(), localName)) return child;
    return {};
}

pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view localName) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (HasLocalName(attribute.name(), localName)) return attribute;
    return {};
}

void CheckNesting(unsigned depth) {
    if (depth > kMaxNesting) throw WorkbookError(reason::Damaged("XML 元素嵌套过深"));
}

void ParsePart(pugi::xml_document& document, const std::string& text, const std::string& partName) {
    if (!document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8)) Malformed(partName);
}

void ForEachItem(const ChunkSource& next, std::string_view containerName, std::string_view itemName,
                 const std::string& partName, const std::function<void(pugi::xml_node)>& visit) {
    std::string pending;
    bool more = true;
    std::string prefix;
    std::size_t start = std::string::npos;
    for (std::size_t scanFrom = 0; start == std::string::npos;) {
        start = FindItemTag(pending, itemName, scanFrom, prefix);
        if (start != std::string::npos) break;
        if (!more) return;  // no items at all
        // A tag cut at the end of the buffer is scanned again with the next piece.
        scanFrom = pending.size() > 256 ? pending.size() - 256 : 0;
        more = next(pending);
    }
    // Items are parsed in place as a fragment (several top-level elements);
    // `consumed` marks what was parsed, and the buffer is compacted now and then.
    std::size_t consumed = start;
    const std::string tag = "<" + prefix + std::string(itemName);
    const std::string close = "</" + prefix + std::string(containerName) + ">";
    const auto parse = [&](std::size_t end) {
        pugi::xml_document document;
        if (!document.load_buffer_inplace(pending.data() + consumed, end - consumed, kParseOptions | pugi::parse_fragment,
                                          pugi::encoding_utf8))
            Malformed(partName);
        for (pugi::xml_node item = document.first_child(); item; item = item.next_sibling())
            if (item.type() == pugi::node_element && LocalName(item.name()) == itemName) visit(item);
        consumed = end;
    };
    for (std::size_t searchFrom = consumed;;) {
        if (consumed > kSliceBytes) {
            pending.erase(0, consumed);
            searchFrom -= consumed;
            consumed = 0;
        }
        while (more && pending.size() - consumed < 2 * kSliceBytes) more = next(pending);
        const std::size_t end = pending.find(close, searchFrom);
        if (end != std::string::npos && end - consumed <= 2 * kSliceBytes) return parse(end);
        if (!more && end == std::string::npos) Malformed(partName);  // the part ends inside its items
        const std::size_t limit = std::min(end, pending.size());
        const std::size_t stop = NextItemStart(pending, tag, consumed + kSliceBytes, limit);
        if (stop == limit) {
            if (end != std::string::npos) return parse(end);
            // One item longer than a slice: read on until the next item begins.
            if (!more) Malformed(partName);
            more = next(pending);
            continue;
        }
        parse(stop);
        // Where the container's end is not yet read, it lies beyond what was searched.
        searchFrom = end != std::string::npos ? end : std::max(consumed, pending.size() - std::min(pending.size(), close.size()));
    }
}

}  // namespace tervona::batch::workbook
