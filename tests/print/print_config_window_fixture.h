/*
 * Shared fixture for the print settings window. SetUp makes a temporary folder with ico/c1.jpg to
 * c4.jpg, each one flat colour, and builds the window on that folder with recording dialogs, a
 * layout it writes into and no printers. The helpers find controls by object name, act as the
 * operator picking a list item or pressing OK, and read the colour of the shown column picture.
 * Tests then check dialogs_.messages and layout_.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "print/windows/print_config_window.h"
#include "tests/app/recording_dialogs.h"

namespace tervona::print::testing {

using label::OperatorDialogs;

using app::testing::RecordingDialogs;

// Collects the message texts in the order they were shown, so a test can compare a whole sequence
// at once.
inline std::vector<QString> texts(const RecordingDialogs& dialogs) {
    std::vector<QString> all;
    for (const RecordingDialogs::Message& m : dialogs.messages) all.push_back(m.text);
    return all;
}

inline const QString kWidthMessage = QStringLiteral("左边距与右边距的和不能大于总宽度！");
inline const QString kHeightMessage = QStringLiteral("上边距与下边距的和不能大于总高度！");

// Each illustration cN.jpg is one flat colour, so the shown picture tells which file it is.
inline QColor illustrationColour(int columns) {
    // Valid only for 1 to 4 columns; any other count indexes outside the array.
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    return colours[columns - 1];
}

class PrintConfigWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp ends the test before any window is built.
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkpath("ico"));
        for (int columns = 1; columns <= 4; ++columns) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(illustrationColour(columns));
            ASSERT_TRUE(picture.save(folder_.filePath(QStringLiteral("ico/c%1.jpg").arg(columns)), "JPG"));
        }
        window_ = std::make_unique<Tfrm_Print_config>(folder_.path() + "/", dialogs_, layout_, QStringList{});
    }

    template <typename W>
    W* control(const char* name) {
        W* widget = window_->findChild<W*>(QString::fromLatin1(name));
        // A missing control records a failure but still returns null; callers that go on to use it
        // guard with ASSERT_NE.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    QCheckBox* check(const char* name) { return control<QCheckBox>(name); }

    // The operator picks an item of a list (the program's own setCurrentIndex runs no reaction).
    void choose(const char* name, int index) {
        QComboBox* box = list(name);
        box->setCurrentIndex(index);
        // The activated signal is emitted by hand because setCurrentIndex alone does not emit it.
        emit box->activated(index);
    }
    void pressOk() { control<QPushButton>("btn_OK")->click(); }

    QColor shownIllustrationColour() {
        const QPixmap picture = control<QLabel>("Image_noa4")->pixmap();
        if (picture.isNull()) return {};
        // The centre pixel is read because the pictures are saved as JPEG, which is lossy, so
        // colours are compared with near rather than exactly.
        return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
    }

    // Members are destroyed in reverse order, so window_ goes before the folder, dialogs and
    // layout it was built with.
    QTemporaryDir folder_;
    RecordingDialogs dialogs_;
    label::PrintLayout layout_;
    std::unique_ptr<Tfrm_Print_config> window_;
};

inline bool near(const QColor& a, const QColor& b) {
    // True when each of red, green and blue differs by less than 12, a margin that absorbs JPEG
    // colour loss.
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}


}  // namespace tervona::print::testing
