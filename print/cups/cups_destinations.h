#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "print/printing_system.h"

namespace tervona::print {

// What a page is drawn at when the printer names no resolution of its own, as
// a raw queue does: the common resolution of thermal label printers, fine
// enough that every module of a symbol stays whole.
inline constexpr int kFallbackDpi = 300;

// The printers CUPS knows, by name, in the order CUPS lists them; a printer
// with several instances is named once.
QStringList cupsPrinterNames();

// What `printer` tells of its dots and paper; nothing when CUPS has no such
// printer. The resolution is the one it prints at by default (or the first it
// supports), across the paper for both directions, kFallbackDpi when it
// reports none or an implausible one. The media width is that of its default
// media (media-col-default, media-default, a PPD's default page size). It is
// monochrome when none of its colour modes is a colour one.
std::optional<PrinterPage> cupsPrinterPage(const QString& printer);

// Why `printer` will not print what it is sent: CUPS holds it stopped
// (paused, or its device failed) or it refuses new jobs. The text is the
// queue's state message, else its state reasons; nothing while the queue
// prints, and nothing when CUPS does not answer (the job then says why).
std::optional<QString> cupsQueueStopped(const QString& printer);

}  // namespace tervona::print
