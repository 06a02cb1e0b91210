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

std::string FolderOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string RelationshipsOf(const std::string& part) {
    return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

// A relationship target as a part name: absolute ("/xl/...") or relative
// to the folder of the part that names it, with "../" resolved.
std::string ResolveTarget(const std::string& source, std::string target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string folder = FolderOf(source);
    while (target.starts_with("../")) {
        target.erase(0, 3);
        if (!folder.empty()) folder = FolderOf(folder.substr(0, folder.size() - 1));
    }
    return folder + target;
}

struct Relationship {
    std::string type;    // last segment of the type address: officeDocument, worksheet, ...
    std::string target;  // resolved part name
};

std::map<std::string, Relationship> ReadRelationships(const ZipPackage& package, const std::string& source) {
    std::map<std::string, Relationship> relationships;
    const std::string name = RelationshipsOf(source);
    const std::optional<std::string> text = package.Read(name);
    if (!text) return relationships;
    pugi::xml_document document;
    ParsePart(document, *text, name);
    for (pugi::xml_node node : Child(document, "Relationships").children()) {
        const std::string type = Attribute(node, "Type").value();
        relationships[Attribute(node, "Id").value()] =
            Relationship{type.substr(type.rfind('/') + 1), ResolveTarget(source, Attribute(node, "Target").value())};
    }
    return relationships;
}

std::string TargetOfType(const std::map<std::string, Relationship>& relationships, const std::string& type) {
    for (const auto& [id, relationship] : relationships)
        if (relationship.type == type) return relationship.target;
    return {};
}

std::string WorkbookPart(const ZipPackage& package) {
    std::string part = TargetOfType(ReadRelationships(package, ""), "officeDocument");
    if (part.empty() && package.Has("xl/workbook.xml")) part = "xl/workbook.xml";
    if (part.empty() || !package.Has(part)) throw WorkbookError(reason::kNotAWorkbook);
    return part;
}

bool IsTrue(pugi::xml_attribute attribute) {
    const std::string value = attribute.value();
    return value == "1" || value == "true";
}

std::size_t ActiveTab(pugi::xml_node workbook) {
    const std::string text = Attribute(Child(Child(workbook, "bookViews"), "workbookView"), "activeTab").value();
    std::size_t tab = 0;
    std::from_chars(text.data(), text.data() + text.size(), tab);
    return tab;
}

}  // namespace

ZipPackage::PartStream OpenNamedPart(const ZipPackage& package, const std::string& name, std::size_t limit) {
    std::optional<ZipPackage::PartStream> stream = package.Open(name, limit);
    if (!stream) throw WorkbookError(reason::Damaged("缺少 " + name));
    return std::move(*stream);
}

std::string ReadNamedPart(const ZipPackage& package, const std::string& name, std::size_t limit) {
    std::string text;
    ZipPackage::PartStream stream = OpenNamedPart(package, name, limit);
    while (stream.ReadMore(text)) {}
    return text;
}

XlsxParts FindXlsxParts(const ZipPackage& package) {
    const std::string workbookPart = WorkbookPart(package);
    pugi::xml_document document;
    ParsePart(document, ReadNamedPart(package, workbookPart, kSmallPartLimit), workbookPart);
    const pugi::xml_node workbook = Child(document, "workbook");
    if (!workbook) throw WorkbookError(reason::kNotAWorkbook);
    const auto relationships = ReadRelationships(package, workbookPart);

    std::vector<std::string> sheetIds;
    for (pugi::xml_node sheet : Child(workbook, "sheets").children())
        if (LocalName(sheet.name()) == "sheet") sheetIds.push_back(Attribute(sheet, "id").value());
    if (sheetIds.empty()) throw WorkbookError(reason::kNoSheet);
    // A view naming a tab the workbook lacks opens at the first sheet.
    const std::size_t tab = ActiveTab(workbook) < sheetIds.size() ? ActiveTab(workbook) : 0;
    const auto found = relationships.find(sheetIds[tab]);
    if (found == relationships.end() || found->second.type != "worksheet")
        throw WorkbookError("所打开的工作表不是普通工作表（可能是图表），无法读取。");

    XlsxParts parts;
    parts.sheet = found->second.target;
    parts.sharedStrings = TargetOfType(relationships, "sharedStrings");
    parts.styles = TargetOfType(relationships, "styles");
    parts.date1904 = IsTrue(Attribute(Child(workbook, "workbookPr"), "date1904"));
    return parts;
}

}  // namespace tervona::batch::workbook
