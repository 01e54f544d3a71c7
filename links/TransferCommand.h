#pragma once

#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/Connection.h"
#include "data/ShamsiDate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

// A large event log takes as long as it takes; closing the window cancels it instead.
inline constexpr int kTransferTimeoutSeconds = 0;

// The transfer of the stored punches of device kind `kind` into target `target`, chosen as its
// link is; none for a pair without a link.
std::optional<TScriptId> TransferScriptFor(int target, int kind);

// The transfer's two batches, the plan and the step, with the database selector in the plan's;
// with a first date, only the punches of that date of the product's calendar and later are
// copied.
std::vector<std::string> ComposeTransfer(TScriptId id, std::string_view database,
                                         const TScriptTemplates& templates,
                                         std::optional<TShamsiDate> firstDate = std::nullopt);

// Before the transfer starts: whether the server has the tables and functions it uses. A failure
// lists what is missing, for the status area.
TStatus CheckTransferNeeds(TScriptId id, std::string_view database,
                           const TScriptTemplates& templates, TConnection& connection);

// How far a transfer has come, counted in events of the device log.
struct TTransferProgress {
    std::int64_t doneEvents = 0;
    std::int64_t totalEvents = 0;
    std::int64_t rowsWritten = 0;
    std::int64_t rowsPresent = 0;  // rows of punches that were there already: not written again
};

enum class TTransferEnd { Succeeded, Failed, Stopped };

struct TTransferOutcome {
    TTransferEnd end = TTransferEnd::Failed;
    TTransferProgress progress;
    std::string error;               // what went wrong, when it failed (may be blank)
    std::optional<TStatus> missing;  // the check's list, when the transfer did not start
};

// Told the progress once the plan is known and after every step; false stops the transfer
// before its next step.
using TTransferObserver = std::function<bool(const TTransferProgress&)>;

// The first batch plans the transfer and answers with its steps; the second writes the next step
// each time it runs. Each is sent whole. A failure or a stop keeps the steps written before it.
TTransferOutcome RunTransfer(TConnection& connection, const std::vector<std::string>& batches,
                             const TTransferObserver& observer = {});

// What the status area shows after a transfer that failed: what is missing when it did not
// start, else the error text and what went wrong.
TStatus TransferFailure(const TTransferOutcome& outcome);

// The transfer of `id` from `database`, started only when the server has what it uses.
TTransferOutcome RunCheckedTransfer(TScriptId id, std::string_view database,
                                    const TScriptTemplates& templates, TConnection& connection,
                                    const TTransferObserver& observer = {},
                                    std::optional<TShamsiDate> firstDate = std::nullopt);

}  // namespace iot
