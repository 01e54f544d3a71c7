#include "TryCard.h"

#include "Health.h"
#include "HealthScripts.h"
#include "OpenTransaction.h"

#include "data/TextUtil.h"

#include <algorithm>
#include <span>

namespace iot {
namespace {

// The link as its catalog shows it now; none when it is gone or the catalog cannot be read.
std::optional<TInstalledLink> CurrentLink(const TInstalledLink& link,
                                          const TScriptTemplates& templates,
                                          TConnection& connection, TTryOutcome& outcome) {
    const TDatabaseLinks listed = ListInstalledLinks(link.database, templates, connection);
    if (listed.unreadable) {
        outcome.end = connection.Connected() ? TTryEnd::kFailed : TTryEnd::kConnectionLost;
        outcome.message = *listed.unreadable;
        return std::nullopt;
    }
    const auto found = std::find_if(listed.links.begin(), listed.links.end(),
                                    [&](const TInstalledLink& l) { return SameLink(l, link); });
    outcome.end = TTryEnd::kNoLink;
    if (found == listed.links.end() || !found->enabled) return std::nullopt;
    return *found;
}

// The answer's columns: a row the link wrote, and the active persons with the card.
constexpr std::size_t kPersonColumn = 3;
constexpr std::size_t kActivePersonsColumn = 4;

// Reads the batch's own answer, its last result set: the punch may fire other triggers of the
// site's own, whose rows come before it.
void ReadAnswer(std::span<const TRow> answer, bool gated, TTryOutcome& outcome) {
    bool activePerson = false;
    for (const TRow& row : answer) {
        const std::string persons = TextAt(row, kActivePersonsColumn);
        activePerson = activePerson || (persons != "" && persons != "0");
        if (row.size() <= kPersonColumn || !row[kPersonColumn]) continue;
        const std::string direction = TextAt(row, 0);
        outcome.rows.push_back({direction == "1"   ? std::optional<int>(1)
                                : direction == "2" ? std::optional<int>(2)
                                                   : std::nullopt,
                                TextAt(row, 1), TextAt(row, 2), TextAt(row, kPersonColumn)});
    }
    if (!outcome.rows.empty()) {
        outcome.end = TTryEnd::kWritten;
    } else if (!activePerson) {
        outcome.end = TTryEnd::kNoActivePerson;
    } else {
        outcome.end = gated ? TTryEnd::kWithinGap : TTryEnd::kNothingWritten;
    }
}

}  // namespace

TTryOutcome TryCard(const TInstalledLink& link, std::string_view card,
                    const TScriptTemplates& templates, TConnection& connection, int seconds) {
    TTryOutcome outcome;
    const std::string_view typed = TrimView(card);
    if (typed.empty() || Utf8ToUtf16(typed).size() > kMaxCardLength) {
        outcome.end = TTryEnd::kInvalidCard;
        return outcome;
    }
    const std::optional<TInstalledLink> current = CurrentLink(link, templates, connection, outcome);
    if (!current) return outcome;
    const std::optional<THealthSource> source = HealthSourceOf(*current);
    if (!source) return outcome;  // no link script fits it: nothing to try

    const TQueryResult answer =
        connection.Query(TryCardBatch(*current, *source, typed, templates), seconds);
    EndOpenTransaction(templates, connection);
    if (!answer.outcome.ok) {
        outcome.end = answer.outcome.connectionLost ? TTryEnd::kConnectionLost : TTryEnd::kFailed;
        outcome.message = answer.outcome.error;
        outcome.timedOut = answer.outcome.timedOut;
        return outcome;
    }
    ReadAnswer(LastResultSet(answer), TakesIntervalCondition(source->link), outcome);
    return outcome;
}

}  // namespace iot
