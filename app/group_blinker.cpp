/*
 * Blinks a widget's window colour between yellow and the application's button colour on one timer,
 * while a second timer ends the blinking. Both timers belong to the given owner, not to the
 * blinker.
 */
#include "app/group_blinker.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace tervona::app {

namespace {

const QColor kYellow(255, 255, 0);

QTimer* makeTimer(QObject* owner, const char* name, int intervalMs) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    return timer;
}

}  // namespace

GroupBlinker::GroupBlinker(QWidget* box, QObject* timerOwner)
    : QObject(timerOwner),
      box_(box),
      blink_(makeTimer(timerOwner, "Timer_gb_alot_color", 500)),
      stop_(makeTimer(timerOwner, "Timer_gb_alot_color_stop", 5000)) {
    connect(blink_, &QTimer::timeout, this, &GroupBlinker::Timer_gb_alot_colorTimer);
    connect(stop_, &QTimer::timeout, this, &GroupBlinker::Timer_gb_alot_color_stopTimer);
}

void GroupBlinker::attract() {
    paint(kYellow);
    // Choosing the command again while blinking must not prolong the blinking.
    if (!blink_->isActive()) blink_->start();
    // The stop timer is not restarted either, so the five seconds count from the first attract.
    if (!stop_->isActive()) stop_->start();
}

bool GroupBlinker::isYellow() const {
    return box_->palette().color(QPalette::Window) == kYellow;
}

void GroupBlinker::Timer_gb_alot_colorTimer() {
    // Each tick compares the current colour with yellow and paints the other, so the colour
    // alternates whatever it started as.
    paint(isYellow() ? QApplication::palette().color(QPalette::Button) : kYellow);
}

void GroupBlinker::Timer_gb_alot_color_stopTimer() {
    // Stopping leaves the last painted colour, which may be yellow.
    blink_->stop();
    stop_->stop();
}

void GroupBlinker::paint(const QColor& colour) {
    QPalette colours = box_->palette();
    colours.setColor(QPalette::Window, colour);
    box_->setPalette(colours);
}

}  // namespace tervona::app
