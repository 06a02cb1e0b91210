#include "label/label_font.h"

#include <QFontMetrics>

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
    return textExtent(labelFont(settings), settings.edt_note.trimmed());
}

}  // namespace tervona::label
