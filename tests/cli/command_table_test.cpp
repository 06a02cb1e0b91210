// The usage and the manual page against the option tables the parser reads:
// every option a command accepts is shown where the operator looks for it,
// and an option it does not know is named with that command's usage.
#include <gtest/gtest.h>

#include <QFile>
#include <map>
#include <QRegularExpression>

#include "cli/commands.h"
#include "tests/cli/cli_run.h"

namespace tervona::cli {
namespace {

using testing::CliRun;
using testing::runCli;

// The part of --help from "usage: tervona-cli NAME " to the next empty line.
QString helpSection(const QString& help, std::string_view command) {
    const QString start = "usage: tervona-cli " + QString::fromUtf8(command.data(), command.size()) + ' ';
    const qsizetype from = help.indexOf(start);
    if (from < 0) return {};
    return help.mid(from, help.indexOf("\n\n", from) - from);
}

QString optionLine(const Option& option) {
    QString line = "\n  " + QString::fromUtf8(option.name.data(), option.name.size());
    if (!option.value.empty()) line += ' ' + QString::fromUtf8(option.value.data(), option.value.size());
    return line + ' ';
}

TEST(CommandTable, HelpIsTheTablesUsage) {
    const CliRun run = runCli({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), helpText());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(CommandTable, HelpShowsEveryOptionUnderItsCommand) {
    const QString help = runCli({"--help"}).out;
    for (const Command& command : commands()) {
        const QString section = helpSection(help, command.name);
        ASSERT_FALSE(section.isEmpty()) << command.name;
        for (const Option& option : command.syntax().options)
            EXPECT_TRUE(section.contains(optionLine(option))) << command.name << ' ' << option.name;
    }
}

// A form that names an option the parser no longer takes would send the
// operator after it.
TEST(CommandTable, FormsNameOnlyOptionsOfTheirTable) {
    static const QRegularExpression optionName(QStringLiteral("--[a-z-]+"));
    for (const Command& command : commands()) {
        const CommandSyntax syntax = command.syntax();
        QString form = QString::fromUtf8(syntax.synopsis.data(), syntax.synopsis.size());
        for (const std::string_view note : syntax.notes) form += '\n' + QString::fromUtf8(note.data(), note.size());
        for (const QRegularExpressionMatch& match : optionName.globalMatch(form)) {
            const std::string name = match.captured().toStdString();
            EXPECT_TRUE(std::any_of(syntax.options.begin(), syntax.options.end(),
                                    [&name](const Option& option) { return option.name == name; }))
                << command.name << ' ' << name;
        }
    }
}

TEST(CommandTable, AnUnknownOptionIsNamedWithTheCommandsUsage) {
    for (const Command& command : commands()) {
        const QString name = QString::fromUtf8(command.name.data(), command.name.size());
        const CliRun run = runCli({name, "--colour", "red"});
        EXPECT_EQ(run.exitCode, 2) << command.name;
        EXPECT_TRUE(run.out.isEmpty()) << command.name;
        EXPECT_TRUE(run.err.startsWith("tervona-cli " + name + ": 参数 --colour 不认识")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("\nusage: tervona-cli " + name + ' ')) << run.err.toStdString();
    }
}

TEST(CommandTable, AnUnknownCommandIsNamedWithTheWholeUsage) {
    const CliRun run = runCli({"paint", "--text", "x"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith("tervona-cli: 命令 paint 不认识")) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(QString::fromStdString(helpText())));
}

QString manualPage() {
    QFile file(TERVONA_SOURCE_DIR "/packaging/tervona-cli.1");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

TEST(CommandTable, TheManualPageDescribesEveryCommand) {
    const QString described = manualPage().section(".SH COMMANDS", 1).section(".SH OPTIONS", 0, 0);
    for (const Command& command : commands())
        EXPECT_TRUE(described.contains(".TP\n.B " + QString::fromUtf8(command.name.data(), command.name.size()) + '\n'))
            << command.name;
}

// Each option and the commands that take it, as "batch items".
using OptionCommands = std::map<std::string, std::string>;

std::string sortedWords(QStringList words) {
    words.sort();
    return words.join(' ').toStdString();
}

// The manual page's options: each entry's option and the commands its
// second line names, ".RB ( batch \", \" items )".
OptionCommands manualPageOptions() {
    static const QRegularExpression tag(QStringLiteral("^\\.(?:B[IR]?|I) ((\\\\-\\\\-)?[A-Za-z\\\\-]+)"));
    static const QRegularExpression word(QStringLiteral("[a-z]+"));
    OptionCommands options;
    for (const QString& entry : manualPage().section(".SH OPTIONS", 1).section(".SH EXIT STATUS", 0, 0).split(".TP\n")) {
        const QStringList lines = entry.split('\n');
        const QRegularExpressionMatch name = tag.match(lines.value(0));
        if (!name.hasMatch() || !lines.value(1).startsWith(".RB (")) continue;
        QStringList commands;
        for (const QRegularExpressionMatch& command : word.globalMatch(lines.value(1))) commands << command.captured();
        options[name.captured(1).replace("\\-", "-").toStdString()] = sortedWords(commands);
    }
    return options;
}

// The manual page is the full reference: each option of each command has its
// entry there naming that command, and no entry names an option a command
// does not take.
TEST(CommandTable, TheManualPageDescribesEveryOptionOfEachCommand) {
    std::map<std::string, QStringList> takenBy;
    for (const Command& command : commands())
        for (const Option& option : command.syntax().options)
            takenBy[std::string(option.name)] << QString::fromUtf8(command.name.data(), command.name.size());
    OptionCommands tables;
    for (const auto& [name, commands] : takenBy) tables[name] = sortedWords(commands);
    EXPECT_EQ(manualPageOptions(), tables);
}

}  // namespace
}  // namespace tervona::cli
