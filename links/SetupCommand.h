#pragma once

#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/BatchRunner.h"
#include "data/SettingsFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace iot {

// The user's choices on the window when the set-up command runs (after the confirmation).
struct TLinkChoice {
    std::string database;  // text of the device database list
    int target = 0;        // 0 SMS, 1 school, 2 school buffet
    int kind = 0;          // 0 Suprema, 1 Toosun, 2 Clock 6000- FP7000, 3 Elm-o-Sanat
    std::string interval;  // the interval field's text, as typed
};

// A link script with its placeholders filled; `interval` is ignored by a script without a gate.
std::string ComposeLinkScript(TScriptId id, std::string_view database,
                              std::optional<std::int32_t> interval,
                              const TScriptTemplates& templates);

// Saves the target and interval to [IO], installs the matching link and says how it went.
TStatus RunLinkSetup(const TLinkChoice& choice, TSettingsFile& settings,
                     const TScriptTemplates& templates, TBatchRunner& runner);

}  // namespace iot
