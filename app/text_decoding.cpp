/*
 * Wraps one MemoCodec for the code page in a TextDecoder that keeps only the decoded text.
 */
#include "app/text_decoding.h"

#include "app/memo_codec.h"

namespace tervona::app {

batch::TextDecoder textDecoder(const std::string& legacyCodePage) {
    return [codec = MemoCodec(legacyCodePage)](const QByteArray& bytes) { return codec.decode(bytes).text; };
}

}  // namespace tervona::app
