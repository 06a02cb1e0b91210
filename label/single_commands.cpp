#include "label/single_commands.h"

#include <QFileInfo>

#include "label/label_font.h"
#include "label/operator_dialogs.h"

namespace tervona::label {
namespace {

// What every single command does before its label: gap, flags, picture size.
LabelGeometry prepareSingleCommand(LabelSettings& settings, OutputRun& run, bool save) {
    run.noteGapPx = prepareNoteGap(settings);
    run.saveLabelFiles = save;
    run.saveSheetFiles = false;
    run.printRequested = false;
    return GetSingleLableSize(settings, settings.cb_note ? measureNote(settings) : TextExtent{});
}

}  // namespace

Create1Result runSingleSave(const QString& content, LabelSettings& settings,
                            OperatorDialogs& dialogs, const Clock& clock, const ShowLabel& show,
                            const ShowFields& showFields) {
    OutputRun run;
    const LabelGeometry pictureSize = prepareSingleCommand(settings, run, true);
    Create1Result result =
        Create1(content, settings, run, pictureSize, QString(), &dialogs, clock, show, showFields);
    if (!result.writtenPath) return result;
    const auto answer = dialogs.message(OperatorDialogs::Icon::Information,
                                        QStringLiteral("保存完成，是否打开文件夹查看？"),
                                        OperatorDialogs::Buttons::YesNo);
    if (answer == OperatorDialogs::Answer::Yes)
        dialogs.openWithDesktop(QFileInfo(*result.writtenPath).absolutePath());
    return result;
}

Create1Result runSinglePreview(const QString& content, LabelSettings& settings) {
    OutputRun run;
    const LabelGeometry pictureSize = prepareSingleCommand(settings, run, false);
    return Create1(content, settings, run, pictureSize, QString(), nullptr);
}

}  // namespace tervona::label
