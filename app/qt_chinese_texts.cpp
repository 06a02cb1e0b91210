#include "app/qt_chinese_texts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tervona::app {

bool installQtChineseTexts(const QString& programFolder) {
    // Owned by the application, so it lives as long as the texts are used.
    auto* texts = new QTranslator(QCoreApplication::instance());
    if (texts->load(QStringLiteral("qtbase_zh_CN"), programFolder + QStringLiteral("translations")) &&
        QCoreApplication::installTranslator(texts))
        return true;
    delete texts;
    return false;
}

}  // namespace tervona::app
