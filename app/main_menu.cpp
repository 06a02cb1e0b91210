/*
 * Builds the main window's menu bar from three menus and returns their entries' actions in a
 * MainMenu so the window can connect them. Each entry's object name matches its MainMenu member,
 * so it can also be found by name.
 */
#include "app/main_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace tervona::app {

namespace {

QMenu* addMenu(QMainWindow& window, const char* name, const QString& caption) {
    QMenu* menu = window.menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction* addEntry(QMenu* menu, const char* name, const QString& caption) {
    QAction* entry = menu->addAction(caption);
    entry->setObjectName(name);
    return entry;
}

}  // namespace

MainMenu buildMainMenu(QMainWindow& window) {
    // The braces null every pointer first; each of the eleven members is then assigned below.
    MainMenu entries{};
    QMenu* file = addMenu(window, "N_file", "文件");
    entries.N_Single_preview = addEntry(file, "N_Single_preview", "单个预览");
    entries.N_single_save = addEntry(file, "N_single_save", "保存图片");
    entries.N_single_print = addEntry(file, "N_single_print", "单个打印");
    // Separators split the file menu into the single-label commands, batch and journal, the
    // folder, and exit.
    file->addSeparator();
    entries.N_batch_generate = addEntry(file, "N_batch_generate", "批量生成");
    entries.N_journal = addEntry(file, "N_journal", "生成记录");
    file->addSeparator();
    entries.M_folder = addEntry(file, "M_folder", "默认文件夹");
    file->addSeparator();
    entries.N_exit = addEntry(file, "N_exit", "退出");

    QMenu* print = addMenu(window, "N_print", "打印设置");
    entries.N_print_setting = addEntry(print, "N_print_setting", "打印设置");

    QMenu* help = addMenu(window, "N_help", "帮助");
    entries.N_about = addEntry(help, "N_about", "关于");
    entries.N_note = addEntry(help, "N_note", "视频教程");
    entries.N_web = addEntry(help, "N_web", "官网");
    return entries;
}

}  // namespace tervona::app
