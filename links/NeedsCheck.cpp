#include "NeedsCheck.h"

#include "CommandTexts.h"
#include "Selectors.h"

#include "data/Query.h"
#include "data/SysUtil.h"
#include "data/TextUtil.h"

namespace iot {
namespace {

constexpr const char* kKindCodes[] = {"D", "T", "C", "F"};
constexpr const char* kKindWords[] = {texts::kMissingDatabase, texts::kMissingTable,
                                      texts::kMissingColumn, texts::kMissingFunction};

std::string Literal(const std::string& text) { return text.empty() ? "NULL" : QuoteString(text); }

std::string ListedRow(std::size_t seq, const TNeed& need) {
    return "        UNION ALL SELECT " + std::to_string(seq) + ", " +
           QuoteString(kKindCodes[static_cast<int>(need.kind)]) + ", " + Literal(need.database) +
           ", " + Literal(need.object) + ", " + Literal(need.column);
}

// One missing object as the server returned it.
TNeed NeedOf(const TRow& row) {
    const std::string code = TextAt(row, 0);
    std::size_t kind = 0;
    while (kind + 1 < std::size(kKindCodes) && code != kKindCodes[kind]) ++kind;
    return {static_cast<TNeedKind>(kind), TextAt(row, 1), TextAt(row, 2), TextAt(row, 3)};
}

// The line of the status area that names one missing object.
std::string MissingLine(const TNeed& need) {
    return std::string(kKindWords[static_cast<int>(need.kind)]) + " " + FullName(need);
}

}  // namespace

std::string ComposeNeedsCheck(const std::vector<TNeed>& needs, const TScriptTemplates& templates,
                              TScriptId check) {
    std::string rows;
    for (std::size_t i = 0; i < needs.size(); ++i)
        rows += (i ? "\r\n" : "") + ListedRow(i + 1, needs[i]);
    std::string sql = templates.Template(check);
    ReplaceInQuerySql(sql, "1=1", rows);
    // Trimmed, as the batch runner sends a script's first batch.
    return std::string(TrimView(sql));
}

std::string NeedsCheckOf(TScriptId id, std::string_view deviceDatabase,
                         const TScriptTemplates& templates, TScriptId check) {
    const std::vector<TNeed> needs = NeedsOf(id, deviceDatabase);
    return needs.empty() ? std::string() : ComposeNeedsCheck(needs, templates, check);
}

TNeedsAnswer FindMissingNeeds(TScriptId id, std::string_view deviceDatabase,
                              const TScriptTemplates& templates, TConnection& connection) {
    const std::string check = NeedsCheckOf(id, deviceDatabase, templates);
    if (check.empty()) return {};
    const TQueryResult answer = connection.Query(check, TQuery::kCommandTimeoutSeconds);
    if (!answer.outcome.ok) return {{}, answer.outcome.error};
    TNeedsAnswer found;
    for (const TRow& row : answer.rows) found.missing.push_back(NeedOf(row));
    return found;
}

TStatus CheckNeeds(TScriptId id, std::string_view deviceDatabase, const TScriptTemplates& templates,
                   TConnection& connection, const TNeedsTexts& texts) {
    return NeedsStatus(FindMissingNeeds(id, deviceDatabase, templates, connection), texts);
}

TStatus NeedsStatus(const TNeedsAnswer& found, const TNeedsTexts& texts) {
    if (found.failure) return {false, std::string(texts.failure) + "\r\n" + *found.failure};
    if (found.missing.empty()) return {true, {}};
    std::string text(texts.heading);
    for (const TNeed& need : found.missing) text += "\r\n" + MissingLine(need);
    return {false, text};
}

}  // namespace iot
