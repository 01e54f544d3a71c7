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
            out << database.database << ": " << texts::kUnreadable << ' ' << *database.unreadable
                << '\n';
        } else if (database.links.empty()) {
            out << database.database << ": " << texts::kNoLinks << '\n';
        }
        for (const TInstalledLink& link : database.links) {
            out << LinkName(link) << ": " << (link.enabled ? texts::kEnabled : texts::kDisabled)
                << ", " << texts::kCreated << ' ' << link.created << '\n';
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
        json.Key("error");
        database.unreadable ? json.String(*database.unreadable) : json.Null();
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

int RunLinks(const TInvocation& invocation) {
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    const std::vector<TDatabaseLinks> listing =
        ListInstalledLinks(DeviceDatabases(), session->Templates(), session->Connection());
    if (!session->Connection().Connected() &&
        std::all_of(listing.begin(), listing.end(), [](const auto& d) { return d.unreadable; })) {
        invocation.err << "error: " << *listing.front().unreadable << '\n';
        return kExitUnreachable;
    }
    if (invocation.options.Has("json")) {
        PrintLinksJson(listing, invocation.out);
    } else {
        PrintLinks(listing, invocation.out);
    }
    bool disabled = false;
    bool written = false;
    const std::optional<int> saved = session->SavedTarget();
    for (const TDatabaseLinks& database : listing) {
        for (const TInstalledLink& link : database.links) {
            disabled = disabled || !link.enabled;
            written = written || (saved && link.target == saved);
        }
    }
    if (saved && !written) invocation.err << MissingTargetLine(*saved) << '\n';
    return disabled || (saved && !written) ? kExitProblem : kExitOk;
}

}  // namespace

const TSubCommand kLinksCommand{
    "links",
    "the link triggers installed in each device database",
    "Lists the link triggers installed in each device database of the window's list: the table,\n"
    "the product each writes to, enabled or not, created when. Reads the catalogs only.\n",
    kOptions,
    RunLinks,
};

}  // namespace iot::cli
