/*
 * Turns the single print's copies text into a count, then prints that many copies of one content
 * through a SheetOutput that checks the printer and paper before the first label is composed. Each
 * copy first lets events run and polls for cancel, then composes the label with Create1 and hands
 * it to the output. Whether the loop is cancelled or runs to its end, finish() releases a row or
 * sheet still being read back.
 */
#include "print/single_print.h"

#include "label/label_number_settings.h"
#include "label/number_setting.h"

#include "label/label_font.h"
#include "label/label_error.h"
#include "label/label_geometry.h"

namespace tervona::print {

// An empty text is written back as "1" so the window shows the count actually used; a text such as
// "12a" throws here, before checkedNumber reads it by the kCopies setting's rules.
int singlePrintCopies(QString& copiesText) {
    if (copiesText.isEmpty()) copiesText = QStringLiteral("1");
    if (!label::isDigitsOnly(copiesText))
        throw label::LabelError(QStringLiteral("打印份数“%1”不是整数，打印已停止。").arg(copiesText));
    return label::checkedNumber(copiesText, label::kCopies);
}

int runSinglePrint(const QString& content, int copies, label::LabelSettings& settings,
                   SheetRun run, const SheetServices& services, const SinglePrintHooks& hooks) {
    const int noteGapPx = label::prepareNoteGap(settings);
    run.destination = label::Destination::Printer;
    const label::LabelGeometry size = label::GetSingleLableSize(
        settings, settings.cb_note ? label::measureNote(settings) : label::TextExtent{});
    // Built before the loop, so a missing printer or an unusable paper throws before any copy is
    // made.
    SheetOutput output(run, size.pictureWidthPx, services);
    int made = 0;
    for (int copy = 1; copy <= copies; ++copy) {
        if (hooks.letEventsRun) hooks.letEventsRun();
        if (hooks.cancelRequested && hooks.cancelRequested()) break;
        // Only the copy numbered `copies` flushes: with 3 copies the third one sends a part-filled
        // row.
        const bool lastItem = copy == copies;
        const label::Create1Result result =
            label::Create1(content, settings, run.destination, noteGapPx, size, QString(), nullptr,
                           label::systemClock(), hooks.show);
        // A copy with no label is skipped and not counted; if it was the last copy, no label
        // carries lastItem, so finish() below must still run.
        if (!result.label) continue;
        ++made;
        output.add(*result.label, QString(), lastItem);
    }
    output.finish();
    return made;
}

}  // namespace tervona::print
