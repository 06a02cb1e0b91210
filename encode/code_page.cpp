#include "encode/code_page.h"

#include "encode/utf8_text.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>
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
        throw std::invalid_argument("未知的代码页：" + (to == "UTF-8" ? from : to));
    return IconvHandle(handle);
}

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

// The converter from text to the code page, refused when the code page would
// not keep ASCII as it is.
IconvHandle openLegacyEncoder(const std::string& codePage) {
    IconvHandle owned = openConverter(codePage, "UTF-32LE");
    if (!keepsAscii(static_cast<iconv_t>(owned.get())))
        throw std::invalid_argument("代码页 " + codePage +
                                    " 不能用于条码内容：它不把 ASCII 字符保持为原样的单个字节。");
    return owned;
}

constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

// The code points of the text; a lone surrogate has none.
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
            points.push_back(kNoCodePoint);
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

// One character in the code page, or nothing when it has no representation.
std::optional<std::string> convertOne(iconv_t handle, char32_t point) {
    if (point == kNoCodePoint) return std::nullopt;
    char in[4] = {char(point & 0xFF), char((point >> 8) & 0xFF), char((point >> 16) & 0xFF),
                  char((point >> 24) & 0xFF)};
    char out[16];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    if (iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return std::nullopt;
    return std::string(out, outPtr);
}

enum class Missing { BecomesQuestionMark, FailsTheText };

std::optional<std::string> convertText(std::u16string_view text, const std::string& codePage,
                                       Missing missing) {
    const IconvHandle handle = openLegacyEncoder(codePage);
    const auto cd = static_cast<iconv_t>(handle.get());
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char32_t point : codePoints(text)) {
        const std::optional<std::string> character = convertOne(cd, point);
        if (!character && missing == Missing::FailsTheText) return std::nullopt;
        bytes += character.value_or("?");
    }
    return bytes;
}

}  // namespace

std::string toLegacyCodePage(std::u16string_view text, const std::string& codePage) {
    return *convertText(text, codePage, Missing::BecomesQuestionMark);
}

std::optional<std::string> toLegacyCodePageExactly(std::u16string_view text,
                                                   const std::string& codePage) {
    return convertText(text, codePage, Missing::FailsTheText);
}

std::string legacyCodePageToUtf8(std::string_view bytes, const std::string& codePage) {
    const IconvHandle handle = openConverter("UTF-8", codePage);
    const auto cd = static_cast<iconv_t>(handle.get());
    std::string utf8;
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, out - buffer);
        if (result == std::size_t(-1) && errno != E2BIG) {
            utf8 += "\xEF\xBF\xBD";  // U+FFFD for the byte that starts no character
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            ++in;
            --inLeft;
        }
    }
    return utf8;
}

std::u16string fromLegacyCodePage(std::string_view bytes, const std::string& codePage) {
    return utf8ToUtf16(legacyCodePageToUtf8(bytes, codePage));
}

}  // namespace tervona::encode
