// tervona-bench-print QUEUE LANGUAGE QUANTITY COLUMNS
// Prints QUANTITY serial labels (ABC0000000000001 on) on label printer rows
// of COLUMNS labels 50 x 20 mm to the CUPS queue QUEUE, as a page through the
// queue's driver (LANGUAGE "driver") or as formats in the printer's own
// language ("zpl", "tspl") at 203 dpi, with no pace between rows, and prints
// "queued_seconds S jobs J": the time from the first label until the queue
// holds the last job. The bench script sets the two paths side by side.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <iostream>
#include <string>

#include "label/cjk_fonts.h"
#include "label/label_composer.h"
#include "print/cups/cups_printing_system.h"
#include "print/sheet_output.h"

int main(int argc, char** argv) {
    using namespace tervona;
    const auto language = argc == 5 ? print::languageNamed(QString::fromLocal8Bit(argv[2])) : std::nullopt;
    const int quantity = argc == 5 ? std::atoi(argv[3]) : 0;
    const int columns = argc == 5 ? std::atoi(argv[4]) : 0;
    if (!language || quantity < 1 || columns < 1 || columns > 4) {
        std::cerr << "usage: tervona-bench-print QUEUE driver|zpl|tspl QUANTITY COLUMNS(1-4)\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    label::installCjkFontSubstitutions();
    label::LabelSettings settings;
    settings.cb_note = false;
    const label::LabelGeometry size = label::GetSingleLableSize(settings, {});
    print::SheetRun run;
    run.destination = label::Destination::Printer;
    run.layout.labelWidthMm = 50;
    run.layout.labelHeightMm = 20;
    run.layout.labelColumns = columns;
    run.layout.marginLeftMm = run.layout.marginRightMm = 0;
    run.layout.marginTopMm = run.layout.marginBottomMm = 0;
    run.printer.cb_printers = QString::fromLocal8Bit(argv[1]);
    run.printer.language = {*language, 203};
    print::CupsPrintingSystem printing;
    int jobs = 0;
    QElapsedTimer timer;
    timer.start();
    try {
        print::SheetOutput output(run, size.pictureWidthPx,
                                  {&printing, nullptr, label::systemClock(), [&jobs](const print::SheetOutcome&) { ++jobs; }});
        for (int i = 1; i <= quantity; ++i) {
            const QString content = QStringLiteral("ABC%1").arg(i, 13, 10, QLatin1Char('0'));
            const auto composed = label::composeLabel(content, settings, size, 0);
            if (!composed) throw label::LabelError(QStringLiteral("no label for ") + content);
            output.add(*composed, {}, i == quantity);
        }
    } catch (const label::LabelError& error) {
        std::cerr << "tervona-bench-print: " << error.what() << '\n';
        return 1;
    }
    std::cout << "queued_seconds " << double(timer.nsecsElapsed()) / 1e9 << " jobs " << jobs << '\n';
    return 0;
}
