#include "label/label_font.h"

#include <QFontMetrics>
#include <optional>

#include "label/label_number_settings.h"

namespace tervona::label {
namespace {

// Points at 96 pixels per inch, rounded as the classic MulDiv(points, 96, 72).
int pixelsForPoints(int points) { return (points * 96 + 36) / 72; }

}  // namespace

QFont labelFont(const LabelSettings& settings) {
    QFont font(settings.cb_name);
    font.setPixelSize(pixelsForPoints(checkedNumber(settings.cb_size, kFontSize)));
    return font;
}

TextExtent textExtent(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

TextExtent measureNote(const LabelSettings& settings) {
    // A run measures the same note in the same font for label after label:
    // the last measure is kept, per thread since runs compose on several.
    struct Measured {
        QString name, size, note;
        TextExtent extent;
    };
    thread_local std::optional<Measured> last;
    if (last && last->name == settings.cb_name && last->size == settings.cb_size && last->note == settings.edt_note)
        return last->extent;
    const TextExtent extent = textExtent(labelFont(settings), settings.edt_note.trimmed());
    last = Measured{settings.cb_name, settings.cb_size, settings.edt_note, extent};
    return extent;
}

}  // namespace tervona::label
