/*
 * Empties the user table of one device database, or shows the batches that would do it. The
 * database is settled first, then whether to send, and a session is opened only for sending.
 */
#include "cli/ChoiceOptions.h"
#include "cli/ExitCodes.h"
#include "cli/Outcome.h"
#include "cli/Sending.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "links/RemovalCommand.h"

namespace iot::cli {
namespace {

constexpr TOptionSpec kOptions[] = {
    kDatabaseOption,
    kAnyDatabaseOption,
    kYesOption,
    kDryRunOption,
    {"json", nullptr, "print the outcome as JSON"},
};

int RunRemoveUsers(const TInvocation& invocation) {
    const std::optional<std::string> database = DatabaseOf(invocation);
    if (!database) return kExitProblem;
    if (!SendsToServer(invocation))
        return PrintWouldSend(invocation, UserRemovalBatches(*database, TScriptTemplates()));
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    TBatchRunner runner(session->Connection());
    // RunUserRemoval is an argument here, so it has ended before ReportStatus starts. The
    // connection is passed by reference, so ReportStatus sees its state after the run, which
    // decides the exit code.
    return ReportStatus(invocation, "remove-users",
                        RunUserRemoval(*database, session->Templates(), runner),
                        session->Connection());
}

}  // namespace

const TSubCommand kRemoveUsersCommand{
    "remove-users",
    "empty the device software's user table in a device database",
    "Deletes every user of the device software in the device database, as the window's button\n"
    "does. Sends nothing without --yes.\n",
    kOptions,
    RunRemoveUsers,
};

}  // namespace iot::cli
