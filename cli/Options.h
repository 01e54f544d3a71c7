#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace iot::cli {

// An option a sub-command takes: "--name VALUE", "--name=VALUE", or the flag "--name".
struct TOptionSpec {
    const char* name;   // without the dashes
    const char* value;  // the value's placeholder in the help, or nullptr for a flag
    const char* help;
};

// The options every sub-command takes.
inline constexpr TOptionSpec kSettingsOption{"settings", "FILE",
                                             "the settings file (default: InitPrg.ini beside the "
                                             "program)"};
inline constexpr TOptionSpec kHelpOption{"help", nullptr, "show this help"};

// The options of one command line, checked against what its sub-command takes.
class TOptions {
public:
    // `error` says what was wrong when the arguments do not fit `specs`.
    static TOptions Parse(std::span<const std::string> arguments,
                          std::span<const TOptionSpec> specs, std::string& error);

    bool Has(std::string_view name) const { return FValues.contains(std::string(name)); }
    // The value given last.
    std::optional<std::string> Value(std::string_view name) const;
    // Every value given, in their order: an option that may be given more than once.
    std::vector<std::string> Values(std::string_view name) const;

    // The same options with `name` given once, as `value`, or not at all.
    TOptions With(std::string_view name, std::string value) const;
    TOptions Without(std::string_view name) const;

private:
    std::map<std::string, std::vector<std::string>> FValues;  // a flag has one empty value
};

// The option lines of a help text, one per spec.
std::string OptionsHelp(std::span<const TOptionSpec> specs);

}  // namespace iot::cli
