#pragma once

#include <stdexcept>
#include <string>

namespace tervona::encode {

// zint could not encode the content (too long for the symbology, characters
// it cannot hold, empty content...). The label operation that asked for the
// symbol ends with it; what() carries zint's own reason.
class ZintRefusal : public std::runtime_error {
public:
    ZintRefusal(int code, const std::string& reason);
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace tervona::encode
