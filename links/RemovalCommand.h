#pragma once

#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/BatchRunner.h"
#include "data/Connection.h"

#include <cstdint>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace iot {

// The batches that empty the device software's user table in `database`.
std::vector<std::string> UserRemovalBatches(std::string_view database,
                                            const TScriptTemplates& templates);

// The rows of the device software's user table in `database`: what the removal would delete.
// None when they cannot be counted (no such table, say); the removal then says why it fails.
std::optional<std::int32_t> CountDeviceUsers(std::string_view database,
                                             const TScriptTemplates& templates,
                                             TConnection& connection);

// Empties the device software's user table in `database`, after the user has confirmed.
TStatus RunUserRemoval(std::string_view database, const TScriptTemplates& templates,
                       TBatchRunner& runner);

}  // namespace iot
