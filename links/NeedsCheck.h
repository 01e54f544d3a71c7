#pragma once

#include "LinkNeeds.h"
#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/Connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

// The read-only batch that answers, for each of `needs` the server lacks, one row: kind (D, T, C
// or F), database, object, column. With `check` qrMissingObjectsRaised it answers no rows and
// raises an error naming what is missing instead, for a file that a tool runs.
std::string ComposeNeedsCheck(const std::vector<TNeed>& needs, const TScriptTemplates& templates,
                              TScriptId check = TScriptId::qrMissingObjects);

// The check batch for `id` run in `deviceDatabase`; empty when the script needs nothing.
std::string NeedsCheckOf(TScriptId id, std::string_view deviceDatabase,
                         const TScriptTemplates& templates,
                         TScriptId check = TScriptId::qrMissingObjects);

// What the server lacks of what `id` uses in `deviceDatabase`, in the order of NeedsOf, or what
// the server said when the check could not be run.
struct TNeedsAnswer {
    std::vector<TNeed> missing;
    std::optional<std::string> failure;
};
TNeedsAnswer FindMissingNeeds(TScriptId id, std::string_view deviceDatabase,
                              const TScriptTemplates& templates, TConnection& connection);

// What the command leaves in the status area when something is missing.
struct TNeedsTexts {
    std::string_view heading;  // before the list of what is missing
    std::string_view failure;  // before the server's message when the check itself fails
};

// What the check found, as the status area says it: success, with no text, when everything is
// there; otherwise `texts.heading` and one line per missing object, or `texts.failure` and the
// server's message when the check could not be run.
TStatus NeedsStatus(const TNeedsAnswer& found, const TNeedsTexts& texts);

// Runs the check of `id` on `connection` and says what it found, as NeedsStatus.
TStatus CheckNeeds(TScriptId id, std::string_view deviceDatabase, const TScriptTemplates& templates,
                   TConnection& connection, const TNeedsTexts& texts);

}  // namespace iot
