/*
 * Defines the exception raised when content fits no QR Code version at level L.
 */
#include "encode/content_too_long.h"

namespace tervona::encode {

ContentTooLong::ContentTooLong()
    : std::runtime_error("内容太长，QR Code 最大版本（40，纠错等级 L）也容纳不下。") {}

}  // namespace tervona::encode
