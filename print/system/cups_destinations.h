#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tervona::print {

// What a page is drawn at when the printer names no resolution of its own, as
// a raw queue does: the common resolution of thermal label printers, fine
// enough that every module of a symbol stays whole.
inline constexpr int kFallbackDpi = 300;

// The printers CUPS knows, by name, in the order CUPS lists them; a printer
// with several instances is named once.
QStringList cupsPrinterNames();

// The resolution in dots per inch across the paper that `printer` prints at by
// default (or the first it supports), kFallbackDpi when it reports none or an
// implausible one; nothing when CUPS has no such printer.
std::optional<int> cupsPrinterDpi(const QString& printer);

}  // namespace tervona::print
