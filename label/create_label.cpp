#include "label/create_label.h"

#include "label/operator_dialogs.h"
#include "label/picture_file.h"

namespace tervona::label {
namespace {

// The single save's dialog: preset with the time, filtered by the picture type.
std::optional<QString> askSaveBase(OperatorDialogs& dialogs, const LabelSettings& settings,
                                   const Clock& clock) {
    const QString type = pictureTypeText(settings.cb_pic_type);
    return dialogs.saveFile(QStringLiteral("保存图片"),
                            clock().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                            type + QStringLiteral("|*.") + type);
}

}  // namespace

Create1Result Create1(const QString& content, LabelSettings& settings,
                      std::optional<Destination> destination, int noteGapPx,
                      const LabelGeometry& pictureSize, const QString& picPath,
                      OperatorDialogs* dialogs, const Clock& clock, const ShowLabel& show,
                      const ShowFields& showFields) {
    // Emptied size and margin fields are refilled first: they show refilled
    // even when the operator then cancels the dialog.
    refillSymbolBoxFields(settings);
    const bool labelFile = destination == Destination::LabelFiles;
    QString base = picPath;
    if (base.isEmpty() && labelFile) {
        // The symbol box is checked before the dialog asks for a name.
        LabelGeometry boxBeforeDialog = pictureSize;
        computeSymbolBox(settings, boxBeforeDialog);
        if (showFields) showFields(settings);
        if (!dialogs) return {};
        const std::optional<QString> chosen = askSaveBase(*dialogs, settings, clock);
        if (!chosen) return {};
        base = *chosen;
    }
    Create1Result result;
    result.label = composeLabel(content, settings, pictureSize, noteGapPx);
    if (result.label && show) show(*result.label);
    if (result.label && labelFile)
        result.writtenPath = writeLabelPicture(result.label->image, settings.cb_pic_type, base, clock);
    return result;
}

}  // namespace tervona::label
