/*
 * Maps each PrinterLanguage to its stored name and its display text through lists kept in the
 * enum's order and indexed by its value. It also accepts a stored dpi only when it is one of the
 * fixed resolutions. languagesFromStored and storedLanguages convert in both directions between
 * settings rows keyed by std::string and the program's map keyed by QString.
 */
#include "print/printer_language.h"

namespace tervona::print {
namespace {

// The order must follow the enum: languageName indexes this list by int(language), and
// languageNamed turns a found position back into the enum, so "zpl" must sit at index 1 for Zpl.
const QStringList kNames = {QStringLiteral("driver"), QStringLiteral("zpl"), QStringLiteral("tspl")};

}  // namespace

const QStringList& languageTexts() {
    static const QStringList texts = {QStringLiteral("系统驱动"), QStringLiteral("ZPL"),
                                      QStringLiteral("TSPL")};
    return texts;
}

const QList<int>& languageDpiChoices() {
    static const QList<int> choices = {203, 300, 600};
    return choices;
}

QString languageName(PrinterLanguage language) { return kNames[int(language)]; }

std::optional<PrinterLanguage> languageNamed(const QString& name) {
    const qsizetype position = kNames.indexOf(name);
    if (position < 0) return std::nullopt;
    return PrinterLanguage(position);
}

std::optional<int> languageDpi(long long dpi) {
    for (const int choice : languageDpiChoices())
        if (dpi == choice) return choice;
    return std::nullopt;
}

PrinterLanguages languagesFromStored(const settings::StoredPrinterLanguages& stored) {
    PrinterLanguages languages;
    for (const auto& [printer, row] : stored) {
        const auto language = languageNamed(QString::fromStdString(row.language));
        const auto dpi = languageDpi(row.dpi);
        // A row that fails either check adds nothing rather than a default; for example, {"zpl",
        // 250} fails languageDpi.
        if (language && dpi) languages[QString::fromStdString(printer)] = {*language, *dpi};
    }
    return languages;
}

settings::StoredPrinterLanguages storedLanguages(const PrinterLanguages& languages) {
    settings::StoredPrinterLanguages stored;
    for (const auto& [printer, choice] : languages)
        stored[printer.toStdString()] = {languageName(choice.language).toStdString(), choice.dpi};
    return stored;
}

}  // namespace tervona::print
