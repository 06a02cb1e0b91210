#include "batch/workbook/xml_part.h"

#include <algorithm>
#include <cstring>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
namespace {

// A slice of a quarter megabyte parses in a few milliseconds; the buffer
// holds three, so memory stays well under a megabyte per part read.
constexpr std::size_t kSliceBytes = std::size_t(1) << 18;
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

ItemSlices::ItemSlices(ChunkSource next, std::string_view containerName, std::string_view itemName,
                       std::string partName)
    : FNext(std::move(next)), FContainer(containerName), FItem(itemName), FPartName(std::move(partName)) {}

bool ItemSlices::FindFirstItem() {
    std::string prefix;
    for (std::size_t scanFrom = 0;;) {
        const std::size_t start = FindItemTag(FPending, FItem, scanFrom, prefix);
        if (start != std::string::npos) {
            FConsumed = FSearchFrom = start;
            FTag = "<" + prefix + FItem;
            FClose = "</" + prefix + FContainer + ">";
            return true;
        }
        if (!FMore) return false;  // no items at all
        // A tag cut at the end of the buffer is scanned again with the next piece.
        scanFrom = FPending.size() > 256 ? FPending.size() - 256 : 0;
        FMore = FNext(FPending);
    }
}

// Items are parsed in place as a fragment (several top-level elements);
// `FConsumed` marks what was parsed, and the buffer is compacted now and then.
void ItemSlices::Parse(std::size_t end, const std::function<void(pugi::xml_node)>& visit) {
    pugi::xml_document document;
    if (!document.load_buffer_inplace(FPending.data() + FConsumed, end - FConsumed,
                                      kParseOptions | pugi::parse_fragment, pugi::encoding_utf8))
        Malformed(FPartName);
    for (pugi::xml_node item = document.first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element && LocalName(item.name()) == FItem) visit(item);
    FConsumed = end;
}

bool ItemSlices::Next(const std::function<void(pugi::xml_node)>& visit) {
    if (FEnded) return false;
    if (!FStarted) {
        FStarted = true;
        if (!FindFirstItem()) return !(FEnded = true);
    }
    for (;;) {
        if (FConsumed > kSliceBytes) {
            FPending.erase(0, FConsumed);
            FSearchFrom -= FConsumed;
            FConsumed = 0;
        }
        while (FMore && FPending.size() - FConsumed < 2 * kSliceBytes) FMore = FNext(FPending);
        const std::size_t end = FPending.find(FClose, FSearchFrom);
        const auto last = [&] {
            Parse(end, visit);
            FEnded = true;
            return true;
        };
        if (end != std::string::npos && end - FConsumed <= 2 * kSliceBytes) return last();
        if (!FMore && end == std::string::npos) Malformed(FPartName);  // the part ends inside its items
        const std::size_t limit = std::min(end, FPending.size());
        const std::size_t stop = NextItemStart(FPending, FTag, FConsumed + kSliceBytes, limit);
        if (stop == limit) {
            if (end != std::string::npos) return last();
            // One item longer than a slice: read on until the next item begins.
            if (!FMore) Malformed(FPartName);
            FMore = FNext(FPending);
            continue;
        }
        Parse(stop, visit);
        // Where the container's end is not yet read, it lies beyond what was searched.
        FSearchFrom = end != std::string::npos
                          ? end
                          : std::max(FConsumed, FPending.size() - std::min(FPending.size(), FClose.size()));
        return true;
    }
}

void ForEachItem(const ChunkSource& next, std::string_view containerName, std::string_view itemName,
                 const std::string& partName, const std::function<void(pugi::xml_node)>& visit) {
    ItemSlices slices(next, containerName, itemName, partName);
    while (slices.Next(visit)) {
    }
}

}  // namespace tervona::batch::workbook
