// Build step: makes the program's settings file with every setting at its
// initial value. An existing file holds an operator's settings and is kept.
#include <filesystem>
#include <iostream>

#include "settings/settings.h"
#include "settings/settings_schema.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tervona-make-config PATH\n";
        return 2;
    }
    const std::filesystem::path path = argv[1];
    std::error_code error;
    if (std::filesystem::exists(path, error)) return 0;
    if (tervona::settings::createSettingsFile(path, tervona::settings::Settings::initial())) return 0;
    std::cerr << "tervona-make-config: cannot make " << path << '\n';
    return 1;
}
