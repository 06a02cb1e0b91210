#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "batch/verify/label_verifier.h"
#include "batch/verify/print_grade.h"

namespace tervona::verify {

// What reading one label back gave, as a run counts and reports it.
struct LabelVerdict {
    int itemNumber = 0;
    Verdict verdict = Verdict::NotVerifiable;
    std::optional<Grade> grade;  // when it read back
};

// One label read back before it goes out, graded when it reads, and the
// operator's message when it must not go out.
struct ReadBack {
    LabelVerdict verdict;
    std::optional<QString> refusal;  // it did not read back, or was graded below the minimum
};

// The operator's message for a label that did not read back, naming where
// it was read (the picture made, or a printer's dots).
using FailureMessage = std::function<QString(const VerifyResult&)>;

// Reads item k's label back from its picture (label.image, label.symbolBox)
// and grades the print quality of one that reads; a grade below `minimum`
// ("最低等级") refuses it as a failed read does, naming the parameter that
// fell short. Safe to call from several threads for different labels.
ReadBack readBack(int k, const QString& content, const label::ComposedLabel& label,
                  const label::LabelSettings& settings, Grade minimum, const FailureMessage& failureMessage);

}  // namespace tervona::verify
