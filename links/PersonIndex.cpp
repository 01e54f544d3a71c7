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

TStatus ChangeIndex(const std::string& sql, TConnection& connection, const char* done,
                    const char* failed, const std::string& name) {
    const TExecResult result = connection.Execute(sql, kPersonIndexTimeoutSeconds);
    if (!result.ok) return {false, std::string(failed) + "\r\n" + result.error};
    return {true, std::string(done) + " " + name};
}

std::string OwnIndexOn(const TAttendanceTable& table, const TScriptTemplates& templates) {
    return FullName(table) + "." + PersonIndexName(templates);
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
    return ChangeIndex(PersonIndexCreation(table, templates), connection, texts::kIndexCreated,
                       texts::kIndexCreationError, OwnIndexOn(table, templates));
}

TStatus DropPersonIndex(const TAttendanceTable& table, const TScriptTemplates& templates,
                        TConnection& connection) {
    return ChangeIndex(PersonIndexRemoval(table, templates), connection, texts::kIndexDropped,
                       texts::kIndexDropError, OwnIndexOn(table, templates));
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
