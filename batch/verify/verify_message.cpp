/*
 * Builds the operator's texts for labels that fail verification, either before output or after
 * printing, and the completion note for labels left unverified. Both failure messages use
 * foundText for what the reader saw and causesText for the likely causes, and join their lines
 * with carriage returns. The printed one measures modules in printer dots and adds printAdvice.
 * notVerifiedNote asks symbology_readers for the captions that have no reader.
 */
#include "batch/verify/verify_message.h"

#include <QStringList>

#include "batch/verify/reader_picture.h"
#include "batch/verify/symbology_readers.h"
#include "label/message_excerpt.h"

namespace tervona::verify {
namespace {

// `unit`: what a module is measured in, the label's pixels or the printer's dots.
QString causeText(FailureCause cause, const VerifyResult& result, const std::string& codePage,
                  const QString& unit) {
    // Each cause gives one clause of the causes line.
    switch (cause) {
    case FailureCause::UnheldCharacters:
        // result.unheldBecameQuestionMarks chooses between the text naming the code page
        // (characters became "?") and the text saying they were dropped.
        return result.unheldBecameQuestionMarks
                   ? QStringLiteral("内容中有代码页 %1 无法表示的字符（已变为“?”）").arg(QString::fromStdString(codePage))
                   : QStringLiteral("内容中有所选类型的编码无法表示的字符（已被舍去）");
    case FailureCause::NoSymbol:
        return QStringLiteral("条码库未能生成条码（内容为空、过长或含该类型不接受的字符）");
    case FailureCause::LightColour:
        return QStringLiteral("颜色过浅（与白色的对比度 %1%，至少需要 %2%）")
            .arg(result.contrastPercent)
            .arg(kMinimumContrastPercent);
    case FailureCause::SmallModules:
        // arg fills the lowest-numbered placeholder first. So pixelsPerModule, with one decimal,
        // fills %1, and unit fills both %2. For example, 1.4 with "像素" reads "模块小于 2 像素（约 1.4
        // 像素）".
        return QStringLiteral("模块小于 2 %2（约 %1 %2），请加大条码尺寸")
            .arg(result.pixelsPerModule, 0, 'f', 1)
            .arg(unit);
    case FailureCause::LogoOverSymbol:
        return QStringLiteral("LOGO 遮挡了条码");
    }
    // Reached only for a cause outside the enum.
    return {};
}

QString foundText(const VerifyResult& result) {
    // No symbol was decoded, so nothing read can be quoted.
    if (!result.found) return QStringLiteral("未识读到条码");
    return QStringLiteral("识读出“%1”").arg(label::messageExcerpt(*result.found));
}

// unit defaults to the label's pixels; printedFailureMessage passes printer dots instead.
QString causesText(const VerifyResult& result, const std::string& codePage,
                   const QString& unit = QStringLiteral("像素")) {
    // With an empty cause list the line says "unknown" rather than being left blank.
    if (result.causes.empty()) return QStringLiteral("不明");
    QStringList texts;
    for (FailureCause cause : result.causes) texts << causeText(cause, result, codePage, unit);
    return texts.join(QStringLiteral("；"));
}

// What the operator can change on the printer's side for each cause.
QString printAdvice(const VerifyResult& result) {
    QStringList advice;
    // Advice follows the order of the causes. UnheldCharacters and NoSymbol give the same text, so
    // both together, or a repeated cause, repeat it.
    for (FailureCause cause : result.causes) {
        switch (cause) {
        case FailureCause::SmallModules:
            advice << QStringLiteral("加大条码尺寸或标签宽度，或换用分辨率更高的打印机");
            break;
        case FailureCause::LogoOverSymbol:
            advice << QStringLiteral("去掉 LOGO，或选用纠错等级更高的二维码类型");
            break;
        case FailureCause::LightColour:
            advice << QStringLiteral("把颜色调深：热敏打印头只印黑白，浅色印不出来");
            break;
        case FailureCause::UnheldCharacters:
        case FailureCause::NoSymbol:
            advice << QStringLiteral("检查内容和条码类型");
            break;
        }
    }
    // With no cause found, the advice is general: a larger symbol or a printer of higher
    // resolution.
    if (advice.isEmpty()) advice << QStringLiteral("加大条码尺寸，或换用分辨率更高的打印机");
    return advice.join(QStringLiteral("；"));
}

}  // namespace

QString verifyFailureMessage(int itemNumber, const QString& content, const VerifyResult& result,
                             const std::string& codePage) {
    // An itemNumber of 0 (a single command), or any value below 1, names no number.
    const QString which = itemNumber > 0 ? QStringLiteral("第 %1 个标签").arg(itemNumber) : QStringLiteral("标签");
    // The message has four lines joined by carriage returns: the verdict, the content excerpt,
    // what was read, and the causes.
    return QStringList{
        which + QStringLiteral("校验未通过，没有输出。"),
        QStringLiteral("内容：%1").arg(label::messageExcerpt(content)),
        QStringLiteral("识读结果：%1").arg(foundText(result)),
        QStringLiteral("可能原因：%1").arg(causesText(result, codePage)),
    }.join('\r');
}

QString printedFailureMessage(const PrintedLabelPlace& place, const QString& content,
                              const VerifyResult& result, const std::string& codePage) {
    // Same numbering rule as verifyFailureMessage; the first line also names the printer and its
    // dpi.
    const QString which = place.itemNumber > 0 ? QStringLiteral("第 %1 个标签").arg(place.itemNumber)
                                               : QStringLiteral("标签");
    return QStringList{
        which + QStringLiteral("在打印机“%1”（%2 dpi）上打印出来无法识读，这一行（页）没有打印。")
                    .arg(place.printer)
                    .arg(place.dpi),
        QStringLiteral("内容：%1").arg(label::messageExcerpt(content)),
        QStringLiteral("识读结果：%1").arg(foundText(result)),
        QStringLiteral("可能原因：%1").arg(causesText(result, codePage, QStringLiteral("点"))),
        QStringLiteral("请修改：%1").arg(printAdvice(result)),
    }.join('\r');
}

QString notVerifiedNote(int notVerifiedCount) {
    // A count of zero or less adds no line to the completion message.
    if (notVerifiedCount <= 0) return {};
    const std::vector<std::string> unverifiable = unverifiableSymbologies();
    // When every list entry has a row, the labels left unverified are put down to GS1 data in Code
    // One, the one row here whose readsGs1 is false.
    if (unverifiable.empty())
        return QStringLiteral("有 %1 个标签无法识读（GS1 数据的 CODE ONE），未经校验。").arg(notVerifiedCount);
    QStringList names;
    for (const std::string& caption : unverifiable) names << QString::fromStdString(caption);
    // The captions are joined with the Chinese enumeration comma, in list order.
    return QStringLiteral("有 %1 个标签的条码类型（%2）无法识读，未经校验。")
        .arg(notVerifiedCount)
        .arg(names.join(QStringLiteral("、")));
}

}  // namespace tervona::verify
