#pragma once

#include <stdexcept>

namespace tervona::encode {

// Raised when no QR Code version (1 to 40, level L) holds the content in the
// chosen encoding. The label operation that asked for the symbol ends with it.
class ContentTooLong : public std::runtime_error {
public:
    ContentTooLong();
};

}  // namespace tervona::encode
