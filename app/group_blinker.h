#pragma once

#include <QObject>

class QTimer;
class QWidget;

namespace tervona::app {

// Draws the operator's eye to a group box: it turns yellow, then alternates
// with the normal face colour every half second for five seconds. The colour
// is left as the last tick set it.
class GroupBlinker : public QObject {
    Q_OBJECT
public:
    // The timers are children of `box`'s window, named for the settings of the box.
    GroupBlinker(QWidget* box, QObject* timerOwner);

    // Yellow at once; starts the timers unless they already run.
    void attract();

    bool isYellow() const;

private:
    void Timer_gb_alot_colorTimer();
    void Timer_gb_alot_color_stopTimer();
    void paint(const QColor& colour);

    QWidget* box_;
    QTimer* blink_;
    QTimer* stop_;
};

}  // namespace tervona::app
