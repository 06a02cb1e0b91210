#pragma once

#include <QString>
#include <functional>

#include "label/create_label.h"
#include "label/label_settings.h"
#include "print/sheet_output.h"

namespace tervona::print {

// The number of copies of the single print: an empty text becomes "1" (written
// back into `copiesText`); a text that is not a whole number throws
// label::LabelError before anything is made.
int singlePrintCopies(QString& copiesText);

// What the single print asks of its caller while it runs.
struct SinglePrintHooks {
    std::function<void()> letEventsRun;           // before each copy
    std::function<bool()> cancelRequested;        // polled after the events, before each copy
    label::ShowLabel show;                        // each composed label (the preview)
};

// The print run of the single print: note gap, label size, the sheet sized
// and white, then `copies` labels of `content`, the last one flushing its row
// or sheet. The labels go to the printer whatever `run.destination` says;
// each job sent is told to services.sent.
// Returns the labels made (fewer when cancelled). Throws NoPrinter and label::LabelError as SheetOutput does.
int runSinglePrint(const QString& content, int copies, label::LabelSettings& settings,
                   SheetRun run, const SheetServices& services, const SinglePrintHooks& hooks);

}  // namespace tervona::print
