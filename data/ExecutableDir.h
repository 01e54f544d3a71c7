#pragma once

#include <filesystem>

namespace iot {

// The directory that holds the running executable, where the settings file lives.
std::filesystem::path ExecutableDirectory();

}  // namespace iot
