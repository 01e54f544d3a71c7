#include "cli/ChoiceOptions.h"
#include "cli/ConsoleEnglish.h"
#include "cli/ConsoleTexts.h"
#include "cli/ExitCodes.h"
#include "cli/LinkOutput.h"
#include "cli/Outcome.h"
#include "cli/Sending.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "data/TextUtil.h"
#include "links/InstalledLinks.h"

#include <algorithm>

namespace iot::cli {
namespace {

constexpr char kDefaultSchema[] = "dbo";

constexpr TOptionSpec kOptions[] = {
    kDatabaseOption,
    {"trigger", "NAME", "the link's trigger, as `links` lists it"},
    {"schema", "NAME", "the trigger's schema (default: dbo)"},
    kAnyDatabaseOption,
    kYesOption,
    kDryRunOption,
    {"json", nullptr, "print the outcome as JSON"},
};

bool Names(const TInstalledLink& link, const TInstalledLink& named) {
    return SameIgnoringCase(link.trigger, named.trigger) &&
           SameIgnoringCase(link.schema, named.schema);
}

// The link as the catalog lists it, as the window's list offers it; none once the error stream
// says why.
std::optional<TInstalledLink> ListedLink(const TInvocation& invocation, TSession& session,
                                         const TInstalledLink& named) {
    const TDatabaseLinks listed =
        ListInstalledLinks(named.database, session.Templates(), session.Connection());
    if (listed.unreadable) {
        invocation.err << "error: " << named.database << ": " << texts::kUnreadable << ' '
                       << InEnglish(*listed.unreadable) << '\n';
        return std::nullopt;
    }
    const auto found = std::find_if(listed.links.begin(), listed.links.end(),
                                    [&](const TInstalledLink& link) { return Names(link, named); });
    if (found != listed.links.end()) return *found;
    invocation.err << "error: " << FullName(named) << " is no link installed there; "
                   << texts::kProgram << " links lists them\n";
    return std::nullopt;
}

int RunLinkChange(const TInvocation& invocation, const std::string& command, TLinkChange change) {
    const std::optional<std::string> database = DatabaseOf(invocation);
    if (!database) return kExitProblem;
    const std::optional<std::string> trigger = invocation.options.Value("trigger");
    if (!trigger) {
        invocation.err << "error: --trigger is needed\n";
        return kExitProblem;
    }
    TInstalledLink named;
    named.database = *database;
    named.schema = invocation.options.Value("schema").value_or(kDefaultSchema);
    named.trigger = *trigger;
    const bool sends = SendsToServer(invocation);
    if (!sends && change == TLinkChange::kRemove)
        return PrintWouldSend(invocation, LinkChangeBatches(named, change, TScriptTemplates()));
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    const std::optional<TInstalledLink> link = ListedLink(invocation, *session, named);
    if (!link) return session->Connection().Connected() ? kExitProblem : kExitUnreachable;
    // A switch names the link's table, which only the catalog knows: its dry run reads it.
    if (!sends)
        return PrintWouldSend(invocation, LinkChangeBatches(*link, change, session->Templates()));
    TBatchRunner runner(session->Connection());
    return ReportStatus(invocation, command,
                        ChangeInstalledLink(*link, change, session->Templates(), runner),
                        session->Connection());
}

int RunRemoveLink(const TInvocation& invocation) {
    return RunLinkChange(invocation, "remove-link", TLinkChange::kRemove);
}
int RunDisableLink(const TInvocation& invocation) {
    return RunLinkChange(invocation, "disable-link", TLinkChange::kDisable);
}
int RunEnableLink(const TInvocation& invocation) {
    return RunLinkChange(invocation, "enable-link", TLinkChange::kEnable);
}

}  // namespace

const TSubCommand kRemoveLinkCommand{
    "remove-link",
    "drop an installed link's trigger",
    "Drops one link trigger that the device database's catalog lists, as the links window's\n"
    "button does. Sends nothing without --yes; with it, reads the catalog first and drops only\n"
    "a link that is there.\n",
    kOptions,
    RunRemoveLink,
};

const TSubCommand kDisableLinkCommand{
    "disable-link",
    "switch an installed link off",
    "Disables one link trigger that the device database's catalog lists, as the links window's\n"
    "button does: it keeps its text and interval and takes no punch until enable-link. Sends\n"
    "nothing without --yes (it reads the catalog for the link's table, and prints the batch);\n"
    "with it, changes only a link that the catalog lists.\n",
    kOptions,
    RunDisableLink,
};

const TSubCommand kEnableLinkCommand{
    "enable-link",
    "switch an installed link on again",
    "Enables one link trigger that the device database's catalog lists, as the links window's\n"
    "button does. Sends nothing without --yes (it reads the catalog for the link's table, and\n"
    "prints the batch); with it, changes only a link that the catalog lists.\n",
    kOptions,
    RunEnableLink,
};

}  // namespace iot::cli
