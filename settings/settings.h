#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tervona::settings {

// One value per settings column, each in its stored form ("200", "1", "9", "True").
// The windows' controls hold the live settings; this value carries them between
// the settings file, the controls and the command-line program.
class Settings {
public:
    // Every column at its initial value.
    static Settings initial();

    // Throws std::invalid_argument for a name that is not a settings column.
    const std::string& get(std::string_view name) const;
    void set(std::string_view name, std::string value);

    // Integer and Flag readings of the stored forms (no range checks).
    int integer(std::string_view name) const;  // 0 when the text is no int
    bool flag(std::string_view name) const;    // "1" for Flag columns, "True" for Yes/No

    bool operator==(const Settings&) const = default;

private:
    Settings() = default;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace tervona::settings
