#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace tervona::batch::workbook {

// Element and attribute names without their namespace prefix, so that
// "x:row" written by some generators is the same as "row".
std::string_view localName(const char* name);
pugi::xml_node child(pugi::xml_node node, std::string_view localName);
pugi::xml_attribute attribute(pugi::xml_node node, std::string_view localName);

// Real files nest text runs, spans and row groups a few levels deep. A file
// nesting them thousands deep is damaged or hostile, and would exhaust the
// stack of the walkers that descend into them: they stop at this depth.
inline constexpr unsigned kMaxNesting = 100;
// Throws WorkbookError (damaged, nested too deep) when depth > kMaxNesting.
void checkNesting(unsigned depth);

// The element children of `parent` as a reader of its own vocabulary sees
// them through markup compatibility: an mc:AlternateContent stands for the
// children of its first Choice that requires only the namespace of `parent`,
// else of its Fallback, else for nothing (writers wrap elements of newer
// versions so, with what older readers take in the Fallback).
void forEachChildElement(pugi::xml_node parent, const std::function<void(pugi::xml_node)>& visit);

// Which text of blanks alone between two tags is kept: where it is an
// element's only content (a string cell of blanks), or everywhere (the blank
// between two spans of a paragraph, as OpenDocument writes one).
enum class Blanks { WhenAlone, Everywhere };

// Parses a whole (small) part. Throws WorkbookError naming the part when
// the XML is malformed.
void parsePart(pugi::xml_document& document, const std::string& text, const std::string& partName,
               Blanks blanks = Blanks::WhenAlone);

// Supplies the next bytes of a part by appending them to `buffer`;
// returns false when the part has ended.
using ChunkSource = std::function<bool(std::string& buffer)>;

// Parses the repeated elements `itemName` inside `containerName` (rows of a
// sheet, strings of the shared string table) a slice of about a megabyte at
// a time as the part inflates, so neither the whole part nor its parsed tree
// exists at once, and the reader decides when to go on.
class ItemSlices {
public:
    ItemSlices(ChunkSource next, std::string_view containerName, std::string_view itemName, std::string partName,
               Blanks blanks = Blanks::WhenAlone);
    // Calls `visit` with each element of the next slice in document order;
    // false when the items had ended (nothing visited). Throws WorkbookError
    // naming the part when the XML is malformed.
    bool next(const std::function<void(pugi::xml_node)>& visit);

private:
    bool findFirstItem();
    void parse(std::size_t end, const std::function<void(pugi::xml_node)>& visit);

    ChunkSource next_;
    std::string container_;
    std::string item_;
    std::string partName_;
    unsigned options_;
    std::string pending_;
    std::string tag_;    // "<row", with the items' prefix
    std::string close_;  // "</sheetData>", with the same prefix
    std::size_t consumed_ = 0;
    std::size_t searchFrom_ = 0;
    bool more_ = true;
    bool started_ = false;
    bool ended_ = false;
};

// All slices of ItemSlices at once: `visit` sees each element in document order.
void forEachItem(const ChunkSource& next, std::string_view containerName, std::string_view itemName,
                 const std::string& partName, const std::function<void(pugi::xml_node)>& visit);

}  // namespace tervona::batch::workbook
