#pragma once

#include "data/Connection.h"
#include "data/SettingsFile.h"
#include "data/SysUtil.h"

#include <cstdio>
#include <filesystem>

namespace iot::bench {

// Connects as the program does with the [DataBase] section of `settings`; says so when it cannot.
inline bool Connect(TConnection& connection, const std::filesystem::path& settings) {
    const std::filesystem::path ini = std::filesystem::absolute(settings);
    if (ConnectFromIni(connection, "DataBase", TSettingsFile(ini))) return true;
    std::fprintf(stderr, "cannot connect with the settings in %s\n", ini.string().c_str());
    return false;
}

}  // namespace iot::bench
