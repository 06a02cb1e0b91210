/*
 * A QLabel that emits clicked when the left mouse button is released inside it, after the base
 * label has handled the release; a release outside its rect, after dragging away, emits nothing.
 */
#include "app/click_label.h"

#include <QMouseEvent>

namespace tervona::app {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace tervona::app
