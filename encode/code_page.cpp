#include "encode/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace tervona::encode {
namespace {

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle openConverter(const std::string& to, const std::string& from) {
    iconv_t handle = iconv_open(to.c_str(), from.c_str());
    if (handle == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("unknown code page: " + (to == "UTF-8" ? from : to));
    return IconvHandle(handle);
}

// The code points of the text; a lone surrogate has none and becomes '?'.
std::u32string codePoints(std::u16string_view text) {
    std::u32string points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            points.push_back(U'?');
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

// One character in the code page, or "?" when it has no representation.
std::string convertOne(iconv_t handle, char32_t point) {
    char in[4] = {char(point & 0xFF), char((point >> 8) & 0xFF), char((point >> 16) & 0xFF),
                  char((point >> 24) & 0xFF)};
    char out[16];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    if (iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return "?";
    return std::string(out, outPtr);
}

}  // namespace

std::string toLegacyCodePage(std::u16string_view text, const std::string& codePage) {
    const IconvHandle handle = openConverter(codePage, "UTF-32LE");
    const auto cd = static_cast<iconv_t>(handle.get());
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char32_t point : codePoints(text)) bytes += convertOne(cd, point);
    return bytes;
}

std::string legacyCodePageToUtf8(std::string_view bytes, const std::string& codePage) {
    const IconvHandle handle = openConverter("UTF-8", codePage);
    const auto cd = static_cast<iconv_t>(handle.get());
    std::string text(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t written = 0;
    while (inLeft > 0) {
        if (text.size() - written < 16) text.resize(text.size() * 2);
        char* out = text.data() + written;
        std::size_t outLeft = text.size() - written;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        written = std::size_t(out - text.data());
        if (result != std::size_t(-1)) break;
        if (errno == E2BIG) continue;
        // An invalid or cut-off sequence: one replacement character per byte.
        text.replace(written, 3, "\xEF\xBF\xBD");
        written += 3;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    text.resize(written);
    return text;
}

}  // namespace tervona::encode
