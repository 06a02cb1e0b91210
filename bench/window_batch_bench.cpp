// tervona-bench-window QUANTITY DIR
// Times a serial run to pictures of QUANTITY items started from the main
// window, as the operator starts it, with the folder answered by DIR; prints
// "window_seconds S files N". The bench script sets it beside the command line.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/main_window.h"
#include "label/cjk_fonts.h"
#include "label/operator_dialogs.h"

namespace {

// Answers the folder browser with the bench's folder and declines questions.
class BenchDialogs : public tervona::label::OperatorDialogs {
public:
    explicit BenchDialogs(QString folder) : folder_(std::move(folder)) {}
    Answer message(Icon, const QString&, Buttons) override { return Answer::No; }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return folder_; }
    void openWithDesktop(const QString&) override {}

private:
    QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tervona-bench-window QUANTITY DIR\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tervona::label::installCjkFontSubstitutions();
    BenchDialogs dialogs(QString::fromLocal8Bit(argv[2]));
    const QString programFolder = QDir::tempPath() + "/";
    tervona::app::TfrmMain window(dialogs, programFolder);
    window.show();
    QApplication::processEvents();
    window.findChild<QCheckBox*>("cb_autoadd")->setChecked(true);
    window.findChild<QLineEdit*>("edt_start")->setText("ABC0000000000001");
    window.findChild<QLineEdit*>("edt_qty")->setText(QString::fromLocal8Bit(argv[1]));
    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton*>("btn_start_v")->click();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Counted without a listing: QDir's sorted list of 10,000 file infos
    // would add megabytes to the memory the bench reports for the window.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2])) files += entry.is_regular_file();
    std::cout << "window_seconds " << seconds << " files " << files << '\n';
    return 0;
}
