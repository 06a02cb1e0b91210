/*
 * Defines the render command, which composes one label from --text and writes it as a picture at
 * --out instead of printing it. renderOptions binds the options, and render turns them into label
 * settings, putting the logo before any --set. runSingleSave then does the work, asking
 * CommandLineDialogs wherever the window would ask the operator. With --verify, a check hooked
 * into the save reads the composed label back before output. The geometry and the verdict are
 * written as name=value lines on stdout.
 */
#include "cli/commands.h"

#include <QFileInfo>
#include <iostream>
#include <optional>

#include "batch/verify/verify_gate.h"
#include "cli/cli_start.h"
#include "cli/option_values.h"
#include "settings/label_settings_from_settings.h"
#include "settings/settings.h"
#include "label/label_error.h"
#include "label/operator_dialogs.h"
#include "label/single_commands.h"

namespace tervona::cli {
namespace {

struct RenderArguments {
    std::optional<std::string> content;
    std::optional<std::string> logoPath;
    SettingsArguments settings;
    std::string outBase;
    bool verify = false;  // read the label back before it is written
};

CommandSyntax renderOptions(RenderArguments& into) {
    CommandSyntax syntax{"render", "--text CONTENT [--file LOGO] [--config PATH] [--set NAME=VALUE]... [--verify] --out BASE",
                         {{"--text", "CONTENT", "the content; lines separated by LF or CR LF", textInto(into.content)},
                          {"--file", "LOGO", "the logo picture over the symbol's centre", textInto(into.logoPath)},
                          {"--out", "BASE", "the picture's path without .png or .jpg", textInto(into.outBase)},
                          {"--verify", "", "read the label back before it is written", switchInto(into.verify)}}};
    for (Option& option : settingsOptions(into.settings)) syntax.options.push_back(std::move(option));
    // Both --text and a non-empty --out are required.
    syntax.complete = [&into] { return into.content && !into.outBase.empty(); };
    return syntax;
}

// The save dialog answers the output base; the folder question is declined.
class CommandLineDialogs : public label::OperatorDialogs {
public:
    explicit CommandLineDialogs(QString base) : base_(std::move(base)) {}
    // Every message box is answered No, so each question the save asks is declined.
    Answer message(Icon, const QString&, Buttons) override { return Answer::No; }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    // Every save dialog gets the same output base, whatever its arguments.
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return base_;
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    void openWithDesktop(const QString&) override {}

private:
    QString base_;
};

void printResult(const label::Create1Result& result, const label::LabelSettings& settings) {
    const label::LabelGeometry& g = result.label->geometry;
    std::cout << "path=" << result.writtenPath->toStdString() << '\n'
              << "pictureWidthPx=" << g.pictureWidthPx << '\n'
              << "pictureHeightPx=" << g.pictureHeightPx << '\n'
              << "symbolWidthPx=" << g.symbolWidthPx << '\n'
              << "symbolHeightPx=" << g.symbolHeightPx << '\n'
              << "noteWidthPx=" << g.noteWidthPx << '\n'
              << "noteHeightPx=" << g.noteHeightPx << '\n'
              << "borderPx=" << g.borderPx << '\n'
              << "centreOffsetPx=" << g.centreOffsetPx << '\n'
              << "linePitchPx=" << g.linePitchPx << '\n'
              << "edt_all_w=" << settings.edt_all_w.toStdString() << '\n'
              << "edt_all_h=" << settings.edt_all_h.toStdString() << '\n'
              << "edt_slot=" << settings.edt_slot.toStdString() << '\n';
}

int render(const RenderArguments& arguments) {
    // The window skips a logo file that is gone without a word; a script that
    // names one wants to know.
    if (arguments.logoPath && !QFileInfo(QString::fromStdString(*arguments.logoPath)).isFile()) {
        std::cerr << "tervona-cli render: the logo file does not exist: " << *arguments.logoPath << '\n';
        return 1;
    }
    // The logo option comes before the --set values, which may change it again.
    SettingsArguments settingsArguments = arguments.settings;
    if (arguments.logoPath) {
        // Put at the front so that a later --set label_logo=… or cb_logo=0 overrides them.
        settingsArguments.sets.insert(settingsArguments.sets.begin(),
                                      {{"label_logo", *arguments.logoPath}, {"cb_logo", "1"}});
    }
    settings::Settings settings = startSettings(settingsArguments);
    label::LabelSettings labelSettings = settings::labelSettingsFrom(settings);
    CommandLineDialogs dialogs(QString::fromStdString(arguments.outBase));
    const QString content = memoLines(*arguments.content);
    std::optional<verify::Verdict> verdict;
    label::ShowLabel check;
    // Without --verify the check stays empty, verdict stays unset and no verify= line is written.
    if (arguments.verify)
        check = [&](const label::ComposedLabel& composed) {
            // Captures content, labelSettings and verdict by reference; all three outlive the
            // runSingleSave call that invokes it.
            verdict = verify::verifyBeforeOutput(0, content, composed, labelSettings);
        };
    const label::Create1Result result =
        label::runSingleSave(content, labelSettings, dialogs, label::systemClock(), check);
    // No written path means no picture was saved. The run exits 1 before anything reaches stdout.
    if (!result.writtenPath) {
        std::cerr << "tervona-cli render: no label was made\n";
        return 1;
    }
    printResult(result, labelSettings);
    // Any verdict other than Passed is reported as not-verifiable.
    if (verdict) std::cout << "verify=" << (*verdict == verify::Verdict::Passed ? "passed" : "not-verifiable") << '\n';
    return 0;
}

}  // namespace

Command renderCommand() { return commandOf(renderOptions, render, Start::WithLabelFonts); }

}  // namespace tervona::cli
