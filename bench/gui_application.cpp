/*
 * Creates the benchmark's single QGuiApplication on the first call and keeps it until the process
 * exits.
 */
#include "bench/gui_application.h"

#include <QGuiApplication>
#include <memory>

#include "label/cjk_fonts.h"

namespace tervona::app {

void ensureGuiApplication() {
    static std::unique_ptr<QGuiApplication> application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, since QGuiApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "tervona-bench";
        static char* argv[] = {name, nullptr};
        auto app = std::make_unique<QGuiApplication>(argc, argv);
        label::installCjkFontSubstitutions();
        return app;
    }();
}

}  // namespace tervona::app
