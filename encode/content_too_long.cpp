#include "encode/content_too_long.h"

namespace tervona::encode {

ContentTooLong::ContentTooLong()
    : std::runtime_error("The content is too long for a QR Code symbol (version 40, level L).") {}

}  // namespace tervona::encode
