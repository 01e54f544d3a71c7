#include "cli/Choices.h"
#include "cli/ConsoleTexts.h"
#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "links/DeviceDatabases.h"
#include "links/IoSettings.h"
#include "links/NeedsCheck.h"
#include "links/SetupCommand.h"

namespace iot::cli {
namespace {

constexpr TOptionSpec kOptions[] = {
    {"database", "NAME", "the device database (default: the first of the window's list)"},
    {"product", "sms|school|buffet", "the product (default: the saved [IO] choice)"},
    {"device", "suprema|toosun|clock6000|elmosanat", "the device kind (default: suprema)"},
    {"interval", "SECONDS", "the minimum gap (default: the saved [IO] choice)"},
    {"json", nullptr, "print the outcome as JSON"},
};

constexpr const char* kKindWords[] = {"database", "table", "column", "function"};

// The choice the window starts with, from the saved [IO] section, as the options change it;
// `refusal` says which option names nothing.
TLinkChoice ChoiceOf(const TInvocation& invocation, const TSession& session, std::string& refusal) {
    const TOptions& options = invocation.options;
    TLinkChoice choice{DeviceDatabases().front(), session.SavedTarget().value_or(0), 0,
                       ReadBetween2Cart(const_cast<TSession&>(session).Settings())};
    if (choice.interval == kIoNotSet) choice.interval = "60";
    if (const auto database = options.Value("database")) choice.database = *database;
    if (const auto interval = options.Value("interval")) choice.interval = *interval;
    if (const auto word = options.Value("product")) {
        const std::optional<int> target = ProductFromWord(*word);
        if (!target) refusal = "--product takes " + ProductWords() + ", not \"" + *word + "\"";
        choice.target = target.value_or(0);
    }
    if (const auto word = options.Value("device")) {
        const std::optional<int> kind = DeviceFromWord(*word);
        if (!kind) refusal = "--device takes " + DeviceWords() + ", not \"" + *word + "\"";
        choice.kind = kind.value_or(0);
    }
    return choice;
}

std::string ChoiceLine(const TLinkChoice& choice) {
    return "the link of " + std::string(texts::kDevices[choice.kind]) + " in " + choice.database +
           " to " + ProductName(choice.target);
}

int Report(const TInvocation& invocation, const TLinkChoice& choice, const TNeedsAnswer& found) {
    if (invocation.options.Has("json")) {
        TJsonWriter json(invocation.out);
        json.BeginObject();
        json.Member("database", choice.database);
        json.Member("product", ProductName(choice.target));
        json.Member("device", texts::kDevices[choice.kind]);
        json.Key("missing");
        json.BeginArray();
        for (const TNeed& need : found.missing) {
            json.BeginObject();
            json.Member("kind", kKindWords[static_cast<int>(need.kind)]);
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
            invocation.out << "  " << kKindWords[static_cast<int>(need.kind)] << ' '
                           << FullName(need) << '\n';
    }
    return found.missing.empty() ? kExitOk : kExitProblem;
}

int RunCheck(const TInvocation& invocation) {
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    std::string refusal;
    const TLinkChoice choice = ChoiceOf(invocation, *session, refusal);
    const TChosenLink link = ComposeChosenLink(choice, session->Templates());
    if (refusal.empty() && link.refusal) {
        refusal = LinkScriptFor(choice.target, choice.kind)
                      ? "the interval \"" + choice.interval + "\" is not a whole number"
                      : "no link script joins " + std::string(texts::kDevices[choice.kind]) +
                            " to " + ProductName(choice.target);
    }
    if (!refusal.empty()) {
        invocation.err << "error: " << refusal << '\n';
        return kExitProblem;
    }
    const TNeedsAnswer found =
        FindMissingNeeds(link.script, choice.database, session->Templates(), session->Connection());
    if (found.failure) {
        invocation.err << "error: the check could not be run: " << *found.failure << '\n';
        return session->Connection().Connected() ? kExitProblem : kExitUnreachable;
    }
    return Report(invocation, choice, found);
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
};

}  // namespace iot::cli
