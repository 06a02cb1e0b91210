/*
 * Loads Qt's zh_CN base translation from Qt's translations path and installs it for the whole
 * application. The translator is parented to the application and is deleted again if loading or
 * installing fails.
 */
#include "app/chinese_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tervona::app {

bool installChineseTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

}  // namespace tervona::app
