#include "app/main_window.h"
#include "settings/program_folder.h"
#include "app/program_windows.h"
#include "app/qt_operator_dialogs.h"
#include "label/cjk_fonts.h"

#include <QApplication>
#include <QFileInfo>
#include <iostream>

using namespace tervona;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The title the desktop shows for the program (task bar, dialogs), not
    // appended to the main window's own caption.
    QApplication::setApplicationName("Tervona二维码");
    label::installCjkFontSubstitutions();

    const QString folder = settings::programFolder();
    const QString settingsFile = folder + "config.mdb";
    // Without its settings file the program must not run: nothing could be
    // loaded, and nothing may be saved over a file that is not there.
    if (!QFileInfo::exists(settingsFile)) {
        std::cerr << "tervona: the settings file is missing: " << settingsFile.toStdString()
                  << '\n';
        return 1;
    }

    app::QtOperatorDialogs dialogs;
    app::ProgramWindows windows(folder, dialogs);
    windows.main().show();
    return application.exec();
}
