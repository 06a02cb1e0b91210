/*
 * Validates a GS1 run before any label is made. Each chosen item that has copies goes through
 * label::checkedGs1. A hash maps each "(01)GTIN(21)serial" key to the first item that carried it,
 * which is how repeats are found. Items lacking either AI, or having no copies, are never
 * compared.
 */
#include "batch/gs1_items.h"

#include <QHash>

#include "label/label_error.h"
#include "label/message_excerpt.h"
#include "label/symbol_encoding.h"

namespace tervona::batch {
namespace {

// "(01)GTIN(21)serial" of an element string that has both, else empty.
QString gtinAndSerial(const encode::Gs1ElementString& element) {
    QString gtin;
    QString serial;
    // If an AI occurs more than once, its later value wins.
    for (const encode::Gs1Field& field : element.fields) {
        if (field.ai == "01") gtin = QString::fromStdString(field.value);
        if (field.ai == "21") serial = QString::fromStdString(field.value);
    }
    if (gtin.isEmpty() || serial.isEmpty()) return {};
    return QStringLiteral("(01)%1(21)%2").arg(gtin, serial);
}

}  // namespace

void checkGs1Items(BatchSource& source, const ItemSelection& chosen, int first) {
    QHash<QString, int> seen;
    // Calling next(k + 1) skips unticked items; next returns count() + 1 once none are left, which
    // ends the loop.
    for (int k = chosen.next(first); k <= chosen.count(); k = chosen.next(k + 1)) {
        const BatchItem item = source.item(k);
        if (item.copies <= 0) continue;
        encode::Gs1ElementString element;
        try {
            element = label::checkedGs1(item.content);
        } catch (const label::LabelError& error) {
            // The check's message is wrapped with the item number and an excerpt of the content,
            // so the operator can find the item.
            throw label::LabelError(QStringLiteral("第 %1 个的 %2\r内容：%3\r没有生成任何标签。")
                                        .arg(k)
                                        .arg(error.message(), label::messageExcerpt(item.content)));
        }
        const QString key = gtinAndSerial(element);
        if (key.isEmpty()) continue;
        const auto earlier = seen.constFind(key);
        // For example, if items 3 and 7 both carry (01)X(21)A1, the error names item 7 and item 3.
        if (earlier != seen.constEnd())
            throw label::LabelError(QStringLiteral("第 %1 个与第 %2 个的 GTIN 和序列号相同：%3，同一个 GS1 标签不能做两次。\r没有生成任何标签。")
                                        .arg(k)
                                        .arg(*earlier)
                                        .arg(key));
        seen.insert(key, k);
    }
}

}  // namespace tervona::batch
