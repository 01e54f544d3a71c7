#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace iot {

// An integer as a user types it: blanks around it ignored, an optional sign, digits in ASCII or
// the Persian and Arabic-Indic forms a Persian keyboard gives, within the 32-bit range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace iot
