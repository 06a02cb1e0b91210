/*
 * Runs the single-label save and preview commands. Both first take the note gap, then measure the
 * picture size, using the note's extent only when cb_note is set, and hand both values to Create1.
 * Save passes the label-files destination, the dialogs, the clock and the show callbacks, and asks
 * about opening the folder only when Create1 reports a written path. Preview passes no destination
 * and no dialogs.
 */
#include "label/single_commands.h"

#include <QFileInfo>

#include "label/label_font.h"
#include "label/operator_dialogs.h"

namespace tervona::label {
namespace {

// What every single command does before its label: the note gap, then the
// picture size.
struct SingleCommandStart {
    int noteGapPx = 0;
    LabelGeometry pictureSize;
};

SingleCommandStart prepareSingleCommand(LabelSettings& settings) {
    const int noteGapPx = prepareNoteGap(settings);
    // When cb_note is not set, the size is measured with a default-constructed TextExtent instead
    // of the note's measure.
    return {noteGapPx, GetSingleLableSize(settings, settings.cb_note ? measureNote(settings) : TextExtent{})};
}

}  // namespace

Create1Result runSingleSave(const QString& content, LabelSettings& settings,
                            OperatorDialogs& dialogs, const Clock& clock, const ShowLabel& show,
                            const ShowFields& showFields) {
    const SingleCommandStart start = prepareSingleCommand(settings);
    Create1Result result = Create1(content, settings, Destination::LabelFiles, start.noteGapPx,
                                   start.pictureSize, QString(), &dialogs, clock, show, showFields);
    // Without a written path, the result is returned as it is and no folder question is asked.
    if (!result.writtenPath) return result;
    const auto answer = dialogs.message(OperatorDialogs::Icon::Information,
                                        QStringLiteral("保存完成，是否打开文件夹查看？"),
                                        OperatorDialogs::Buttons::YesNo);
    // Only Yes opens anything, and absolutePath gives the folder that holds the written file
    // rather than the file itself.
    if (answer == OperatorDialogs::Answer::Yes)
        dialogs.openWithDesktop(QFileInfo(*result.writtenPath).absolutePath());
    return result;
}

Create1Result runSinglePreview(const QString& content, LabelSettings& settings) {
    const SingleCommandStart start = prepareSingleCommand(settings);
    // No destination and a null dialogs pointer, so Create1 makes the label without writing a file
    // or showing a dialog.
    return Create1(content, settings, std::nullopt, start.noteGapPx, start.pictureSize, QString(), nullptr);
}

}  // namespace tervona::label
