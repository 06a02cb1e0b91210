#pragma once

#include <optional>
#include <string>

#include <QString>

#include "encode/gs1_element_string.h"
#include "encode/module_bitmap.h"

namespace tervona::label {

// The encoding step of a label: entries 0 to 5 of the symbology list go
// through the QR Code generator, 6 to 11 through zint with the content
// converted to `codePage`. Returns nothing when zint cannot create a symbol
// record. Throws LabelError for a position outside the list (-1 included),
// encode::ContentTooLong from the QR road, encode::ZintRefusal when zint
// refuses the content and std::invalid_argument for an unusable code page.
// With `gs1` the content is a GS1 element string (or, for the QR Code
// entries, a GS1 Digital Link address, encoded as it stands): checked, then
// made into a GS1 symbol; LabelError names the rule it breaks.
std::optional<encode::ModuleBitmap> encodeContent(const std::u16string& content, int symbologyIndex,
                                                  const std::string& codePage, bool gs1 = false);

// The element string of GS1 content, checked; throws LabelError naming the
// AI and the rule it breaks.
encode::Gs1ElementString checkedGs1(const QString& content);

// The QR road: the generator gets Data, Encoding and QuietZone 0 in that
// order; one pixel per module.
encode::ModuleBitmap encodeQr(const std::u16string& content, int encoding);

}  // namespace tervona::label
