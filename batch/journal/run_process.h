#pragma once

#include <QString>
#include <cstdint>

namespace tervona::batch {

// The process a run is made by, as the journal keeps it: a run still marked
// running whose process is gone was interrupted (killed, or its machine
// stopped). The start time tells a process from a later one given its number.
struct RunProcess {
    std::int64_t pid = 0;           // 0: not known (a run of an older journal)
    QString host;                   // the machine's name
    QString boot;                   // the machine's boot, which numbers processes anew
    std::int64_t started = 0;       // the process's start, in clock ticks after the boot

    // This process.
    static RunProcess current();
    // False only when the process is known to be gone: on this machine, in
    // another boot or not running now. A process of another machine cannot be
    // looked at and counts as running.
    bool alive() const;
};

}  // namespace tervona::batch
