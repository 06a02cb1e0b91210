#pragma once

#include <string>

#include "batch/text_decoder.h"

namespace tervona::app {

// The memo file's decoder for the batch's text files and folder.dll: byte
// order mark, else UTF-8 when valid, else `legacyCodePage`.
batch::TextDecoder textDecoder(const std::string& legacyCodePage);

}  // namespace tervona::app
