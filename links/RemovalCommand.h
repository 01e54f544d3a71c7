#pragma once

#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/BatchRunner.h"

#include <string_view>

namespace iot {

// Empties the device software's user table in `database`, after the user has confirmed.
TStatus RunUserRemoval(std::string_view database, const TScriptTemplates& templates,
                       TBatchRunner& runner);

}  // namespace iot
