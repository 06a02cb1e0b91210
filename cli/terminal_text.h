#pragma once

#include <QString>
#include <cstdio>
#include <string>

namespace tervona::cli {

// A control character as a terminal would not act on it: "\x1b" for ESC and
// the other C0 controls and DEL, "\u009b" for a C1 control (UTF-8 C2 80..9F),
// so that a content holding ESC [1A ESC [2K cannot erase a line of a listing
// or a message. Other bytes are appended as they are. Returns the bytes used.
inline std::size_t appendVisible(std::string& out, const std::string& text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char escape[8];
    if (byte < 0x20 || byte == 0x7f) {
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        out += escape;
        return 1;
    }
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
        std::snprintf(escape, sizeof escape, "\\u%04x", next);
        out += escape;
        return 2;
    }
    out += text[i];
    return 1;
}

// An operator message as a terminal shows it: the message boxes separate
// lines by a carriage return, which on a terminal would overwrite the line;
// line breaks and tabs stay, every other control character is written visibly.
inline std::string terminalText(const std::string& message) {
    std::string text;
    text.reserve(message.size());
    for (std::size_t i = 0; i < message.size();) {
        const char c = message[i];
        if (c == '\r') {
            if (i + 1 >= message.size() || message[i + 1] != '\n') text += '\n';
            ++i;
        } else if (c == '\n' || c == '\t') {
            text += c;
            ++i;
        } else {
            i += appendVisible(text, message, i);
        }
    }
    return text;
}

inline std::string terminalText(const QString& message) { return terminalText(message.toStdString()); }
inline std::string terminalText(const char* message) { return terminalText(std::string(message)); }

// A field of a tab-separated listing: tabs, line breaks and backslashes
// inside it would break the listing's lines, other control characters are
// written visibly.
inline std::string listingField(const QString& field) {
    const std::string text = field.toStdString();
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        switch (text[i]) {
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            default: i += appendVisible(out, text, i); continue;
        }
        ++i;
    }
    return out;
}

}  // namespace tervona::cli
