/*
 * Reads the cells of one table of an OpenDocument spreadsheet, either whole or a slice of rows at
 * a time. readOds parses content.xml completely, picks the table named in settings.xml or else the
 * first one, and has a TableReader walk its rows. OdsRows::open checks the package and scans the
 * tags of content.xml unparsed. If the shown table is the first and holds its rows directly, each
 * streamed row element goes to a TableReader whose target cells next() swaps in and out.
 * TableReader charges what repeat counts produce against an ExpansionBudget.
 */
#include "batch/workbook/ods_sheet.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "batch/workbook/decimal_digits.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xlsx_parts.h"
#include "batch/workbook/xml_part.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::uint32_t kMaxRow = 1048576;
constexpr std::uint32_t kMaxColumn = 16384;
constexpr std::size_t kSettingsLimit = std::size_t(16) << 20;

// The name of the table the saved view shows.
std::string activeTableName(const ZipPackage& package) {
    // A package without settings.xml, or settings without an ActiveTable item, gives an empty
    // name, which callers take to mean the first table.
    const std::optional<std::string> text = package.read("settings.xml", kSettingsLimit);
    if (!text) return {};
    pugi::xml_document document;
    parsePart(document, *text, "settings.xml");
    const pugi::xpath_node item = document.select_node("//*[local-name()='config-item'][@*[local-name()='name']='ActiveTable']");
    return item ? item.node().text().get() : "";
}

std::uint32_t repeated(pugi::xml_node node, std::string_view name) {
    const char* text = attribute(node, name).value();
    std::uint32_t count = 1;
    const auto [rest, error] = std::from_chars(text, text + std::strlen(text), count);
    (void)rest;
    // A missing, zero or unreadable count, or one too large for 32 bits, counts as 1. Digits
    // followed by other characters keep the digits, so "3x" is 3.
    return error == std::errc() && count >= 1 ? count : 1;
}

// What the file's repeat counts (spaces, repeated rows and columns) make of
// it counts against the limit of an inflated part, before anything is made:
// a few hundred bytes asking for a billion spaces are refused at once.
class ExpansionBudget {
public:
    void take(std::uint64_t characters) {
        // A refused request subtracts nothing. Each TableReader owns its own budget, so everything
        // one reader produces draws on a single allowance of kPartLimit characters.
        if (characters > left_) throw WorkbookError(reason::kTooLarge);
        left_ -= characters;
    }

private:
    std::uint64_t left_ = ZipPackage::kPartLimit;
};

// The text of a paragraph as a spreadsheet shows it: blanks, tabs and line
// ends of its character data (in spans as well) collapse into one space and
// go at its start and end, since writers may indent the XML; the spaces
// (text:s), tabs and line breaks written as elements stay as they are.
class ParagraphText {
public:
    ParagraphText(std::string& text, ExpansionBudget& budget) : text_(text), budget_(budget) {}

    void addData(std::string_view data) {
        for (std::size_t at = 0; at < data.size();) {
            // Splits the data into runs of non-blanks, which are added as they are, and runs of
            // blanks, which only set a pending space. That space is written before the next thing
            // added and never before the first, so two blanks, "a", a line end, "b" and two blanks
            // become "a b".
            const std::size_t blank = std::min(data.find_first_of(kBlanks, at), data.size());
            if (blank > at) add(data.substr(at, blank - at));
            at = std::min(data.find_first_not_of(kBlanks, blank), data.size());
            // The pending space carries across character-data nodes and spans, because one
            // ParagraphText serves the whole paragraph.
            if (at > blank) blankPending_ = started_;
        }
    }
    void addSpaces(std::uint32_t count) {
        // The count is charged before any space is made, so a huge c is refused without
        // allocating.
        budget_.take(count);
        flushBlank();
        text_.append(count, ' ');
        started_ = true;
    }
    void add(std::string_view characters) {
        flushBlank();
        text_ += characters;
        started_ = true;
    }

private:
    static constexpr const char* kBlanks = " \t\r\n";
    void flushBlank() {
        if (blankPending_) text_ += ' ';
        blankPending_ = false;
    }

    std::string& text_;
    ExpansionBudget& budget_;
    bool started_ = false, blankPending_ = false;
};

void appendInline(pugi::xml_node node, ParagraphText& text, unsigned depth) {
    checkNesting(depth);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text.addData(child.value());
            continue;
        }
        const std::string_view name = localName(child.name());
        // text:s adds c spaces, and tab and line-break add their characters. Annotations and notes
        // are skipped; any other element, such as a span, is read through for its text.
        if (name == "s") text.addSpaces(repeated(child, "c"));
        else if (name == "tab") text.add("\t");
        else if (name == "line-break") text.add("\n");
        else if (name != "annotation" && name != "note") appendInline(child, text, depth + 1);
    }
}

CellTexts cellOf(pugi::xml_node cell, ExpansionBudget& budget) {
    std::string text;
    bool first = true;
    for (pugi::xml_node paragraph = cell.first_child(); paragraph; paragraph = paragraph.next_sibling()) {
        if (localName(paragraph.name()) != "p") continue;
        // Paragraphs are joined by a line end; children other than p are not read.
        if (!first) text += '\n';
        ParagraphText paragraphText(text, budget);
        appendInline(paragraph, paragraphText, 0);
        first = false;
    }
    const std::string type = attribute(cell, "value-type").value();
    if (type == "float" || type == "percentage" || type == "currency") {
        const char* value = attribute(cell, "value").value();
        // Cells of these three types take their value attribute in General form and keep the
        // paragraphs as the displayed text. Every other type, dates included, uses the paragraphs
        // for both.
        return {generalNumber(std::strtod(value, nullptr)), std::move(text)};
    }
    return {text, text};
}

pugi::xml_node findTable(pugi::xml_node spreadsheet, const std::string& name) {
    pugi::xml_node first;
    for (pugi::xml_node table = spreadsheet.first_child(); table; table = table.next_sibling()) {
        if (localName(table.name()) != "table") continue;
        if (!first) first = table;
        // With no name, or when no table carries it, the first table is returned; a null node
        // means there is no table at all.
        if (!name.empty() && name == attribute(table, "name").value()) return table;
    }
    return first;
}

}  // namespace

class TableReader {
public:
    TableReader(SheetCells& cells, std::uint32_t columns) : cells_(&cells), columns_(columns) {}
    // The cells of the rows read next go to `cells`.
    void into(SheetCells& cells) { cells_ = &cells; }

    // Rows may sit in groups (header rows, row groups); repeats are counted,
    // not expanded, unless their cells hold something.
    void readRows(pugi::xml_node parent, unsigned depth = 0) {
        checkNesting(depth);
        for (pugi::xml_node node = parent.first_child(); node && row_ <= kMaxRow; node = node.next_sibling()) {
            const std::string_view name = localName(node.name());
            if (name == "table-row") readRow(node);
            else if (name == "table-header-rows" || name == "table-rows" || name == "table-row-group") readRows(node, depth + 1);
        }
    }

    void readRow(pugi::xml_node row) {
        // Clamping keeps row_ at most kMaxRow + 1. At row_ 1048570, a row repeated 100 times
        // counts as 7 and brings row_ to 1048577; after that each repeat is 0 and adds nothing.
        const std::uint32_t repeat = std::min(repeated(row, "number-rows-repeated"), kMaxRow + 1 - row_);
        std::uint32_t column = 1;
        for (pugi::xml_node cell = row.first_child(); cell && column <= std::min(columns_, kMaxColumn); cell = cell.next_sibling()) {
            const std::string_view name = localName(cell.name());
            // Covered cells, the hidden parts of merged areas, take up columns too, so later cells
            // keep their positions.
            if (name != "table-cell" && name != "covered-table-cell") continue;
            const std::uint32_t across = repeated(cell, "number-columns-repeated");
            const CellTexts texts = cellOf(cell, budget_);
            // The columns read that this element stands for.
            const auto last = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(column) + across - 1, columns_));
            // Empty cells only move the column on, so long runs of repeated empty rows and columns
            // cost nothing.
            if (!texts.value.empty() || !texts.text.empty()) {
                const std::uint64_t copies = std::uint64_t(repeat) * (last + 1 - column);
                // Charges every copy after the first, counting the text only when it differs from
                // the value. A 3-character text cell repeated over 1000 rows and 2 columns makes
                // 2000 copies and takes 1999 * 3.
                budget_.take((copies - 1) * (texts.value.size() + (texts.value == texts.text ? 0 : texts.text.size())));
                for (std::uint32_t r = 0; r < repeat; ++r)
                    for (std::uint32_t c = column; c <= last; ++c) cells_->add(row_ + r, c, texts);
            }
            // Capping the step keeps column from overflowing on a huge repeat; the loop ends once
            // column passes the limit.
            column += std::min(across, kMaxColumn);
        }
        row_ += repeat;
    }

private:
    SheetCells* cells_;
    std::uint32_t columns_;
    ExpansionBudget budget_;
    std::uint32_t row_ = 1;
};

namespace {

void checkOdsPackage(const ZipPackage& package) {
    const std::optional<std::string> mimetype = package.read("mimetype", 256);
    // A missing mimetype is accepted, but one that is present must match exactly.
    if (mimetype && *mimetype != "application/vnd.oasis.opendocument.spreadsheet")
        throw WorkbookError(reason::kNotAWorkbook);
    if (package.has("META-INF/manifest.xml")) {
        const std::string manifest = package.read("META-INF/manifest.xml", kSettingsLimit).value_or("");
        if (manifest.find("encryption-data") != std::string::npos) throw WorkbookError(reason::kPasswordProtected);
    }
}

// What a look through content.xml, without parsing it, tells of its tables.
struct TableLayout {
    std::string firstName;   // the first table's name
    bool plain = true;       // one table after another, rows directly in each
    bool firstHasRows = false;
};

// Walks the tags of content.xml as it inflates, keeping only a piece of it.
TableLayout lookThrough(ZipPackage::PartStream part) {
    TableLayout layout;
    std::string text;
    int tablesOpen = 0;
    bool more = true, first = true, seenSecond = false;
    while (more && layout.plain) {
        more = part.readMore(text);
        std::size_t at = 0;
        for (std::size_t open; (open = text.find('<', at)) != std::string::npos;) {
            const std::size_t close = text.find('>', open);
            // A tag cut off at the end of a piece stays in text, along with everything after it,
            // and is completed by the next readMore.
            if (close == std::string::npos) break;  // the tag ends in the next piece
            at = close + 1;
            const bool ending = text[open + 1] == '/';
            std::size_t nameEnd = open + 1 + ending;
            while (nameEnd < close && text[nameEnd] != ' ' && text[nameEnd] != '/' && text[nameEnd] != '\t' &&
                   text[nameEnd] != '\r' && text[nameEnd] != '\n')
                ++nameEnd;
            const std::string name = text.substr(open + 1 + ending, nameEnd - open - 1 - ending);
            const std::string_view local = localName(name.c_str());
            if (local == "table-row-group" || local == "table-header-rows" || local == "table-rows") {
                layout.plain = false;
            } else if (local == "table-row" && !ending && tablesOpen == 1 && !layout.firstName.empty() &&
                       !layout.firstHasRows) {
                // A row counts only directly inside the first table, and only once that table's
                // name is known; rows met after a second table began never count.
                layout.firstHasRows = !seenSecond;
            } else if (local == "table" && ending) {
                --tablesOpen;
            } else if (local == "table" && text[close - 1] != '/') {
                if (++tablesOpen > 1) layout.plain = false;  // a table inside a cell
                if (!first) {
                    seenSecond = true;
                    continue;
                }
                first = false;
                pugi::xml_document tag;
                // The opening tag alone, closed with "/>", is parsed by itself to read its name
                // attribute.
                const std::string alone = text.substr(open, close - open) + "/>";
                if (tag.load_buffer(alone.data(), alone.size(), pugi::parse_default, pugi::encoding_utf8))
                    layout.firstName = attribute(tag.first_child(), "name").value();
            }
        }
        text.erase(0, at);
        // A remainder larger than the part limit means a tag that never ends, so streaming is
        // given up.
        if (text.size() > ZipPackage::kPartLimit) layout.plain = false;  // one tag without end
    }
    return layout;
}

}  // namespace

std::unique_ptr<OdsRows> OdsRows::open(const ZipPackage& package, std::uint32_t columns) {
    checkOdsPackage(package);
    const TableLayout layout = lookThrough(openNamedPart(package, "content.xml", ZipPackage::kPartLimit));
    const std::string active = activeTableName(package);
    // Any other layout returns nothing, and the caller reads the table whole. A first table
    // without a name never counts as having rows, so it too is read whole.
    if (!layout.plain || !layout.firstHasRows || (!active.empty() && active != layout.firstName)) return nullptr;
    return std::unique_ptr<OdsRows>(new OdsRows(package, columns));
}

OdsRows::OdsRows(const ZipPackage& package, std::uint32_t columns) : columns_(columns) { rewind(package); }

OdsRows::~OdsRows() = default;

void OdsRows::rewind(const ZipPackage& package) {
    // slices_ reads through part_ via its callback, so it is reset first. A fresh TableReader
    // aimed at none_ restarts the row count and the budget.
    slices_.reset();
    part_.reset();
    part_.emplace(openNamedPart(package, "content.xml", ZipPackage::kPartLimit));
    slices_.emplace([this](std::string& buffer) { return part_->readMore(buffer); }, "table", "table-row",
                    "content.xml", Blanks::Everywhere);
    reader_ = std::make_unique<TableReader>(none_, columns_);
}

bool OdsRows::next(SheetCells& cells) {
    reader_->into(cells);
    const bool read = slices_->next([this](pugi::xml_node row) { reader_->readRow(row); });
    // Pointing the reader back at none_ means it holds no pointer to the caller's cells after the
    // call.
    reader_->into(none_);
    return read;
}

SheetCells readOds(const ZipPackage& package, std::uint32_t columns) {
    checkOdsPackage(package);
    pugi::xml_document document;
    parsePart(document, readNamedPart(package, "content.xml", ZipPackage::kPartLimit), "content.xml",
              Blanks::Everywhere);
    const pugi::xml_node spreadsheet = child(child(child(document, "document-content"), "body"), "spreadsheet");
    const pugi::xml_node table = findTable(spreadsheet, activeTableName(package));
    // Unlike OdsRows::open, a missing or unknown active name falls back to the first table; only
    // finding no table at all throws.
    if (!table) throw WorkbookError(reason::kNoSheet);
    SheetCells cells;
    TableReader(cells, columns).readRows(table);
    cells.seal();
    return cells;
}

}  // namespace tervona::batch::workbook
