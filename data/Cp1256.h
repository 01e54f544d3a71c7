#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace iot {

// Windows' Arabic code page, in which settings files written on Windows may come.
std::string Cp1256ToUtf8(std::string_view bytes);

// Empty when some character has no place in the code page.
std::optional<std::string> Utf8ToCp1256(std::string_view text);

}  // namespace iot
