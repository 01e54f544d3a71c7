#pragma once

#include "data/SettingsFile.h"

#include <string_view>

namespace iot {

// What in the settings file keeps the program from knowing how to connect, found before any
// connection is tried: each has its own message, so that it does not read as a server that cannot
// be reached.
enum class TSettingsProblem {
    kNone,
    kFileMissing,
    kNoSection,    // no [DataBase]: a file that holds only the [IO] the set-up saved, say
    kNoServer,     // no Server, or a blank one
    kUnknownType,  // a Type that is neither WIN nor SQL
};

TSettingsProblem SettingsProblemOf(const TSettingsFile& settings, std::string_view section);

}  // namespace iot
