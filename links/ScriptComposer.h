#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace iot {

// What a script includes: the text of the part of that file name, or none.
using TPartLookup = std::function<std::optional<std::string_view>(std::string_view)>;

// The script's text or a part's does not compose: an unknown variable or part, or a loop.
class TCompositionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Composes a script the way sqlcmd reads one: a line ":setvar Name Value" (the value may stand
// in double quotes) sets a variable and is dropped, a line ":r Part.sql" is replaced by that part,
// composed in turn, and every "$(Name)" elsewhere is replaced by the variable's value; a value may
// use the variables set before it. Variables hold from where they are set to the end of the
// script, in the parts it includes too. Lines keep
// their own ends; a part's last line gets one if it has none.
std::string ComposeScript(std::string_view text, const TPartLookup& parts);

}  // namespace iot
