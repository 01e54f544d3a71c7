#pragma once

#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/BatchRunner.h"

#include <string>
#include <string_view>
#include <vector>

namespace iot {

// The batches that empty the device software's user table in `database`.
std::vector<std::string> UserRemovalBatches(std::string_view database,
                                            const TScriptTemplates& templates);

// Empties the device software's user table in `database`, after the user has confirmed.
TStatus RunUserRemoval(std::string_view database, const TScriptTemplates& templates,
                       TBatchRunner& runner);

}  // namespace iot
