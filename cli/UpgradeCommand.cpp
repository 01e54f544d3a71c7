#include "cli/ConsoleTexts.h"
#include "cli/ExitCodes.h"
#include "cli/Sending.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "cli/UpgradeOutput.h"
#include "links/DeviceDatabases.h"
#include "links/InstalledLinks.h"
#include "links/LinkUpgrade.h"

#include <algorithm>

namespace iot::cli {
namespace {

constexpr TOptionSpec kOptions[] = {
    kYesOption,
    kDryRunOption,
    {"json", nullptr, "print the outcome as JSON"},
};

void Print(const TInvocation& invocation, const std::vector<TUpgradeLine>& lines,
           const std::vector<TDatabaseLinks>& listing, bool dryRun) {
    if (invocation.options.Has("json")) {
        PrintUpgradeJson(lines, listing, dryRun, invocation.out);
    } else {
        PrintUpgrade(lines, listing, dryRun, invocation.out, invocation.err);
    }
}

int RunUpgradeCommand(const TInvocation& invocation) {
    // Even a dry run reads the catalogs: which links are older is what it shows.
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    const TScriptTemplates& templates = session->Templates();
    const std::vector<TDatabaseLinks> listing =
        ListInstalledLinks(DeviceDatabases(), templates, session->Connection());
    if (!session->Connection().Connected() &&
        std::all_of(listing.begin(), listing.end(), [](const auto& d) { return d.unreadable; })) {
        invocation.err << "error: " << *listing.front().unreadable << '\n';
        return kExitUnreachable;
    }
    const TUpgradePlan plan = PlanUpgrade(LinksOf(listing), templates);
    if (!SendsToServer(invocation)) {
        const std::vector<TUpgradeLine> lines = UpgradeLines(plan, nullptr, templates);
        Print(invocation, lines, listing, true);
        return UpgradeWent(lines, listing) ? kExitOk : kExitProblem;
    }
    TBatchRunner runner(session->Connection());
    const std::vector<TUpgradeResult> results = RunUpgrade(plan.upgrades, templates, runner);
    const std::vector<TUpgradeLine> lines = UpgradeLines(plan, &results, templates);
    Print(invocation, lines, listing, false);
    if (UpgradeWent(lines, listing)) return kExitOk;
    return session->Connection().Connected() ? kExitProblem : kExitUnreachable;
}

}  // namespace

const TSubCommand kUpgradeCommand{
    "upgrade",
    "bring every older link of the server up to this version's text",
    "Reads the link triggers of each device database of the window's list and brings each one\n"
    "whose text an earlier version of the program installed up to this version's text, in the\n"
    "database and with the interval it has, each replaced in one transaction as the set-up does:\n"
    "a punch stored meanwhile is taken by whichever link stands. A trigger under a link's name\n"
    "whose text this program never installed is left alone. Without --yes it only reads, and\n"
    "prints the batches it would send for each older link.\n",
    kOptions,
    RunUpgradeCommand,
    true,
};

}  // namespace iot::cli
