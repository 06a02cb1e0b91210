/*
 * Prefixes zint's reason with a fixed Chinese sentence and keeps zint's result code.
 */
#include "encode/zint_refusal.h"

namespace tervona::encode {

ZintRefusal::ZintRefusal(int code, const std::string& reason)
    : std::runtime_error("条码库无法生成这个符号：" + reason), code_(code) {}

}  // namespace tervona::encode
