#pragma once

#include <QString>

namespace tervona::label {

// What a failed file operation means for the operator: a Chinese sentence
// saying what happened and what to do, then the system's own text (for
// support), on two lines separated by CR.
QString systemErrorText(int error);

}  // namespace tervona::label
