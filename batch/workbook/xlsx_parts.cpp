/*
 * Finds, in an xlsx package, the parts needed to read its active worksheet. The package
 * relationships name the workbook part. The workbook's own relationships map each sheet's id to a
 * part name, resolved against the workbook's folder, and also name the shared strings and styles
 * parts. The workbook XML gives the active tab and the date system. A missing or unusable part
 * throws WorkbookError, while the shared strings and styles names are left empty when the workbook
 * names none.
 */
#include "batch/workbook/xlsx_parts.h"

#include <charconv>
#include <map>
#include <vector>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xml_part.h"

namespace tervona::batch::workbook {
namespace {

// Small parts (relationships, workbook, styles) are parsed whole.
constexpr std::size_t kSmallPartLimit = std::size_t(32) << 20;

std::string folderOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string relationshipsOf(const std::string& part) {
    // For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels"; for the empty name it gives
    // "_rels/.rels", the package's own relationships.
    return folderOf(part) + "_rels/" + part.substr(folderOf(part).size()) + ".rels";
}

// A relationship target as a part name: absolute ("/xl/...") or relative
// to the folder of the part that names it, with "../" resolved.
std::string resolveTarget(const std::string& source, std::string target) {
    // "/xl/styles.xml" becomes "xl/styles.xml"; from "xl/workbook.xml", "worksheets/sheet1.xml"
    // becomes "xl/worksheets/sheet1.xml".
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string folder = folderOf(source);
    while (target.starts_with("../")) {
        target.erase(0, 3);
        // Each "../" drops one folder: from "xl/", "../docProps/app.xml" becomes
        // "docProps/app.xml". A "../" past the root leaves the folder empty.
        if (!folder.empty()) folder = folderOf(folder.substr(0, folder.size() - 1));
    }
    return folder + target;
}

struct Relationship {
    std::string type;    // last segment of the type address: officeDocument, worksheet, ...
    std::string target;  // resolved part name
};

std::map<std::string, Relationship> readRelationships(const ZipPackage& package, const std::string& source) {
    std::map<std::string, Relationship> relationships;
    const std::string name = relationshipsOf(source);
    const std::optional<std::string> text = package.read(name);
    // A part without a relationships part has none, so an empty map is returned.
    if (!text) return relationships;
    pugi::xml_document document;
    parsePart(document, *text, name);
    for (pugi::xml_node node : child(document, "Relationships").children()) {
        const std::string type = attribute(node, "Type").value();
        // A later entry with the same Id replaces an earlier one. A type with no slash is kept
        // whole, since npos + 1 is 0.
        relationships[attribute(node, "Id").value()] =
            Relationship{type.substr(type.rfind('/') + 1), resolveTarget(source, attribute(node, "Target").value())};
    }
    return relationships;
}

std::string targetOfType(const std::map<std::string, Relationship>& relationships, const std::string& type) {
    // The map is ordered by Id, so of several targets of one type, the one with the smallest Id is
    // returned; the empty result means none.
    for (const auto& [id, relationship] : relationships)
        if (relationship.type == type) return relationship.target;
    return {};
}

std::string workbookPartName(const ZipPackage& package) {
    std::string part = targetOfType(readRelationships(package, ""), "officeDocument");
    // Without a usable package relationship, the usual workbook location is tried.
    if (part.empty() && package.has("xl/workbook.xml")) part = "xl/workbook.xml";
    if (part.empty() || !package.has(part)) throw WorkbookError(reason::kNotAWorkbook);
    return part;
}

bool isTrue(pugi::xml_attribute attribute) {
    const std::string value = attribute.value();
    return value == "1" || value == "true";
}

std::size_t activeTab(pugi::xml_node workbook) {
    const std::string text = attribute(child(child(workbook, "bookViews"), "workbookView"), "activeTab").value();
    std::size_t tab = 0;
    // A missing, negative or unparsable value leaves tab at 0, the first sheet.
    std::from_chars(text.data(), text.data() + text.size(), tab);
    return tab;
}

}  // namespace

ZipPackage::PartStream openNamedPart(const ZipPackage& package, const std::string& name, std::size_t limit) {
    std::optional<ZipPackage::PartStream> stream = package.open(name, limit);
    if (!stream) throw WorkbookError(reason::damaged("缺少 " + name));
    return std::move(*stream);
}

std::string readNamedPart(const ZipPackage& package, const std::string& name, std::size_t limit) {
    std::string text;
    ZipPackage::PartStream stream = openNamedPart(package, name, limit);
    // Reads to the end of the part; the limit is handed to open.
    while (stream.readMore(text)) {}
    return text;
}

XlsxParts findXlsxParts(const ZipPackage& package) {
    const std::string workbookPart = workbookPartName(package);
    pugi::xml_document document;
    parsePart(document, readNamedPart(package, workbookPart, kSmallPartLimit), workbookPart);
    const pugi::xml_node workbook = child(document, "workbook");
    if (!workbook) throw WorkbookError(reason::kNotAWorkbook);
    const auto relationships = readRelationships(package, workbookPart);

    std::vector<std::string> sheetIds;
    for (pugi::xml_node sheet : child(workbook, "sheets").children())
        if (localName(sheet.name()) == "sheet") sheetIds.push_back(attribute(sheet, "id").value());
    if (sheetIds.empty()) throw WorkbookError(reason::kNoSheet);
    // A view naming a tab the workbook lacks opens at the first sheet.
    const std::size_t tab = activeTab(workbook) < sheetIds.size() ? activeTab(workbook) : 0;
    const auto found = relationships.find(sheetIds[tab]);
    // A sheet whose relationship is missing, or is of another type such as a chart sheet, is
    // refused.
    if (found == relationships.end() || found->second.type != "worksheet")
        throw WorkbookError(reason::kNotAWorksheet);

    XlsxParts parts;
    parts.sheet = found->second.target;
    parts.sharedStrings = targetOfType(relationships, "sharedStrings");
    parts.styles = targetOfType(relationships, "styles");
    // Only "1" or "true" selects the 1904 date system; an absent attribute means the 1900 system.
    parts.date1904 = isTrue(attribute(child(workbook, "workbookPr"), "date1904"));
    return parts;
}

}  // namespace tervona::batch::workbook
