#include "PersonIndex.h"

#include "CommandTexts.h"
#include "Selectors.h"

#include "data/Query.h"
#include "data/SysUtil.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <cstdlib>

namespace iot {
namespace {

constexpr std::string_view kCreateIndex = "CREATE NONCLUSTERED INDEX [";

// The table and its columns are the program's own names; they are still quoted, as every name is.
// The database comes last: whatever its name holds, no placeholder after it is replaced in it.
std::string WithTableNames(TScriptId id, const TAttendanceTable& table,
                           const TScriptTemplates& templates) {
    std::string sql = templates.Template(id);
    ReplaceInQuerySql(sql, "6=6", QuoteString(table.personColumn));
    ReplaceInQuerySql(sql, "5=5", QuoteName(table.personColumn));
    ReplaceInQuerySql(sql, "4=4", QuoteName(table.table));
    ReplaceInQuerySql(sql, "3=3", QuoteString("[dbo]." + QuoteName(table.table)));
    ReplaceInQuerySql(sql, "1=1", DatabaseSelectorLine(table.database));
    return std::string(TrimView(sql));
}

// What is said of a change's batch, by how it ended.
struct TChangeTexts {
    const char* done;
    const char* failed;
    const char* cancelled;
    const char* timedOut;
};

const TChangeTexts& TextsOf(TIndexChange change) {
    static constexpr TChangeTexts kCreate{texts::kIndexCreated, texts::kIndexCreationError,
                                          texts::kIndexCreationCancelled,
                                          texts::kIndexCreationTimedOut};
    static constexpr TChangeTexts kDrop{texts::kIndexDropped, texts::kIndexDropError,
                                        texts::kIndexDropCancelled, texts::kIndexDropTimedOut};
    return change == TIndexChange::kCreate ? kCreate : kDrop;
}

std::string OwnIndexOn(const TAttendanceTable& table, const TScriptTemplates& templates) {
    return FullName(table) + "." + PersonIndexName(templates);
}

// What the server answered the batch: done with the index's name, or why not.
std::string BatchEnd(TIndexChange change, const TExecResult& batch, bool cancelled,
                     const std::string& name) {
    const TChangeTexts& said = TextsOf(change);
    if (batch.ok) return std::string(said.done) + " " + name;
    if (cancelled) return said.cancelled;
    if (batch.timedOut) return said.timedOut;
    return std::string(said.failed) + "\r\n" + batch.error;
}

TStatus StatusOfBatch(TIndexChange change, const TExecResult& batch, const std::string& name) {
    return {batch.ok, BatchEnd(change, batch, false, name)};
}

void AddOnce(std::vector<TAttendanceTable>& tables, std::optional<TAttendanceTable> table) {
    if (!table) return;
    const bool listed = std::any_of(tables.begin(), tables.end(), [&](const auto& t) {
        return SameIgnoringCase(FullName(t), FullName(*table));
    });
    if (!listed) tables.push_back(std::move(*table));
}

}  // namespace

bool IsServed(const TPersonIndexFact& fact) { return !fact.indexes.empty(); }

std::string PersonIndexName(const TScriptTemplates& templates) {
    const std::string& text = templates.Template(TScriptId::qrCreatePersonIndex);
    const std::size_t start = text.find(kCreateIndex) + kCreateIndex.size();
    return text.substr(start, text.find(']', start) - start);
}

bool HasOwnIndex(const TPersonIndexFact& fact, const TScriptTemplates& templates) {
    const std::string own = PersonIndexName(templates);
    return std::any_of(fact.indexes.begin(), fact.indexes.end(),
                       [&](const std::string& name) { return SameIgnoringCase(name, own); });
}

std::string PersonIndexRead(const TAttendanceTable& table, const TScriptTemplates& templates) {
    std::string sql = templates.Template(TScriptId::qrPersonIndex);
    ReplaceInQuerySql(sql, "3=3", QuoteString(table.table));
    ReplaceInQuerySql(sql, "4=4", QuoteString(table.personColumn));
    return std::string(TrimView(WithEveryPlaceholder(sql, "1=1", QuoteName(table.database))));
}

TPersonIndexFact ReadPersonIndex(const TAttendanceTable& table, const TScriptTemplates& templates,
                                 TConnection& connection) {
    TPersonIndexFact fact{table, std::nullopt, false, 0, {}};
    const TQueryResult answer =
        connection.Query(PersonIndexRead(table, templates), TQuery::kCommandTimeoutSeconds);
    if (!answer.outcome.ok) {
        fact.unreadable = answer.outcome.error;
        return fact;
    }
    for (const TRow& row : answer.rows) {
        if (!row.empty() && row[0]) {
            fact.indexes.push_back(*row[0]);
            continue;
        }
        fact.found = true;
        fact.rows = std::strtoll(TextAt(row, 1).c_str(), nullptr, 10);
    }
    return fact;
}

std::string PersonIndexCreation(const TAttendanceTable& table, const TScriptTemplates& templates) {
    return WithTableNames(TScriptId::qrCreatePersonIndex, table, templates);
}

std::string PersonIndexRemoval(const TAttendanceTable& table, const TScriptTemplates& templates) {
    return WithTableNames(TScriptId::qrDropPersonIndex, table, templates);
}

TStatus CreatePersonIndex(const TAttendanceTable& table, const TScriptTemplates& templates,
                          TConnection& connection) {
    const TIndexChange change = TIndexChange::kCreate;
    return StatusOfBatch(change, ChangePersonIndex(change, table, templates, connection),
                         OwnIndexOn(table, templates));
}

TStatus DropPersonIndex(const TAttendanceTable& table, const TScriptTemplates& templates,
                        TConnection& connection) {
    const TIndexChange change = TIndexChange::kDrop;
    return StatusOfBatch(change, ChangePersonIndex(change, table, templates, connection),
                         OwnIndexOn(table, templates));
}

TExecResult ChangePersonIndex(TIndexChange change, const TAttendanceTable& table,
                              const TScriptTemplates& templates, TConnection& connection) {
    const std::string sql = change == TIndexChange::kCreate ? PersonIndexCreation(table, templates)
                                                            : PersonIndexRemoval(table, templates);
    return connection.Execute(sql, kPersonIndexTimeoutSeconds);
}

TStatus IndexChangeOutcome(TIndexChange change, const TExecResult& batch, bool cancelled,
                           const TPersonIndexFact& after, const TScriptTemplates& templates) {
    const std::string name = OwnIndexOn(after.table, templates);
    const std::string said = BatchEnd(change, batch, cancelled, name);
    if (after.unreadable)
        return {false, said + "\r\n" + texts::kIndexStateUnknown + "\r\n" + *after.unreadable};
    const bool present = HasOwnIndex(after, templates);
    const bool reached = present == (change == TIndexChange::kCreate);
    if (batch.ok && reached) return {true, said};
    return {reached, said + "\r\n" + (present ? texts::kIndexOnTable : texts::kIndexNotOnTable) +
                         " " + name};
}

std::optional<std::string> UnservedNote(const TPersonIndexFact& fact) {
    if (fact.unreadable || !fact.found || IsServed(fact)) return std::nullopt;
    return WithArguments(texts::kSetupUnservedTable, {FullName(fact.table), fact.table.personColumn,
                                                      std::to_string(fact.rows)});
}

std::vector<TAttendanceTable> AttendanceTablesRead(const std::vector<TDatabaseLinks>& listed,
                                                   const TLinkChoice& choice,
                                                   const TScriptTemplates& templates) {
    std::vector<TAttendanceTable> tables;
    for (const TDatabaseLinks& database : listed) {
        for (const TInstalledLink& link : database.links) {
            if (const auto script = LinkScriptOf(link, templates))
                AddOnce(tables, AttendanceTableOf(*script, link.database));
        }
    }
    if (const auto chosen = LinkScriptFor(choice.target, choice.kind))
        AddOnce(tables, AttendanceTableOf(*chosen, choice.database));
    return tables;
}

}  // namespace iot
