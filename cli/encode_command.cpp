#include "cli/commands.h"

#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/option_values.h"
#include "cli/terminal_text.h"
#include "encode/content_too_long.h"
#include "encode/qr_code_generator.h"
#include "encode/utf8_text.h"

namespace tervona::cli {

namespace {

struct EncodeArguments {
    int entry = 0;
    std::optional<std::string> text;
    std::optional<std::string> file;
};

CommandSyntax encodeOptions(EncodeArguments& into) {
    CommandSyntax syntax{"encode", "[--entry N] (--text STRING | --file PATH)",
                         {{"--entry", "N", "symbology entry 0 to 5 (QR Code encodings), default 0",
                           numberInto(into.entry, 0, 5)},
                          {"--text", "STRING", "the content", textInto(into.text)},
                          {"--file", "PATH", "the content from a file", textInto(into.file)}}};
    syntax.eachOnce = true;
    syntax.complete = [&into] { return into.text.has_value() != into.file.has_value(); };
    return syntax;
}

// Nothing when the file can't be opened or a read fails (a folder opens but
// can't be read). istream::read turns the stream buffer's read errors into
// badbit; reading through the buffer directly would let them escape.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes;
    std::vector<char> chunk(1 << 16);
    while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) return std::nullopt;
    return bytes;
}

// Header line, then one line of 0 and 1 per row of modules, row 0 first.
std::string FormatSymbol(const encode::TQRCodeGenerator& generator) {
    const int size = generator.Rows();
    std::ostringstream out;
    out << "version " << generator.Version() << " mode " << encode::ModeName(generator.Mode()) << " mask "
        << generator.MaskPattern() << " size " << size << '\n';
    std::string line(static_cast<std::size_t>(size), '0');
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) line[column] = generator.IsBlack(row, column) ? '1' : '0';
        out << line << '\n';
    }
    return out.str();
}

// Reads the content, encodes it and prints the symbol; returns the exit status.
int EncodeAndPrint(const EncodeArguments& arguments) {
    std::string content;
    if (arguments.file) {
        std::optional<std::string> bytes = ReadWholeFile(*arguments.file);
        if (!bytes) {
            std::cerr << "tervona-cli: cannot read " << *arguments.file << '\n';
            return 1;
        }
        content = std::move(*bytes);
    } else {
        content = *arguments.text;
    }
    encode::TQRCodeGenerator generator;
    generator.SetData(encode::utf8ToUtf16(content));
    generator.SetEncoding(static_cast<encode::TQRCodeEncoding>(arguments.entry));
    generator.SetQuietZone(0);
    try {
        std::cout << FormatSymbol(generator);
    } catch (const encode::ContentTooLong& error) {
        std::cerr << "tervona-cli: " << terminalText(error.what()) << '\n';
        return 1;
    }
    return 0;
}

// A file without end (a device) or larger than memory ends here, not in an
// abort.
int encode(const EncodeArguments& arguments) {
    try {
        return EncodeAndPrint(arguments);
    } catch (const std::bad_alloc&) {
        std::cerr << "tervona-cli: not enough memory for the content\n";
        return 1;
    }
}

}  // namespace

Command encodeCommand() { return commandOf(encodeOptions, encode, Start::Plain); }

}  // namespace tervona::cli
