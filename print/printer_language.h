#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "settings/printer_language_table.h"

namespace tervona::print {

// How a label printer row reaches the printer: as a page through the queue's
// driver, or as one label format in the printer's own language, untouched.
enum class PrinterLanguage { Driver, Zpl, Tspl };

// The language and resolution chosen for one printer ("打印语言", "打印机分辨率").
struct LanguageChoice {
    PrinterLanguage language = PrinterLanguage::Driver;
    int dpi = 203;  // the printer's dots per inch, used instead of the queue's
    bool operator==(const LanguageChoice&) const = default;
};

// The choices stored per printer name; a printer not named prints through its driver.
using PrinterLanguages = std::map<QString, LanguageChoice>;

// The items of "打印语言" in the order of PrinterLanguage: "系统驱动", "ZPL", "TSPL".
const QStringList& languageTexts();
// The resolutions a printer in its own language can be given: 203, 300, 600.
const QList<int>& languageDpiChoices();

// Why an A4 sheet is never sent in a printer language.
inline const QString kA4NeedsDriverMessage =
    QStringLiteral("A4 版打印纸只能通过系统驱动打印。\r请把“打印语言”改为“系统驱动”，或取消“A4 版打印纸”。");

// "driver", "zpl", "tspl": the stored form and the command line's.
QString languageName(PrinterLanguage language);
std::optional<PrinterLanguage> languageNamed(const QString& name);

// The dpi when it is one of languageDpiChoices(), else nothing.
std::optional<int> languageDpi(long long dpi);

// The choices of the settings file. A row naming a language or resolution
// that is none of the choices is left out, so that printer prints through
// its driver as before it had a row.
PrinterLanguages languagesFromStored(const settings::StoredPrinterLanguages& stored);
settings::StoredPrinterLanguages storedLanguages(const PrinterLanguages& languages);

}  // namespace tervona::print
