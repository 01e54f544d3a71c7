#pragma once

#include <string_view>

namespace iot {

// The bytes of links/scripts/<name>.sql as the build found them; empty for an unknown name.
std::string_view EmbeddedScript(std::string_view name);

}  // namespace iot
