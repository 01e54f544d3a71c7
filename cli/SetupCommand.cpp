/*
 * Installs the link of a device database to a product, or describes what that would send and save.
 * RunSetup resolves the choice from the options and the settings file, then either prints a dry
 * run or opens a session and hands it to RunLinkSetup. The dry run needs no session: it uses
 * templates of its own and puts the settings change into the note, since that change is not a
 * batch.
 */
#include "cli/ChoiceOptions.h"
#include "cli/Choices.h"
#include "cli/ExitCodes.h"
#include "cli/Outcome.h"
#include "cli/Sending.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "data/IntegerText.h"

namespace iot::cli {
namespace {

constexpr TOptionSpec kOptions[] = {
    kDatabaseOption,    kProductOption,
    kDeviceOption,      kIntervalOption,
    kAnyDatabaseOption, kYesOption,
    kDryRunOption,      {"json", nullptr, "print the outcome as JSON"},
};

int PrintDryRun(const TInvocation& invocation, const TLinkChoice& choice,
                const TSettingsFile& settings) {
    const TScriptTemplates templates;
    // The u8string made inside this expression lives until the whole return expression ends, so
    // its characters are still there when they are copied into the note. The parsed interval is
    // used without a test, so this must get a choice whose interval ParseInteger accepts.
    return PrintWouldSend(
        invocation, SetupBatches(ComposeChosenLink(choice, templates), choice.database, templates),
        ChoiceLine(choice) + "; the settings file " +
            reinterpret_cast<const char*>(settings.Path().u8string().c_str()) +
            " would keep the product " + ProductName(choice.target) + " and the interval " +
            std::to_string(*ParseInteger(choice.interval)) + " as its [IO] choice");
}

int RunSetup(const TInvocation& invocation) {
    TSettingsFile settings = SettingsOf(invocation);
    const std::optional<TLinkChoice> choice = ChoiceOf(invocation, settings, TChoiceFor::Setup);
    if (!choice) return kExitProblem;
    if (!SendsToServer(invocation)) return PrintDryRun(invocation, *choice, settings);
    // Open reads the settings file again into the session. RunLinkSetup works on that object, not
    // on the local one that served the choice and the dry run.
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    TBatchRunner runner(session->Connection());
    return ReportStatus(invocation, "setup",
                        RunLinkSetup(*choice, session->Settings(), session->Templates(), runner),
                        session->Connection());
}

}  // namespace

const TSubCommand kSetupCommand{
    "setup",
    "install the link of a device database to a product",
    "Does what the window's set-up button does: saves the product and the interval as the [IO]\n"
    "choice, checks that the server has everything the link uses, installs the link only then\n"
    "and says whether an index serves the product table each punch reads. Sends nothing and\n"
    "saves nothing without --yes.\n",
    kOptions,
    RunSetup,
};

}  // namespace iot::cli
