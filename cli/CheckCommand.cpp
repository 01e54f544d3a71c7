/*
 * Checks on the server that what a chosen link uses exists, and reports what is missing as text or
 * JSON. RunCheck settles the choice from options and saved settings, opens a session, composes the
 * link's script and passes the needs found missing to Report. The exit code tells apart a complete
 * server, a problem and a server out of reach.
 */
#include "cli/ChoiceOptions.h"
#include "cli/Choices.h"
#include "cli/ConsoleEnglish.h"
#include "cli/ConsoleTexts.h"
#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "links/NeedsCheck.h"
#include "links/SetupCommand.h"

namespace iot::cli {
namespace {

// ChoiceOf looks these options up by the names in its own shared specs, so the names here must
// agree with those; only the help differs, since here each has a default.
constexpr TOptionSpec kOptions[] = {
    {"database", "NAME", "the device database (default: the first of the window's list)"},
    {"product", "sms|school|buffet", "the product (default: the saved [IO] choice)"},
    {"device", "suprema|toosun|clock6000|elmosanat", "the device kind (default: suprema)"},
    kIntervalOption,
    kAnyDatabaseOption,
    {"json", nullptr, "print the outcome as JSON"},
};

int Report(const TInvocation& invocation, const TLinkChoice& choice, const TNeedsAnswer& found) {
    if (invocation.options.Has("json")) {
        TJsonWriter json(invocation.out);
        json.BeginObject();
        json.Member("database", choice.database);
        json.Member("product", ProductName(choice.target));
        json.Member("device", texts::kDevices[choice.kind]);
        // Written even when nothing is missing, as an empty array, so a reader of the JSON can
        // count on the key.
        json.Key("missing");
        json.BeginArray();
        for (const TNeed& need : found.missing) {
            json.BeginObject();
            // The enum value is the index, so the order of the texts must follow that of the need
            // kinds.
            json.Member("kind", texts::kNeedKinds[static_cast<int>(need.kind)]);
            json.Member("name", FullName(need));
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    } else if (found.missing.empty()) {
        invocation.out << ChoiceLine(choice) << ": everything it uses is there\n";
    } else {
        invocation.out << ChoiceLine(choice) << ": the server lacks\n";
        for (const TNeed& need : found.missing)
            invocation.out << "  " << texts::kNeedKinds[static_cast<int>(need.kind)] << ' '
                           << FullName(need) << '\n';
    }
    // The same in both formats: a single missing need makes the command end with kExitProblem.
    return found.missing.empty() ? kExitOk : kExitProblem;
}

int RunCheck(const TInvocation& invocation) {
    const std::optional<TLinkChoice> choice =
        ChoiceOf(invocation, SettingsOf(invocation), TChoiceFor::Check);
    // ChoiceOf has already printed the reason, and a refused choice ends here before a session is
    // opened.
    if (!choice) return kExitProblem;
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    const TChosenLink link = ComposeChosenLink(*choice, session->Templates());
    const TNeedsAnswer found = FindMissingNeeds(link.script, choice->database, session->Templates(),
                                                session->Connection());
    // A failure means the check itself did not finish, so the missing list is not reported, as it
    // could pass for a complete answer.
    if (found.failure) {
        invocation.err << "error: the check could not be run: " << InEnglish(*found.failure)
                       << '\n';
        // Asked after the failure: a connection still up points to a problem with the check, a
        // lost one to the server being out of reach.
        return session->Connection().Connected() ? kExitProblem : kExitUnreachable;
    }
    return Report(invocation, *choice, found);
}

}  // namespace

const TSubCommand kCheckCommand{
    "check",
    "the check before a set-up, of the saved choice: is everything the link uses there?",
    "Asks the server, with catalog reads only, whether everything the link of the choice uses is\n"
    "there: the device database and table with the columns read, the product's tables with\n"
    "their columns, and its functions where they are called. The choice is the one the window\n"
    "starts with (the saved [IO] product and interval, the first device database, Suprema); the\n"
    "options change it.\n",
    kOptions,
    RunCheck,
    true,
};

}  // namespace iot::cli
