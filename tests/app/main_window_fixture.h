#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "label/cjk_fonts.h"
#include "tests/label/scripted_dialogs.h"

namespace tervona::app::testing {

// The operator's answers, with the file-open dialog scripted too.
class WindowDialogs : public label::testing::ScriptedDialogs {
public:
    std::optional<QString> openAnswer;
    QStringList openFilters;

    std::optional<QString> openFile(const QString&, const QString& filter) override {
        openFilters << filter;
        return openAnswer;
    }
};

// A shown main window over an empty program folder, with the operator's
// answers scripted.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        label::installCjkFontSubstitutions();
        ASSERT_TRUE(folder.isValid());
        makeWindow();
    }

    void makeWindow() {
        window = std::make_unique<TfrmMain>(dialogs, folder.path() + "/");
        window->show();
        QApplication::processEvents();
    }

    template <class Control>
    Control* control(const char* name) {
        auto* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir folder;
    WindowDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace tervona::app::testing
