#pragma once

#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/Connection.h"

#include <optional>
#include <string>
#include <string_view>

namespace iot {

// A large event log takes as long as it takes; closing the window cancels it instead.
inline constexpr int kTransferTimeoutSeconds = 0;

// Only the first device database ("BioStar") with the Suprema kind has stored events to transfer,
// into the SMS (target 0) or the school product (target 1).
std::optional<TScriptId> TransferScriptFor(int databaseIndex, int target, int kind);

std::string ComposeTransfer(TScriptId id, std::string_view database,
                            const TScriptTemplates& templates);

// Before the transfer starts: whether the server has the tables and functions it uses. A failure
// lists what is missing, for the status area.
TStatus CheckTransferNeeds(TScriptId id, std::string_view database,
                           const TScriptTemplates& templates, TConnection& connection);

// Runs the whole transfer as one batch; true only when no statement of it failed.
bool RunTransfer(TConnection& connection, std::string_view script);

// How a checked transfer ended: `missing` holds the check's list when it did not start.
struct TTransferOutcome {
    bool succeeded = false;
    std::optional<TStatus> missing;
};

// The transfer of `id` from `database`, started only when the server has what it uses.
TTransferOutcome RunCheckedTransfer(TScriptId id, std::string_view database,
                                    const TScriptTemplates& templates, TConnection& connection);

}  // namespace iot
