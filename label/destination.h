#pragma once

namespace tervona::label {

// Where a command's labels go. One value for the single commands and the run:
// every stage that differs by destination asks this, never a flag of its own.
enum class Destination {
    LabelFiles,     // one picture file per label, in the output folder
    SheetPictures,  // A4 sheets, each sheet one picture file in the output folder
    Printer,        // print jobs: rows of a label printer, or A4 sheets
};

// True when the labels end as files in an output folder the run asks for.
constexpr bool writesFiles(Destination destination) { return destination != Destination::Printer; }

}  // namespace tervona::label
