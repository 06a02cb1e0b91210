#include <iostream>
#include <memory>

#include "cli/batch_sources.h"
#include "cli/commands.h"
#include "cli/terminal_text.h"
#include "batch/batch_error.h"
#include "batch/source_rule.h"

namespace tervona::app {
namespace {

std::string noteAction(const batch::NoteAction& action) {
    switch (action.kind) {
        case batch::NoteAction::Kind::Set: return "set:" + listingField(action.text);
        case batch::NoteAction::Kind::Clear: return "clear";
        case batch::NoteAction::Kind::Keep: break;
    }
    return "keep";
}

int listItems(const BatchArguments& arguments, const settings::Settings& settings) {
    const std::unique_ptr<batch::BatchSource> source = batch::chooseBatchSource(sourceChoiceFrom(settings, arguments));
    if (!source) throw batch::BatchError(batch::kNoSourceMessage);
    const std::optional<int> count = source->open();
    for (int k = 1; k <= count.value_or(0); ++k) {
        const batch::BatchItem item = source->item(k);
        std::cout << k << '\t' << listingField(item.content) << '\t' << listingField(item.pictureName) << '\t'
                  << noteAction(item.noteAction) << '\t' << item.copies << '\n';
    }
    source->close();
    return 0;
}

}  // namespace

int runItemsCommand(const std::vector<std::string>& args) {
    const std::optional<BatchArguments> arguments = parseBatchArguments("items", args, false);
    if (!arguments) return 2;
    std::optional<settings::Settings> settings;
    const int status = settingsOrStatus(*arguments, "items", settings);
    if (!settings) return status;
    try {
        return listItems(*arguments, *settings);
    } catch (const std::exception& error) {
        std::cerr << "tervona-cli items: " << QString::fromUtf8(error.what()).replace('\r', '\n').toStdString() << '\n';
        return 1;
    }
}

}  // namespace tervona::app
