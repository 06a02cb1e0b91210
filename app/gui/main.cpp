#include "app/main_window.h"
#include "settings/data_folder.h"
#include "settings/program_folder.h"
#include "settings/program_folder_lock.h"
#include "app/program_windows.h"
#include "app/qt_chinese_texts.h"
#include "app/qt_operator_dialogs.h"
#include "label/cjk_fonts.h"

#include <QApplication>
#include <QFileInfo>
#include <iostream>
#include <optional>

using namespace tervona;

namespace {

// The folder of the operator's files, made on the first start when needed; or
// nothing, with the reason on stderr, when the program must not run.
std::optional<QString> operatorFolder() {
    QString folder;
    try {
        folder = settings::dataFolder();
    } catch (const settings::DataFolderError& error) {
        std::cerr << "tervona: " << error.what() << '\n';
        return std::nullopt;
    }
    // Without its settings file the program must not run: nothing could be
    // loaded, and nothing may be saved over a file that is not there.
    const QString settingsFile = folder + "config.mdb";
    if (!QFileInfo::exists(settingsFile)) {
        std::cerr << "tervona: the settings file is missing: " << settingsFile.toStdString()
                  << '\n';
        return std::nullopt;
    }
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The title the desktop shows for the program (task bar, dialogs), not
    // appended to the main window's own caption.
    QApplication::setApplicationName("Tervona二维码");
    label::installCjkFontSubstitutions();
    app::installQtChineseTexts(settings::programFolder());

    const std::optional<QString> dataFolder = operatorFolder();
    if (!dataFolder) return 1;

    app::QtOperatorDialogs dialogs;
    const QString settingsFile = *dataFolder + "config.mdb";
    const auto folderLock = settings::ProgramFolderLock::acquire(settingsFile.toStdString());
    if (!folderLock) {
        std::cerr << "tervona: another copy runs on these settings: " << dataFolder->toStdString()
                  << '\n';
        dialogs.message(label::OperatorDialogs::Icon::Warning,
                        "软件已在运行：同一个程序文件夹只能运行一个 Tervona。\r" + *dataFolder,
                        label::OperatorDialogs::Buttons::Ok);
        return 1;
    }
    app::ProgramWindows windows(settings::programFolder(), *dataFolder, dialogs);
    windows.main().show();
    return application.exec();
}
