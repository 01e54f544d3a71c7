#pragma once

#include "LinkIdentity.h"
#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/BatchRunner.h"
#include "data/Connection.h"
#include "data/Query.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

// A link trigger as the device database's catalog shows it.
struct TInstalledLink {
    std::string database;
    std::string schema;
    std::string table;
    std::string trigger;
    std::optional<int> target;  // the product its text writes to: 0 SMS, 1 school, 2 buffet
    bool enabled = false;
    std::string created;  // "yyyy-mm-dd hh:mi:ss"
    TLinkIdentity identity{};  // what its text is, and the interval it holds
};

// The link triggers of one device database, or why its catalog could not be read.
struct TDatabaseLinks {
    std::string database;
    std::optional<std::string> unreadable;  // what the server said
    std::vector<TInstalledLink> links;
    // The server has no database of that name: why its catalog could not be read. A site has
    // only some of the databases of the list.
    bool absent = false;
    bool timedOut = false;  // the read ran out of its time
};

// The catalog could not be read, and not for want of the database: its links are not known.
inline bool Failed(const TDatabaseLinks& listed) { return listed.unreadable && !listed.absent; }

// The names of the triggers that the link scripts create, each once.
std::vector<std::string> LinkTriggerNames(const TScriptTemplates& templates);

// Reads the catalog of `database` only: it changes nothing, not even the connection's database.
// The read may take `timeoutSeconds`.
TDatabaseLinks ListInstalledLinks(std::string_view database, const TScriptTemplates& templates,
                                  TConnection& connection,
                                  int timeoutSeconds = TQuery::kCommandTimeoutSeconds);

// The same for each database in turn. Once the connection cannot be opened, the databases left
// are not tried: each would wait for the login to time out again.
std::vector<TDatabaseLinks> ListInstalledLinks(const std::vector<std::string>& databases,
                                               const TScriptTemplates& templates,
                                               TConnection& connection,
                                               int timeoutSeconds = TQuery::kCommandTimeoutSeconds);

// What can be done to one installed link: drop its trigger, or switch it off or on again; a
// link switched off keeps its text, interval included, and takes no punch until it is on.
enum class TLinkChange { kRemove, kDisable, kEnable };

// The one batch that makes the change in the link's own database.
std::vector<std::string> LinkChangeBatches(const TInstalledLink& link, TLinkChange change,
                                           const TScriptTemplates& templates);

// Makes the change, as one batch, and says how it went.
TStatus ChangeInstalledLink(const TInstalledLink& link, TLinkChange change,
                            const TScriptTemplates& templates, TBatchRunner& runner);

// The removal, as the window's and the command line's removal of a link make it.
inline std::vector<std::string> LinkRemovalBatches(const TInstalledLink& link,
                                                   const TScriptTemplates& templates) {
    return LinkChangeBatches(link, TLinkChange::kRemove, templates);
}
inline TStatus RemoveInstalledLink(const TInstalledLink& link, const TScriptTemplates& templates,
                                   TBatchRunner& runner) {
    return ChangeInstalledLink(link, TLinkChange::kRemove, templates, runner);
}

// The link script that creates a trigger of that name on that table and writes to the link's
// product; none when no script does or the product cannot be told from the trigger's text.
std::optional<TScriptId> LinkScriptOf(const TInstalledLink& link,
                                      const TScriptTemplates& templates);

// "BioStar.dbo.Clock_Insert": the name the user reads.
std::string FullName(const TInstalledLink& link);

}  // namespace iot
