#pragma once

#include <QString>
#include <string>

namespace tervona::cli {

// An operator message as a terminal shows it: the message boxes separate
// lines by a carriage return, which on a terminal would overwrite the line.
inline std::string terminalText(std::string message) {
    std::string text;
    text.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '\r') {
            text += message[i];
        } else if (i + 1 >= message.size() || message[i + 1] != '\n') {
            text += '\n';
        }
    }
    return text;
}

// A field of a tab-separated listing: tabs, line breaks and backslashes
// inside it would break the listing's lines.
inline std::string listingField(const QString& field) {
    std::string out;
    for (const char c : field.toStdString()) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace tervona::cli
