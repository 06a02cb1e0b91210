/*
 * Builds one label picture from content and settings. composeLabel copies and refills the
 * settings, computes the symbol box, encodes the symbol, sets the borders from the measured note
 * and the side-text line pitch, loads the logo and paints. It keeps the parts and geometry so that
 * composeAtSize and symbolBoxAtSize can repaint the label and locate its symbol at another size.
 */
#include "label/label_composer.h"

#include <QRegularExpression>

#include "label/label_font.h"
#include "label/label_layout.h"
#include "label/label_painter.h"
#include "label/logo_picture.h"
#include "label/symbol_encoding.h"

namespace tervona::label {
namespace {

// The editor's lines, each trimmed; a break at the very end makes no extra line.
QStringList sideTextLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // Only one trailing empty line is dropped: "a\r\nb\n" gives ["a", "b"], while "\n" gives ["",
    // ""] and ends as a single empty line.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines) line = line.trimmed();
    return lines;
}

// People read what a GS1 symbol holds from the note: the element string
// with its AIs in parentheses (a Digital Link address's too).
void showElementString(const QString& content, LabelSettings& settings) {
    settings.cb_note = true;
    // Turns the note on and replaces its text with the checked element string in readable form, so
    // the note measured later is this text.
    settings.edt_note = QString::fromStdString(checkedGs1(content).humanReadable());
}

}  // namespace

std::optional<ComposedLabel> composeLabel(const QString& content, const LabelSettings& given,
                                          const LabelGeometry& pictureSize, int noteGapPx,
                                          QImage canvas) {
    ComposedLabel label;
    label.settings = given;
    refillSymbolBoxFields(label.settings);
    const LabelSettings& settings = label.settings;
    // This runs before computeSymbolBox and computeBorders, so the note switched on here is the
    // one that gets measured and laid out.
    if (label.settings.cb_gs1 && label.settings.cb_gs1_text) showElementString(content, label.settings);
    label.geometry.pictureWidthPx = pictureSize.pictureWidthPx;
    label.geometry.pictureHeightPx = pictureSize.pictureHeightPx;
    computeSymbolBox(settings, label.geometry);
    label.contentWasEmpty = content.isEmpty();
    label.content = content;
    const QString shownContent = label.contentWasEmpty ? kContentPlaceholder : content;

    LabelParts parts;
    // The real content is encoded, even when it is empty; the placeholder is used only for the
    // side text.
    auto symbol = encodeContent(content.toStdU16String(), settings.cb_codetype, settings.codepage, settings.cb_gs1);
    // No value means zint could make no symbol record; an empty symbol still composes a label and
    // is marked symbolEmpty.
    if (!symbol) return std::nullopt;
    parts.symbol = std::move(*symbol);
    label.symbolEmpty = parts.symbol.empty();

    computeBorders(settings, settings.cb_note ? measureNote(settings) : TextExtent{}, noteGapPx,
                   label.geometry);
    if (settings.cb_showInfo != SideText::None) {
        parts.sideLines = sideTextLines(shownContent);
        label.geometry.linePitchPx = sideTextLinePitch(label.geometry, int(parts.sideLines.size()));
    }
    if (settings.cb_logo) parts.logo = loadLogoPicture(settings.label_logo);
    label.image = paintLabel(parts, settings, label.geometry, noteGapPx, std::move(canvas));
    label.symbolBox = QRect(symbolPosition(settings, label.geometry, noteGapPx),
                            QSize(label.geometry.symbolWidthPx, label.geometry.symbolHeightPx));
    label.logoDrawn = parts.logo.has_value();
    label.parts = std::move(parts);
    label.noteGapPx = noteGapPx;
    return label;
}

QRect symbolBoxAtSize(const ComposedLabel& label, QSize size) {
    return symbolRectAtSize(label.symbolBox, label.geometry, size);
}

QImage composeAtSize(const ComposedLabel& label, QSize size) {
    return paintLabelAtSize(label.parts, label.settings, label.geometry, label.noteGapPx, size);
}

}  // namespace tervona::label
