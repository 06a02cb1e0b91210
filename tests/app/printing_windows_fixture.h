/*
 * Fixture for tests that print through the program's real windows. start() builds ProgramWindows
 * over the fixture's settings folder with a CancellingPrinting fake and a RecordingPacer, stops
 * the settings-load timer and puts text in the memo. It must follow SetUp, because it needs
 * folder(). The helpers reach controls of the print configuration window by object name and
 * confirm column or A4 layouts through that window's own handlers. CancellingPrinting can press a
 * cancel button from inside each page send, so a cancel arrives while a job is still running.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "app/main_form.h"
#include "app/main_window.h"
#include "app/program_windows.h"
#include "label/cjk_fonts.h"
#include "print/windows/print_config_window.h"
#include "tests/app/recording_dialogs.h"
#include "tests/print/fake_printing_system.h"
#include "tests/settings/settings_file_fixture.h"

namespace tervona::app::testing {

inline const QString kPrintDone = QStringLiteral("打印完成，请查看电脑默认打印机。");

// The operator clicks "取消打印" while a job is being sent.
class CancellingPrinting : public print::testing::FakePrintingSystem {
public:
    using FakePrintingSystem::FakePrintingSystem;
    int printDotPage(const QString& printer, const print::DotPage& page) override {
        // The fake records the page first, so the click lands after a page has been sent but
        // before control returns to the printing loop.
        const int job = FakePrintingSystem::printDotPage(printer, page);
        // With no button set it behaves exactly like the plain fake.
        if (cancel) cancel->click();
        return job;
    }
    QPushButton* cancel = nullptr;
};

// The program's windows with the printers a test gives, the pace recorded
// and the operator's answers scripted.
class PrintingWindowsTest : public settings::SettingsFileFixture {
protected:
    void SetUp() override {
        settings::SettingsFileFixture::SetUp();
        // Font substitutions are installed before any window is built and draws Chinese text.
        label::installCjkFontSubstitutions();
    }

    void start(const QStringList& printers) {
        printing_ = std::make_unique<CancellingPrinting>(printers);
        // The trailing slash is needed because file names are appended to the program folder by
        // plain concatenation.
        windows_ = std::make_unique<ProgramWindows>(QString::fromStdString(folder().string()) + "/",
                                                    dialogs_, ProgramPrinting{printing_.get(), &pacer_});
        // The stored settings are not loaded: each test sets what it prints.
        printConfig()->Timer_configload()->stop();
        // Gives the memo known content so every print has something to send.
        windows_->main().findChild<QPlainTextEdit*>("Memo1")->setPlainText("PRINT-ME");
    }

    print::Tfrm_Print_config* printConfig() {
        // Finds the print configuration window among the main window's children, so start() must
        // have run.
        return windows_->main().findChild<print::Tfrm_Print_config*>();
    }
    CommandRowPanel& commands() { return *windows_->main().form().commands; }
    template <class T>
    T* printControl(const char* name) { return printConfig()->findChild<T*>(name); }

    void useColumns(int columns) {
        // Index is columns minus one: useColumns(2) selects index 1. The change handler is then
        // run explicitly, and OK confirms the layout.
        printControl<QComboBox>("cb_cols")->setCurrentIndex(columns - 1);
        printConfig()->cb_colsChange();
        printConfig()->btn_OKClick();
    }
    void useA4(int rows, int columns) {
        printControl<QCheckBox>("cb_a4")->setChecked(true);
        printControl<QComboBox>("cb_a4_rows")->setCurrentIndex(rows - 1);
        printControl<QComboBox>("cb_a4_cols")->setCurrentIndex(columns - 1);
        // OK confirms the A4 grid so the window applies it.
        printConfig()->btn_OKClick();
    }

    // Only the texts, for comparison against a QStringList.
    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& message : dialogs_.messages) texts << message.text;
        return texts;
    }

    testing::RecordingDialogs dialogs_;
    print::testing::RecordingPacer pacer_;
    // Declared before windows_, so it is destroyed after the windows that hold a pointer to it.
    std::unique_ptr<CancellingPrinting> printing_;
    std::unique_ptr<ProgramWindows> windows_;
};

}  // namespace tervona::app::testing
