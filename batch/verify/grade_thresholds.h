#pragma once

#include "batch/verify/print_grade.h"

namespace tervona::verify {

// Bounds of A, B, C and D for a measured print quality parameter.
struct Thresholds {
    double a, b, c, d;
};

// The grade of a measure where more is better: `t` are lower bounds.
inline Grade atLeast(double value, Thresholds t) {
    if (value >= t.a) return Grade::A;
    if (value >= t.b) return Grade::B;
    if (value >= t.c) return Grade::C;
    if (value >= t.d) return Grade::D;
    return Grade::F;
}

// The grade of a measure where less is better: `t` are upper bounds.
inline Grade atMost(double value, Thresholds t) {
    if (value <= t.a) return Grade::A;
    if (value <= t.b) return Grade::B;
    if (value <= t.c) return Grade::C;
    if (value <= t.d) return Grade::D;
    return Grade::F;
}

}  // namespace tervona::verify
