/*
 * Finds the link triggers installed in device databases, and removes them or switches them off and
 * on. A listing queries the catalog database by database, keeps the rows whose trigger name a link
 * script creates, and has IdentifyLink tell what each kept text is. A change takes such a
 * TInstalledLink, fills its names into the script for that change and hands the batches to a
 * runner. The known trigger names are read out of the templates themselves, so there is no second
 * list to keep in step with the link scripts.
 */
#include "InstalledLinks.h"

#include "CommandTexts.h"
#include "Selectors.h"

#include "data/Query.h"
#include "data/SysUtil.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <exception>

namespace iot {
namespace {

struct TChangeTexts {
    TScriptId script;
    const char* done;
    const char* failed;
};

// Removal is what follows the switch, so a new TLinkChange value needs a case of its own: without
// one it would drop the trigger.
TChangeTexts TextsOf(TLinkChange change) {
    switch (change) {
        case TLinkChange::kDisable:
            return {TScriptId::qrDisableLink, texts::kLinkSwitchedOff, texts::kLinkSwitchOffError};
        case TLinkChange::kEnable:
            return {TScriptId::qrEnableLink, texts::kLinkSwitchedOn, texts::kLinkSwitchOnError};
        case TLinkChange::kRemove:
            break;
    }
    return {TScriptId::qrDropLink, texts::kLinkRemoved, texts::kLinkRemovalError};
}

// Link scripts have to spell the creation of a trigger exactly like this, letter case included, or
// LinkTriggerNames does not find its name.
constexpr std::string_view kCreateTrigger = "CREATE TRIGGER [dbo].[";
// A trigger's row of the catalog read; the database's id before them is a row of one column.
constexpr std::size_t kTriggerColumns = 6;

// A single null column means that the server has no id for the name, so there is no such database.
bool IsNoDatabaseId(const TRow& row) { return row.size() == 1 && !row[0]; }

// Takes exactly one character from 0 to 2: "1" gives 1, while "", "3" and "12" give none.
std::optional<int> TargetOf(const TRow& row) {
    const std::string target = TextAt(row, 3);
    if (target.size() != 1 || target[0] < '0' || target[0] > '2') return std::nullopt;
    return target[0] - '0';
}

}  // namespace

std::vector<std::string> LinkTriggerNames(const TScriptTemplates& templates) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        const auto id = static_cast<TScriptId>(i);
        if (FactsOf(id).role != TScriptRole::kLink) continue;
        const std::string& text = templates.Template(id);
        // One script may create several triggers, and several scripts may use one name. The search
        // therefore goes on after each find, and a name already in the list is not added again.
        for (std::size_t at = text.find(kCreateTrigger); at != std::string::npos;
             at = text.find(kCreateTrigger, at + 1)) {
            const std::size_t start = at + kCreateTrigger.size();
            const std::string name = text.substr(start, text.find(']', start) - start);
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    return names;
}

TDatabaseLinks ListInstalledLinks(std::string_view database, const TScriptTemplates& templates,
                                  TConnection& connection, int timeoutSeconds) {
    TDatabaseLinks listed{std::string(database), std::nullopt, {}};
    // The database name goes in both as a quoted identifier and as a string value.
    const std::string sql =
        WithPlaceholders(templates.Template(TScriptId::qrInstalledLinks),
                         {{"1=1", QuoteName(database)}, {"3=3", QuoteString(database)}});
    const TQueryResult answer = connection.Query(sql, timeoutSeconds);
    if (!answer.outcome.ok) {
        listed.unreadable = answer.outcome.error;
        listed.timedOut = answer.outcome.timedOut;
        // The rows that came before the error still count: a null id among them tells a missing
        // database from one whose catalog could not be read.
        listed.absent = std::any_of(answer.rows.begin(), answer.rows.end(), IsNoDatabaseId);
        return listed;
    }
    const std::vector<std::string> names = LinkTriggerNames(templates);
    for (const TRow& row : answer.rows) {
        if (row.size() < kTriggerColumns) continue;  // the database's id
        const std::string trigger = TextAt(row, 2);
        // Triggers that no link script creates are dropped here. Names are compared without regard
        // to letter case.
        const bool isLink = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return SameIgnoringCase(n, trigger);
        });
        if (!isLink) continue;
        listed.links.push_back({listed.database, TextAt(row, 1), TextAt(row, 0), trigger,
                                TargetOf(row), TextAt(row, 4) == "1", TextAt(row, 5),
                                IdentifyLink(trigger, TextAt(row, 0), TextAt(row, 6), templates)});
    }
    return listed;
}

std::vector<TDatabaseLinks> ListInstalledLinks(const std::vector<std::string>& databases,
                                               const TScriptTemplates& templates,
                                               TConnection& connection, int timeoutSeconds) {
    std::vector<TDatabaseLinks> listed;
    for (const std::string& database : databases) {
        const TDatabaseLinks* last = listed.empty() ? nullptr : &listed.back();
        // With three databases and a connection that cannot be opened for the first, the other two
        // get its message and no query. A copied entry is unreadable as well, which carries the
        // message on to the next. A failed read on a connection that is still open does not stop
        // the rest.
        if (last && last->unreadable && !connection.Connected()) {
            // The message is copied into the new entry before push_back can move the vector that
            // last points into.
            listed.push_back({database, last->unreadable, {}});
        } else {
            listed.push_back(ListInstalledLinks(database, templates, connection, timeoutSeconds));
        }
    }
    return listed;
}

std::vector<std::string> LinkChangeBatches(const TInstalledLink& link, TLinkChange change,
                                           const TScriptTemplates& templates) {
    // The catalog's names go in once the script is cut, and the batch is sent whole: a name that
    // holds a line feed and "GO" cannot make a batch of its own. Without "GO" the selector and
    // the change are one batch: the change runs only in the link's own database.
    std::vector<std::string> batches =
        SplitScriptBatches(templates.Template(TextsOf(change).script));
    // The names from the last placeholder to the first, each of which stands before the names
    // put in after it: whatever a name holds, no later replacement can reach into it.
    ReplaceInBatches(batches, "4=4", QuoteName(link.schema) + "." + QuoteName(link.table));
    ReplaceInBatches(batches, "3=3", QuoteName(link.schema) + "." + QuoteName(link.trigger));
    ReplaceInBatches(batches, "1=1", DatabaseSelectorLine(link.database));
    return batches;
}

TStatus ChangeInstalledLink(const TInstalledLink& link, TLinkChange change,
                            const TScriptTemplates& templates, TBatchRunner& runner) {
    const TChangeTexts outcome = TextsOf(change);
    try {
        runner.RunBatches(LinkChangeBatches(link, change, templates));
    } catch (const std::exception&) {
        return {false, outcome.failed};
    }
    return StatusOfRun(runner, std::string(outcome.done) + " " + FullName(link), outcome.failed);
}

std::optional<TScriptId> LinkScriptOf(const TInstalledLink& link,
                                      const TScriptTemplates& templates) {
    if (!link.target) return std::nullopt;
    // Both sides are put in upper case, so the letter case of the catalog's names does not matter.
    // The table's schema comes from the link, while the trigger's is the dbo of kCreateTrigger.
    const std::string creation = UpperAscii(std::string(kCreateTrigger) + link.trigger + "] ON [" +
                                            link.schema + "].[" + link.table + "]");
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        const auto id = static_cast<TScriptId>(i);
        const TScriptFacts& facts = FactsOf(id);
        // Scripts for different products can create the same trigger on the same table, so the
        // target has to fit too. The first fit in id order is returned.
        if (facts.role != TScriptRole::kLink || facts.target != *link.target) continue;
        if (UpperAscii(templates.Template(id)).find(creation) != std::string::npos) return id;
    }
    return std::nullopt;
}

// Joined without quoting, so it suits messages; the change scripts get their names through
// QuoteName.
std::string FullName(const TInstalledLink& link) {
    return link.database + "." + link.schema + "." + link.trigger;
}

}  // namespace iot
