#include "cli/Options.h"

#include <algorithm>

namespace iot::cli {
namespace {

const TOptionSpec* Find(std::span<const TOptionSpec> specs, std::string_view name) {
    const auto found = std::find_if(specs.begin(), specs.end(),
                                    [&](const TOptionSpec& spec) { return name == spec.name; });
    return found == specs.end() ? nullptr : &*found;
}

}  // namespace

TOptions TOptions::Parse(std::span<const std::string> arguments, std::span<const TOptionSpec> specs,
                         std::string& error) {
    TOptions options;
    for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("--")) {
            error = "unexpected argument \"" + argument + "\"";
            break;
        }
        const std::size_t equals = argument.find('=');
        const std::string name =
            argument.substr(2, equals == std::string::npos ? equals : equals - 2);
        const TOptionSpec* spec = Find(specs, name);
        if (!spec) {
            error = "unknown option \"--" + name + "\"";
        } else if (!spec->value && equals != std::string::npos) {
            error = "the option \"--" + name + "\" takes no value";
        } else if (spec->value && equals != std::string::npos) {
            options.FValues[name].push_back(argument.substr(equals + 1));
        } else if (spec->value && i + 1 < arguments.size()) {
            options.FValues[name].push_back(arguments[++i]);
        } else if (spec->value) {
            error = "the option \"--" + name + "\" needs a value (" + spec->value + ")";
        } else {
            options.FValues[name] = {std::string()};
        }
    }
    return options;
}

std::optional<std::string> TOptions::Value(std::string_view name) const {
    const auto found = FValues.find(std::string(name));
    if (found == FValues.end()) return std::nullopt;
    return found->second.back();
}

std::vector<std::string> TOptions::Values(std::string_view name) const {
    const auto found = FValues.find(std::string(name));
    return found == FValues.end() ? std::vector<std::string>() : found->second;
}

TOptions TOptions::With(std::string_view name, std::string value) const {
    TOptions options = *this;
    options.FValues[std::string(name)] = {std::move(value)};
    return options;
}

TOptions TOptions::Without(std::string_view name) const {
    TOptions options = *this;
    options.FValues.erase(std::string(name));
    return options;
}

std::string OptionsHelp(std::span<const TOptionSpec> specs) {
    std::string help;
    for (const TOptionSpec& spec : specs) {
        std::string left = std::string("  --") + spec.name;
        if (spec.value) left += std::string(" ") + spec.value;
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        help += left + spec.help + "\n";
    }
    return help;
}

}  // namespace iot::cli
