/*
 * Copies the stored punches of a device log into a product, or prints the batches that would do
 * it. RunTransferCommand settles the choice, the transfer script and the first date before it
 * looks at --yes, so a dry run refuses the same wrong arguments as a real one. A real run opens a
 * session, installs the stop handlers and lets RunCheckedTransfer report through a callback that
 * can also end it. PrintOutcome and the exit code then tell success, failure and a stop apart.
 */
#include "links/TransferCommand.h"
#include "cli/ChoiceOptions.h"
#include "cli/Choices.h"
#include "cli/ConsoleEnglish.h"
#include "cli/ConsoleTexts.h"
#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "cli/Outcome.h"
#include "cli/Sending.h"
#include "cli/Session.h"
#include "cli/StopRequest.h"
#include "cli/SubCommands.h"
#include "links/NeedsCheck.h"

namespace iot::cli {
namespace {

constexpr TOptionSpec kOptions[] = {
    kDatabaseOption,
    kProductOption,
    kDeviceOption,
    {"from", "yyyy/mm/dd", "copy only the punches of this Shamsi date and later (default: all)"},
    kAnyDatabaseOption,
    kYesOption,
    kDryRunOption,
    {"json", nullptr, "print the outcome as JSON"},
};

// Indexed by the value of TTransferEnd in PrintOutcome, so the order and the number of words must
// match that enum.
constexpr const char* kEndWords[] = {"done", "failed", "stopped"};

// The transfer script of the choice; none once the error stream says why.
std::optional<TScriptId> TransferOf(const TInvocation& invocation, const TLinkChoice& choice) {
    const std::optional<TScriptId> script = TransferScriptFor(choice.target, choice.kind);
    if (!script) invocation.err << "error: there is no transfer for " << ChoiceLine(choice) << '\n';
    return script;
}

// The first date asked for: none when not given; refused (false) when it is no date.
bool FirstDateOf(const TInvocation& invocation, std::optional<TShamsiDate>& firstDate) {
    // A missing --from is no error: the result is true and firstDate stays empty, which means all
    // punches. The caller therefore has to test the result, not the date.
    const std::optional<std::string> text = invocation.options.Value("from");
    if (!text) return true;
    firstDate = ParseShamsiDate(*text);
    if (!firstDate) {
        invocation.err << "error: --from takes a date of the Shamsi calendar as yyyy/mm/dd, not \""
                       << *text << "\"\n";
    }
    return firstDate.has_value();
}

// Shared by the progress lines and the final report: 3 events done of 10 with 6 rows gives "3 of
// 10 events, 6 rows written".
std::string ProgressLine(const TTransferProgress& progress) {
    return std::to_string(progress.doneEvents) + " of " + std::to_string(progress.totalEvents) +
           " events, " + std::to_string(progress.rowsWritten) + " rows written";
}

void PrintOutcome(const TInvocation& invocation, const TTransferOutcome& outcome) {
    // Just a failure has details to tell, so for a transfer that succeeded or was stopped the JSON
    // holds an empty "messages" array.
    const std::vector<std::string> details = outcome.end == TTransferEnd::Failed
                                                 ? ConsoleLines(TransferFailure(outcome))
                                                 : std::vector<std::string>{};
    const char* end = kEndWords[static_cast<int>(outcome.end)];
    if (invocation.options.Has("json")) {
        TJsonWriter json(invocation.out);
        json.BeginObject();
        json.Member("command", "transfer");
        json.Member("end", end);
        json.Member("done_events", outcome.progress.doneEvents);
        json.Member("total_events", outcome.progress.totalEvents);
        json.Member("rows_written", outcome.progress.rowsWritten);
        json.Key("messages");
        json.BeginArray();
        for (const std::string& line : details) json.String(line);
        json.EndArray();
        json.EndObject();
        return;
    }
    // A stopped transfer is not reported as an error: its line goes to the output stream, though
    // its exit code is not kExitOk.
    const bool failed = outcome.end == TTransferEnd::Failed;
    std::ostream& stream = failed ? invocation.err : invocation.out;
    stream << (failed ? "error: transfer failed" : std::string("transfer: ") + end) << ", "
           << ProgressLine(outcome.progress);
    // Neither a failure nor a stop takes back the finished steps, so the user is told that the
    // product may already hold part of the punches.
    if (outcome.end != TTransferEnd::Succeeded) stream << "; the steps written before stay";
    stream << '\n';
    for (const std::string& line : details) stream << "  " << line << '\n';
}

int RunTransferCommand(const TInvocation& invocation) {
    const std::optional<TLinkChoice> choice =
        ChoiceOf(invocation, SettingsOf(invocation), TChoiceFor::Transfer);
    if (!choice) return kExitProblem;
    const std::optional<TScriptId> script = TransferOf(invocation, *choice);
    std::optional<TShamsiDate> firstDate;
    // The date is not looked at when there is no script, so one error is printed at a time.
    if (!script || !FirstDateOf(invocation, firstDate)) return kExitProblem;
    if (!SendsToServer(invocation)) {
        const TScriptTemplates templates;
        // The check of what the server needs comes first, as in a real run, and the batches of the
        // transfer follow in their order. PrintWouldSend numbers them together: one check and
        // three transfer batches read "these 4 batches".
        std::vector<std::string> batches{NeedsCheckOf(*script, choice->database, templates)};
        for (const std::string& batch :
             ComposeTransfer(*script, choice->database, templates, firstDate))
            batches.push_back(batch);
        return PrintWouldSend(invocation, batches, "the last batch is sent once for each step");
    }
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    // Made after the session is open, so Ctrl+C still ends the program while it is connecting. The
    // object has to live until the transfer is over: its destructor gives the signals back, and
    // its constructor clears an earlier request.
    const TStopRequest stop;
    const TTransferOutcome outcome = RunCheckedTransfer(
        *script, choice->database, session->Templates(), session->Connection(),
        [&](const TTransferProgress& progress) {
            // std::endl flushes the line, so a closed pipe can show in the stream's state before
            // good() is asked below. With a plain line break the text might wait in a buffer and
            // the failure be noticed later.
            invocation.err << "transfer: " << ProgressLine(progress) << std::endl;
            // A progress that can no longer be written has nobody to read it: as a closed
            // console, it stops the transfer after the current step.
            return invocation.err.good() && !TStopRequest::Requested();
        },
        firstDate);
    // Printed before the exit code is chosen, so the counts of written events and rows are shown
    // even when the connection was lost.
    PrintOutcome(invocation, outcome);
    if (outcome.end == TTransferEnd::Succeeded) return kExitOk;
    // A stop by the user ends here too: with the connection still up it gives kExitProblem, so a
    // calling script does not take a partial transfer for a complete one.
    return session->Connection().Connected() ? kExitProblem : kExitUnreachable;
}

}  // namespace

const TSubCommand kTransferCommand{
    "transfer",
    "write the device log's stored punches into the product, step by step",
    "Does what the window's transfer button does: checks that the server has what the transfer\n"
    "uses, plans it and writes it step by step, with the progress on standard error. Ctrl+C, a\n"
    "closed console or a progress that cannot be written (a closed pipe) stops it after the\n"
    "current step; the steps written stay. Sends nothing without --yes.\n",
    kOptions,
    RunTransferCommand,
};

}  // namespace iot::cli
