/*
 * Lists the items a batch run would take, without making labels. Settings and source are chosen as
 * for a batch, then each item is printed as one tab-separated line: number, content, picture name,
 * note action and copies. Any exception ends as a message on stderr and exit status 1.
 */
#include <iostream>
#include <memory>

#include "cli/batch_sources.h"
#include "cli/commands.h"
#include "cli/terminal_text.h"
#include "label/label_error.h"
#include "batch/source_rule.h"

namespace tervona::cli {
namespace {

// Set carries its text, so it prints as "set:" and the text; Keep falls out of the switch to the
// shared return.
std::string noteAction(const batch::NoteAction& action) {
    switch (action.kind) {
        case batch::NoteAction::Kind::Set: return "set:" + listingField(action.text);
        case batch::NoteAction::Kind::Clear: return "clear";
        case batch::NoteAction::Kind::Keep: break;
    }
    return "keep";
}

void listItemsOf(const BatchArguments& arguments) {
    const settings::Settings settings = batchSettings(arguments);
    const std::unique_ptr<batch::BatchSource> source = batch::chooseBatchSource(sourceChoiceFrom(settings::batchValuesFrom(settings), arguments));
    if (!source) throw label::LabelError(batch::kNoSourceMessage);
    const std::optional<int> count = source->open();
    // Items are numbered from 1; a source whose open returns nothing lists no items.
    for (int k = 1; k <= count.value_or(0); ++k) {
        const batch::BatchItem item = source->item(k);
        std::cout << k << '\t' << listingField(item.content) << '\t' << listingField(item.pictureName) << '\t'
                  << noteAction(item.noteAction) << '\t' << item.copies << '\n';
    }
    source->close();
}

int listItems(const BatchArguments& arguments) {
    try {
        listItemsOf(arguments);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tervona-cli items: " << terminalText(std::string(error.what())) << '\n';
        return 1;
    }
}

}  // namespace

Command itemsCommand() { return commandOf(itemsOptions, listItems, Start::Plain); }

}  // namespace tervona::cli
