#include "batch/workbook/xml_part.h"

#include <algorithm>
#include <cstring>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
namespace {

// A slice of a quarter megabyte parses in a few milliseconds; the buffer
// holds three, so memory stays well under a megabyte per part read.
constexpr std::size_t kSliceBytes = std::size_t(1) << 18;
unsigned parseOptions(Blanks blanks) {
    return pugi::parse_default | (blanks == Blanks::Everywhere ? pugi::parse_ws_pcdata : pugi::parse_ws_pcdata_single);
}

[[noreturn]] void malformed(const std::string& partName) {
    throw WorkbookError(reason::damaged(partName + " 的 XML 格式错误"));
}

bool endsName(char c) {
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

// Start of the next start tag with local name `itemName` at or after `from`,
// and its prefix ("" or "x:").
std::size_t findItemTag(const std::string& text, std::string_view itemName, std::size_t from, std::string& prefix) {
    for (std::size_t at = text.find('<', from); at != std::string::npos; at = text.find('<', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && !endsName(text[end])) ++end;
        const std::string_view name(text.data() + at + 1, end - at - 1);
        if (localName(std::string(name).c_str()) == itemName) {
            prefix = std::string(name.substr(0, name.size() - itemName.size()));
            return at;
        }
    }
    return std::string::npos;
}

// The next start of an item tag with the known prefix at or after `from`.
std::size_t nextItemStart(const std::string& text, const std::string& tag, std::size_t from, std::size_t limit) {
    for (std::size_t at = text.find(tag, from); at != std::string::npos && at < limit; at = text.find(tag, at + 1))
        if (at + tag.size() < text.size() && endsName(text[at + tag.size()])) return at;
    return limit;
}

}  // namespace

std::string_view localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

namespace {

// The common unprefixed name is matched without looking for a colon.
bool hasLocalName(const char* name, std::string_view expected) {
    if (std::strncmp(name, expected.data(), expected.size()) == 0 && name[expected.size()] == '\0') return true;
    return std::strchr(name, ':') && localName(name) == expected;
}

}  // namespace

pugi::xml_node child(pugi::xml_node node, std::string_view localName) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && hasLocalName(child.name(), localName)) return child;
    return {};
}

pugi::xml_attribute attribute(pugi::xml_node node, std::string_view localName) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (hasLocalName(attribute.name(), localName)) return attribute;
    return {};
}

void checkNesting(unsigned depth) {
    if (depth > kMaxNesting) throw WorkbookError(reason::damaged("XML 元素嵌套过深"));
}

namespace {

std::string_view prefixOf(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(name, std::size_t(colon - name)) : std::string_view();
}

// The namespace a prefix ("" for the default) is bound to at `node`.
std::string_view namespaceOf(pugi::xml_node node, std::string_view prefix) {
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
    for (; node; node = node.parent())
        if (const pugi::xml_attribute bound = node.attribute(declaration.c_str())) return bound.value();
    return {};
}

// Whether every prefix the Choice requires is bound to namespace `known`.
bool understood(pugi::xml_node choice, std::string_view known) {
    const std::string_view required = attribute(choice, "Requires").value();
    for (std::size_t at = 0; at < required.size();) {
        const std::size_t end = std::min(required.find(' ', at), required.size());
        const std::string_view bound = end > at ? namespaceOf(choice, required.substr(at, end - at)) : known;
        if (bound.empty() || bound != known) return false;
        at = end + 1;
    }
    return true;
}

void visitChildElements(pugi::xml_node parent, std::string_view known,
                        const std::function<void(pugi::xml_node)>& visit, unsigned depth) {
    checkNesting(depth);
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (localName(node.name()) != "AlternateContent") {
            visit(node);
            continue;
        }
        for (pugi::xml_node branch = node.first_child(); branch; branch = branch.next_sibling()) {
            const std::string_view name = localName(branch.name());
            if ((name == "Choice" && understood(branch, known)) || name == "Fallback") {
                visitChildElements(branch, known, visit, depth + 1);
                break;
            }
        }
    }
}

}  // namespace

void forEachChildElement(pugi::xml_node parent, const std::function<void(pugi::xml_node)>& visit) {
    visitChildElements(parent, namespaceOf(parent, prefixOf(parent.name())), visit, 0);
}

void parsePart(pugi::xml_document& document, const std::string& text, const std::string& partName, Blanks blanks) {
    if (!document.load_buffer(text.data(), text.size(), parseOptions(blanks), pugi::encoding_utf8))
        malformed(partName);
}

ItemSlices::ItemSlices(ChunkSource next, std::string_view containerName, std::string_view itemName,
                       std::string partName, Blanks blanks)
    : next_(std::move(next)),
      container_(containerName),
      item_(itemName),
      partName_(std::move(partName)),
      options_(parseOptions(blanks) | pugi::parse_fragment) {}

bool ItemSlices::findFirstItem() {
    std::string prefix;
    for (std::size_t scanFrom = 0;;) {
        const std::size_t start = findItemTag(pending_, item_, scanFrom, prefix);
        if (start != std::string::npos) {
            consumed_ = searchFrom_ = start;
            tag_ = "<" + prefix + item_;
            close_ = "</" + prefix + container_ + ">";
            return true;
        }
        if (!more_) return false;  // no items at all
        // A tag cut at the end of the buffer is scanned again with the next piece.
        scanFrom = pending_.size() > 256 ? pending_.size() - 256 : 0;
        more_ = next_(pending_);
    }
}

// Items are parsed in place as a fragment (several top-level elements);
// `consumed_` marks what was parsed, and the buffer is compacted now and then.
void ItemSlices::parse(std::size_t end, const std::function<void(pugi::xml_node)>& visit) {
    pugi::xml_document document;
    if (!document.load_buffer_inplace(pending_.data() + consumed_, end - consumed_,
                                      options_, pugi::encoding_utf8))
        malformed(partName_);
    for (pugi::xml_node item = document.first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element && localName(item.name()) == item_) visit(item);
    consumed_ = end;
}

bool ItemSlices::next(const std::function<void(pugi::xml_node)>& visit) {
    if (ended_) return false;
    if (!started_) {
        started_ = true;
        if (!findFirstItem()) return !(ended_ = true);
    }
    for (;;) {
        if (consumed_ > kSliceBytes) {
            pending_.erase(0, consumed_);
            searchFrom_ -= consumed_;
            consumed_ = 0;
        }
        while (more_ && pending_.size() - consumed_ < 2 * kSliceBytes) more_ = next_(pending_);
        const std::size_t end = pending_.find(close_, searchFrom_);
        const auto last = [&] {
            parse(end, visit);
            ended_ = true;
            return true;
        };
        if (end != std::string::npos && end - consumed_ <= 2 * kSliceBytes) return last();
        if (!more_ && end == std::string::npos) malformed(partName_);  // the part ends inside its items
        const std::size_t limit = std::min(end, pending_.size());
        const std::size_t stop = nextItemStart(pending_, tag_, consumed_ + kSliceBytes, limit);
        if (stop == limit) {
            if (end != std::string::npos) return last();
            // One item longer than a slice: read on until the next item begins.
            if (!more_) malformed(partName_);
            more_ = next_(pending_);
            continue;
        }
        parse(stop, visit);
        // Where the container's end is not yet read, it lies beyond what was searched.
        searchFrom_ = end != std::string::npos
                          ? end
                          : std::max(consumed_, pending_.size() - std::min(pending_.size(), close_.size()));
        return true;
    }
}

void forEachItem(const ChunkSource& next, std::string_view containerName, std::string_view itemName,
                 const std::string& partName, const std::function<void(pugi::xml_node)>& visit) {
    ItemSlices slices(next, containerName, itemName, partName);
    while (slices.next(visit)) {
    }
}

}  // namespace tervona::batch::workbook
