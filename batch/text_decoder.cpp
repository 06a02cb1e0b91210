/*
 * Builds a TextDecoder that holds its own TextCodec for the given code page and returns only the
 * decoded text.
 */
#include "batch/text_decoder.h"

#include "settings/text_codec.h"

namespace tervona::batch {

TextDecoder textDecoder(const std::string& legacyCodePage) {
    return [codec = settings::TextCodec(legacyCodePage)](const QByteArray& bytes) {
        return codec.decode(bytes).text;
    };
}

}  // namespace tervona::batch
