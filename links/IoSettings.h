#pragma once

#include "data/SettingsFile.h"

#include <string>
#include <string_view>

namespace iot {

// The [IO] section of the settings file: the choices the set-up saves and the window shows at
// start. A key that is not there reads as kIoNotSet.
inline constexpr char kIoNotSet[] = "-1";

std::string ReadBetween2Cart(const TSettingsFile& settings);
std::string ReadSoftwareType(const TSettingsFile& settings);

// False when the file cannot be written.
bool SaveIoChoice(TSettingsFile& settings, std::string_view between2Cart, int softwareType);

}  // namespace iot
