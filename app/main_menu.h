#pragma once

class QAction;
class QMainWindow;

namespace tervona::app {

// The entries of the main window's menu bar, each named for its command.
struct MainMenu {
    QAction* N_Single_preview;
    QAction* N_single_save;
    QAction* N_single_print;
    QAction* N_batch_generate;
    QAction* N_journal;
    QAction* M_folder;
    QAction* N_exit;
    QAction* N_print_setting;
    QAction* N_about;
    QAction* N_note;
    QAction* N_web;
};

// Builds "文件", "打印设置" and "帮助" (no accelerator keys).
MainMenu buildMainMenu(QMainWindow& window);

}  // namespace tervona::app
