#pragma once

#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/BatchRunner.h"
#include "data/SettingsFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iot {

// The user's choices on the window when the set-up command runs (after the confirmation).
struct TLinkChoice {
    std::string database;  // text of the device database list
    int target = 0;        // 0 SMS, 1 school, 2 school buffet
    int kind = 0;          // 0 Suprema, 1 Toosun, 2 Clock 6000- FP7000, 3 Elm-o-Sanat
    std::string interval;  // the interval field's text, as typed
};

// The link script that fits a choice, composed into its batches; `refusal` says why there is none
// (no link for the pair, or an interval that is no integer where the script has a gate).
struct TChosenLink {
    std::optional<std::string> refusal;
    TScriptId script{};
    std::vector<std::string> batches;
};
TChosenLink ComposeChosenLink(const TLinkChoice& choice, const TScriptTemplates& templates);

// Every batch the set-up sends for a composed link: the read-only check of what it needs first,
// then the link, then the read of whether an index serves the product table the link reads.
std::vector<std::string> SetupBatches(const TChosenLink& link, std::string_view database,
                                      const TScriptTemplates& templates);

// A link script with its placeholders filled, as the batches the set-up sends: the database
// selector first, a batch of its own. `interval` is ignored by a script without a gate.
std::vector<std::string> ComposeLinkBatches(TScriptId id, std::string_view database,
                                            std::optional<std::int32_t> interval,
                                            const TScriptTemplates& templates);

// Saves the target and interval to [IO], checks that the server has what the matching link uses,
// installs it only then and says how it went; a success says too when no index serves the table
// that every punch reads.
TStatus RunLinkSetup(const TLinkChoice& choice, TSettingsFile& settings,
                     const TScriptTemplates& templates, TBatchRunner& runner);

}  // namespace iot
