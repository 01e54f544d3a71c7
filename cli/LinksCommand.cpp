#include "cli/ConsoleEnglish.h"
#include "cli/ConsoleTexts.h"
#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "cli/LinkOutput.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "links/DeviceDatabases.h"
#include "links/InstalledLinks.h"

#include <algorithm>

namespace iot::cli {
namespace {

constexpr TOptionSpec kOptions[] = {{"json", nullptr, "print the list as JSON"}};

void PrintLinks(const std::vector<TDatabaseLinks>& listing, std::ostream& out) {
    for (const TDatabaseLinks& database : listing) {
        if (database.unreadable) {
            out << DatabaseUnreadableLine(database.database, *database.unreadable, database.absent,
                                          database.timedOut)
                << '\n';
        } else if (database.links.empty()) {
            out << database.database << ": " << texts::kNoLinks << '\n';
        }
        for (const TInstalledLink& link : database.links) {
            out << LinkName(link) << ": " << (link.enabled ? texts::kEnabled : texts::kDisabled)
                << ", " << texts::kCreated << ' ' << link.created << ", " << TextNote(link) << '\n';
        }
    }
}

void PrintLinksJson(const std::vector<TDatabaseLinks>& listing, std::ostream& out) {
    TJsonWriter json(out);
    json.BeginObject();
    json.Key("databases");
    json.BeginArray();
    for (const TDatabaseLinks& database : listing) {
        json.BeginObject();
        json.Member("database", database.database);
        json.Member("exists", !database.absent);
        json.Key("error");
        Failed(database) ? json.String(InEnglish(*database.unreadable)) : json.Null();
        json.Key("links");
        json.BeginArray();
        for (const TInstalledLink& link : database.links) {
            json.BeginObject();
            WriteLinkMembers(json, link);
            json.Member("enabled", link.enabled);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

// 0 when some link is there, each enabled, one writes to the saved product and every catalog
// of a database that is there was read; otherwise 1, with what is missing on `err`.
int ExitCodeOf(const std::vector<TDatabaseLinks>& listing, std::optional<int> saved,
               std::ostream& err) {
    bool disabled = false;
    bool written = false;
    bool any = false;
    bool failed = false;
    for (const TDatabaseLinks& database : listing) {
        failed = failed || Failed(database);
        for (const TInstalledLink& link : database.links) {
            any = true;
            disabled = disabled || !link.enabled;
            written = written || (saved && link.target == saved);
        }
    }
    if (saved && !written) err << MissingTargetLine(*saved) << '\n';
    if (!any && !failed) err << texts::kNoLinkInstalled << '\n';
    return disabled || failed || !any || (saved && !written) ? kExitProblem : kExitOk;
}

int RunLinks(const TInvocation& invocation) {
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    const std::vector<TDatabaseLinks> listing =
        ListInstalledLinks(DeviceDatabases(), session->Templates(), session->Connection());
    if (!session->Connection().Connected() &&
        std::all_of(listing.begin(), listing.end(), [](const auto& d) { return d.unreadable; })) {
        invocation.err << "error: " << InEnglish(*listing.front().unreadable) << '\n';
        return kExitUnreachable;
    }
    if (invocation.options.Has("json")) {
        PrintLinksJson(listing, invocation.out);
    } else {
        PrintLinks(listing, invocation.out);
    }
    return ExitCodeOf(listing, session->SavedTarget(), invocation.err);
}

}  // namespace

const TSubCommand kLinksCommand{
    "links",
    "the link triggers installed in each device database",
    "Lists the link triggers installed in each device database of the window's list: the table,\n"
    "the product each writes to, enabled or not, created when, whether its text is this\n"
    "version's (current), an earlier version's (older) or neither (unknown), and the interval of\n"
    "its gate. Reads the catalogs only.\n",
    kOptions,
    RunLinks,
    true,
};

}  // namespace iot::cli
