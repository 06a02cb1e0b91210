#pragma once

namespace tervona::print {

// The wait after each label printer row, so that a slow printer is not flooded.
class Pacer {
public:
    virtual ~Pacer() = default;
    virtual void wait(int milliseconds) = 0;
};

// Waits on a timer in a local event loop: the windows keep drawing and the
// cancel button keeps working, and the wait lasts the full time.
class EventLoopPacer : public Pacer {
public:
    void wait(int milliseconds) override;
};

}  // namespace tervona::print
