/*
 * The render subcommand builds one label and saves it to disk without a window. The settings start
 * from the --config file or the initial values. The --file logo is laid over them, then each --set
 * in the order given. label::runSingleSave then does the saving, with CommandLineDialogs answering
 * its save question with the --out base. On success the written path, the label's pixel geometry
 * and three size settings go to stdout as name=value lines. Exit status is 0 when done, 1 when the
 * work fails and 2 for bad arguments.
 */
#include "app/cli/commands.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/cli/terminal_text.h"
#include "settings/label_settings_from_settings.h"
#include "settings/settings_columns.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "label/cjk_fonts.h"
#include "label/label_error.h"
#include "label/operator_dialogs.h"
#include "label/single_commands.h"

namespace tervona::app {
namespace {

struct RenderArguments {
    std::string content;
    std::optional<std::string> logoPath;
    std::optional<std::string> configPath;  // a settings file to start from
    std::vector<std::pair<std::string, std::string>> sets;  // in the order given
    std::string outBase;
};

// Returns nothing (after a message on stderr) when the arguments don't parse.
std::optional<RenderArguments> parseArguments(const std::vector<std::string>& args) {
    RenderArguments parsed;
    bool haveText = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) {
            std::cerr << "tervona-cli render: " << option << " needs a value\n";
            return std::nullopt;
        }
        // Consumes the value, so the loop's own increment moves on to the next option.
        const std::string& value = args[++i];
        if (option == "--text") {
            parsed.content = value;
            haveText = true;
        } else if (option == "--file") {
            parsed.logoPath = value;
        } else if (option == "--config") {
            parsed.configPath = value;
        } else if (option == "--out") {
            parsed.outBase = value;
        } else if (option == "--set" && value.find('=') != std::string::npos) {
            const auto equals = value.find('=');
            const std::string name = value.substr(0, equals);
            if (!settings::findSettingsColumn(name)) {
                std::cerr << "tervona-cli render: --set names no settings column: " << name << '\n';
                return std::nullopt;
            }
            parsed.sets.emplace_back(name, value.substr(equals + 1));
        } else {
            std::cerr << "tervona-cli render: unexpected argument " << option << ' ' << value << '\n';
            return std::nullopt;
        }
    }
    // An empty --out value counts as missing.
    if (!haveText || parsed.outBase.empty()) {
        std::cerr << "usage: tervona-cli render --text CONTENT [--file PATH] [--config PATH] "
                     "[--set NAME=VALUE]... --out BASE\n";
        return std::nullopt;
    }
    return parsed;
}

// The settings the render starts from, before --file and --set: those stored in
// the --config file (as far as the program's load would read them), or the
// initial ones.
settings::Settings startSettings(const RenderArguments& arguments) {
    if (!arguments.configPath) return settings::Settings::initial();
    const std::optional<settings::StoredSettings> stored = settings::readSettingsFile(*arguments.configPath);
    // The message reaches the operator through runRenderCommand's catch, as status 1.
    if (!stored) throw std::runtime_error("cannot read the settings file " + *arguments.configPath);
    return stored->values;
}

// The save dialog answers the output base; the folder question is declined.
class CommandLineDialogs : public label::OperatorDialogs {
public:
    explicit CommandLineDialogs(QString base) : base_(std::move(base)) {}
    // Every question is answered No, so anything the save asks is declined.
    Answer message(Icon, const QString&, Buttons) override { return Answer::No; }
    // No file is ever offered for opening.
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return base_;
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    // Nothing is opened on the desktop.
    void openWithDesktop(const QString&) override {}

private:
    QString base_;
};

// Called only after render checked writtenPath, which is dereferenced here. The label's geometry
// values are in pixels.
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

// The text as the content memo carries it: lines separated by CR LF, whether
// the script separated them by LF or by CR LF.
QString memoLines(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int render(const RenderArguments& arguments) {
    // The logo is checked before the logo settings are touched, so a missing file ends the run
    // with status 1.
    settings::Settings settings = startSettings(arguments);
    // The window skips a logo file that is gone without a word; a script that
    // names one wants to know.
    if (arguments.logoPath && !QFileInfo(QString::fromStdString(*arguments.logoPath)).isFile()) {
        std::cerr << "tervona-cli render: the logo file does not exist: " << *arguments.logoPath << '\n';
        return 1;
    }
    if (arguments.logoPath) {
        // Setting the path alone is not enough; cb_logo "1" also switches the logo on.
        settings.set("label_logo", *arguments.logoPath);
        settings.set("cb_logo", "1");
    }
    // Applied after --file, so a --set of label_logo or cb_logo overrides it.
    for (const auto& [name, value] : arguments.sets) settings.set(name, value);
    label::LabelSettings labelSettings = settings::labelSettingsFrom(settings);
    // runSingleSave learns the output base only through the dialogs' saveFile answer.
    CommandLineDialogs dialogs(QString::fromStdString(arguments.outBase));
    const label::Create1Result result =
        label::runSingleSave(memoLines(arguments.content), labelSettings, dialogs);
    // An empty written path means the save made no file, whatever the reason.
    if (!result.writtenPath) {
        std::cerr << "tervona-cli render: no label was made\n";
        return 1;
    }
    printResult(result, labelSettings);
    return 0;
}

}  // namespace

int runRenderCommand(const std::vector<std::string>& args) {
    const std::optional<RenderArguments> arguments = parseArguments(args);
    // The parser has already written its message, so only the status remains.
    if (!arguments) return 2;
    // A windowless platform is used unless the caller chose one, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tervona-cli";
    char* argv[] = {name, nullptr};
    // argc and argv are declared first because the application keeps references to them for its
    // lifetime.
    QGuiApplication application(argc, argv);
    label::installCjkFontSubstitutions();
    try {
        // An exception thrown while rendering becomes a message and exit status 1.
        return render(*arguments);
    } catch (const std::exception& error) {
        std::cerr << "tervona-cli render: " << terminalText(error.what()) << '\n';
        return 1;
    }
}

}  // namespace tervona::app
