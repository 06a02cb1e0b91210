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

// True when the 128 ASCII characters come out of the converter as the same
// 128 bytes: a code page that adds a byte order mark or widens them (UTF-16,
// UTF-32) or escapes some of them (UTF-7) would corrupt every symbol.
bool keepsAscii(iconv_t handle) {
    char in[128 * 4] = {};
    std::string ascii(128, '\0');
    for (int c = 0; c < 128; ++c) {
        in[4 * c] = char(c);
        ascii[std::size_t(c)] = char(c);
    }
    char out[128 * 8];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    if (iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return false;
    if (iconv(handle, nullptr, nullptr, &outPtr, &outLeft) == std::size_t(-1)) return false;
    return std::string(out, outPtr) == ascii;
}

IconvHandle openConverter(const std::string& codePage) {
    iconv_t handle = iconv_open(codePage.c_str(), "UTF-32LE");
    if (handle == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("未知的代码页：" + codePage);
    IconvHandle owned(handle);
    if (!keepsAscii(handle))
        throw std::invalid_argument("代码页 " + codePage +
                                    " 不能用于条码内容：它不把 ASCII 字符保持为原样的单个字节。");
    return owned;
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
    const IconvHandle handle = openConverter(codePage);
    const auto cd = static_cast<iconv_t>(handle.get());
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char32_t point : codePoints(text)) bytes += convertOne(cd, point);
    return bytes;
}

}  // namespace tervona::encode
