#include "TransferCommand.h"

#include "NeedsCheck.h"
#include "Selectors.h"

#include "CommandTexts.h"

#include "data/BatchRunner.h"
#include "data/IntegerText.h"
#include "data/SysUtil.h"
#include "data/TextUtil.h"
#include "data/Texts.h"

#include <span>
#include <vector>

namespace iot {

namespace {

// The plan's rows: step, first and last punch time, events; a step's one row: events, rows
// written, rows there already.
constexpr std::size_t kPlanEventsColumn = 3;
constexpr std::size_t kStepEventsColumn = 0;
constexpr std::size_t kStepRowsColumn = 1;
constexpr std::size_t kStepPresentColumn = 2;
// The plan's line that leaves the first date open.
constexpr char kNoFirstDate[] = "SET @FirstDate = NULL";

std::optional<std::int32_t> NumberIn(const TRow& row, std::size_t column) {
    return ParseInteger(TextAt(row, column));
}

TTransferOutcome Ended(TTransferEnd end, const TTransferProgress& progress,
                       std::string error = {}) {
    return {end, progress, std::move(error), std::nullopt};
}

}  // namespace

std::optional<TScriptId> TransferScriptFor(int target, int kind) {
    return ScriptFor(TScriptRole::kTransfer, target, kind);
}

std::vector<std::string> ComposeTransfer(TScriptId id, std::string_view database,
                                         const TScriptTemplates& templates,
                                         std::optional<TShamsiDate> firstDate) {
    // The name goes in once the script is cut, so that no name can cut a batch.
    std::vector<std::string> batches = SplitScriptBatches(templates.Template(id));
    ReplaceInBatches(batches, "1=1", DatabaseSelectorLine(database));
    // A parsed date is digits and slashes only, so it can stand in the plan as a literal.
    const std::size_t open = batches.front().find(kNoFirstDate);
    if (firstDate && open != std::string::npos) {
        batches.front().replace(open, std::string_view(kNoFirstDate).size(),
                                "SET @FirstDate = '" + ShamsiText(*firstDate) + "'");
    }
    return batches;
}

TStatus CheckTransferNeeds(TScriptId id, std::string_view database,
                           const TScriptTemplates& templates, TConnection& connection) {
    return CheckNeeds(id, database, templates, connection,
                      {texts::kTransferMissing, texts::kTransferError});
}

TTransferOutcome RunTransfer(TConnection& connection, const std::vector<std::string>& batches,
                             const TTransferObserver& observer) {
    TTransferProgress progress;
    if (batches.size() != 2)
        return Ended(TTransferEnd::Failed, progress, texts::kUnknownBatchError);
    const std::string& planBatch = batches[0];
    const std::string& stepBatch = batches[1];

    const TQueryResult plan = connection.Query(planBatch, kTransferTimeoutSeconds);
    if (!plan.outcome.ok) return Ended(TTransferEnd::Failed, progress, plan.outcome.error);
    for (const TRow& step : plan.rows) {
        const auto events = NumberIn(step, kPlanEventsColumn);
        if (!events) return Ended(TTransferEnd::Failed, progress, texts::kTransferUnreadable);
        progress.totalEvents += *events;
    }

    bool goOn = !observer || observer(progress);
    for (std::size_t step = 0; step < plan.rows.size(); ++step) {
        if (!goOn) return Ended(TTransferEnd::Stopped, progress);
        const TQueryResult written = connection.Query(stepBatch, kTransferTimeoutSeconds);
        if (!written.outcome.ok)
            return Ended(TTransferEnd::Failed, progress, written.outcome.error);
        // The step's own answer comes last: the rows that it inserts may fire triggers of the
        // site's own that answer first.
        const std::span<const TRow> answers = LastResultSet(written);
        const TRow answer = answers.empty() ? TRow{} : answers.front();
        const auto events = NumberIn(answer, kStepEventsColumn);
        const auto rows = NumberIn(answer, kStepRowsColumn);
        const auto present = NumberIn(answer, kStepPresentColumn);
        if (!events || !rows || !present)
            return Ended(TTransferEnd::Failed, progress, texts::kTransferUnreadable);
        progress.doneEvents += *events;
        progress.rowsWritten += *rows;
        progress.rowsPresent += *present;
        goOn = !observer || observer(progress);
    }
    return Ended(TTransferEnd::Succeeded, progress);
}

TTransferOutcome RunCheckedTransfer(TScriptId id, std::string_view database,
                                    const TScriptTemplates& templates, TConnection& connection,
                                    const TTransferObserver& observer,
                                    std::optional<TShamsiDate> firstDate) {
    TStatus needs = CheckTransferNeeds(id, database, templates, connection);
    if (!needs.success) return {TTransferEnd::Failed, {}, {}, std::move(needs)};
    return RunTransfer(connection, ComposeTransfer(id, database, templates, firstDate), observer);
}

TStatus TransferFailure(const TTransferOutcome& outcome) {
    if (outcome.missing) return *outcome.missing;
    const std::string_view reason =
        IsBlank(outcome.error) ? std::string_view(texts::kUnknownBatchError) : outcome.error;
    return {false, std::string(texts::kTransferError) + "\r\n" + std::string(reason)};
}

}  // namespace iot
