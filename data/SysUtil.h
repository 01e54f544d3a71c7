#pragma once

#include "Connection.h"
#include "SettingsFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace iot {

// The provider-style connection string of the settings. Ordinary values go in exactly as read; a
// value that would break the string (a ";", blanks at either end, a leading quote or brace) goes
// in double quotes with inner quotes doubled.
std::string BuildConnectionString(std::string_view server, std::string_view type,
                                  std::string_view user, std::string_view pass,
                                  std::string_view dataBaseName);

// The settings' Type is one BuildConnectionString knows: WIN or SQL, in any case.
bool KnowsLoginType(std::string_view type);

// Reads `section` of the settings file, gives the connection its string and opens it. False when
// the file is missing (the connection is then left untouched) or the open fails; `error` then
// gets why the open failed, when given.
bool ConnectFromIni(TConnection& connection, std::string_view section, const TSettingsFile& ini,
                    std::string* error = nullptr);

// Replaces, in a script component's text, the first occurrence of the three-character
// `placeholder`, looked for in an upper-cased copy; a blank placeholder or replacement leaves the
// text as it is.
void ReplaceInQuerySql(std::string& sql, std::string_view placeholder,
                       std::string_view replacement);

// The same for a script already cut into its batches: the first batch that holds the placeholder
// gets the replacement. Whatever the replacement holds stays inside that one batch.
void ReplaceInBatches(std::vector<std::string>& batches, std::string_view placeholder,
                      std::string_view replacement);

}  // namespace iot
