/*
 * Blocks for a given time while the event loop keeps running.
 */
#include "print/pacer.h"

#include <QEventLoop>
#include <QTimer>

namespace tervona::print {

void EventLoopPacer::wait(int milliseconds) {
    // A zero or negative wait returns at once, without starting a loop.
    if (milliseconds <= 0) return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    loop.exec();
}

}  // namespace tervona::print
