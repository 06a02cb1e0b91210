/*
 * Reads one label back before output and grades it. readBack first verifies the content against
 * the label's picture. For a read that passes and has a reader for its symbology, it grades the
 * symbol and turns a grade under the minimum into a refusal. The refusal text comes from the
 * caller's FailureMessage for a failed read, or from belowMinimumMessage for a low grade.
 */
#include "batch/verify/read_back.h"

#include <QStringList>

#include "batch/verify/symbology_readers.h"
#include "label/message_excerpt.h"

namespace tervona::verify {
namespace {

// A label graded below "最低等级": the item, the grade and the parameter that
// fell short, with its value.
QString belowMinimumMessage(int k, const QString& content, const QualityGrade& quality, Grade minimum) {
    // When lowest() gives null, the message names "decode" with the value 0.00.
    const GradedParameter* lowest = quality.lowest();
    return QStringList{
        QStringLiteral("第 %1 个标签的打印质量等级 %2 低于最低等级 %3，没有输出。")
            .arg(k)
            .arg(gradeLetter(quality.overall), gradeLetter(minimum)),
        QStringLiteral("内容：%1").arg(label::messageExcerpt(content)),
        QStringLiteral("未达标的参数：%1 %2（%3）")
            .arg(QString::fromLatin1(lowest ? lowest->name : "decode"),
                 gradeLetter(quality.overall))
            .arg(lowest ? lowest->value : 0.0, 0, 'f', 2),
    }.join('\r');
}

}  // namespace

ReadBack readBack(int k, const QString& content, const label::ComposedLabel& label,
                  const label::LabelSettings& settings, Grade minimum, const FailureMessage& failureMessage) {
    ReadBack read;
    read.verdict.itemNumber = k;
    const GreyBox symbolBox(label.image, label.symbolBox);  // reading and grading read it alike
    const VerifyResult result = verifyLabel(content, label, settings, symbolBox);
    read.verdict.verdict = result.verdict;
    if (result.verdict == Verdict::Failed) read.refusal = failureMessage(result);
    const SymbologyReader* reader = symbologyReader(settings.cb_codetype);
    // A NotVerifiable or Failed read, or a symbology with no reader, returns with verdict.grade
    // left empty.
    if (result.verdict != Verdict::Passed || !reader) return read;
    const QualityGrade quality = gradeOfKind(reader->grade, symbolBox, label.parts.symbol, true);
    read.verdict.grade = quality.overall;
    if (quality.overall < minimum) read.refusal = belowMinimumMessage(k, content, quality, minimum);
    return read;
}

}  // namespace tervona::verify
