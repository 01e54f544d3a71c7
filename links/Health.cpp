/*
 * Gathers a health report for the links installed in a list of databases. ReadHealth lists the
 * catalogs, then HealthOf takes two reads for a link, one of its device table and one of its
 * product, and cuts their result sets into the parts of TLinkHealth. TReadOnce and TMomentShower
 * live for one report and share answers between its links. A failed read becomes a THealthRead
 * without an answer, so the rest is still reported. The predicates at the end judge a finished
 * report and ask the server nothing.
 */
#include "Health.h"

#include "HealthScripts.h"
#include "LinkNeeds.h"
#include "NeedsCheck.h"

#include "data/ShamsiDate.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <span>

namespace iot {
namespace {

// Text that does not begin with a number, or a number too large for 64 bits, gives 0, because
// from_chars then leaves `value` alone. Digits before other text count: "12x" gives 12.
std::int64_t IntegerAt(const TRow& row, std::size_t column) {
    const std::string text = TextAt(row, column);
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TReadFailure FailureOf(const TExecResult& outcome) { return {outcome.error, outcome.timedOut}; }

// A moment the device keeps stays "yyyy-mm-dd hh:mi:ss" until the product's functions show it.
std::string ShownOrMoment(const TRow& row, std::size_t moment, std::size_t shown) {
    const std::string text = TextAt(row, shown);
    return text.empty() ? TextAt(row, moment) : text;
}

// The row holds the moment, the same moment as the product shows it, and today's count. No row
// gives an empty text and 0.
TDevicePunches DevicePunchesOf(std::span<const TRow> rows) {
    if (rows.empty()) return {};
    return {ShownOrMoment(rows[0], 0, 1), IntegerAt(rows[0], 2)};
}

// Any code other than "L" and "D" counts as a card without a person.
TUnmatchedReason ReasonOf(const std::string& code) {
    if (code == "L") return TUnmatchedReason::kLeft;
    if (code == "D") return TUnmatchedReason::kDisabled;
    return TUnmatchedReason::kNoPerson;
}

TUnmatchedCards UnmatchedCardsOf(std::span<const TRow> rows) {
    TUnmatchedCards unmatched;
    for (const TRow& row : rows) {
        unmatched.cards.push_back({TextAt(row, 0), IntegerAt(row, 1), ShownOrMoment(row, 2, 3),
                                   ReasonOf(TextAt(row, 4))});
        // The total stands in every row, so whichever row comes last sets it; it may exceed the
        // number of cards listed. Without rows it stays 0.
        unmatched.total = IntegerAt(row, 5);
    }
    return unmatched;
}

TWrittenRows WrittenRowsOf(std::span<const TRow> rows) {
    if (rows.empty()) return {};
    return {IntegerAt(rows[0], 0), TextAt(rows[0], 1)};
}

// A day's row of each read begins with its date as the server writes it. The two reads are
// matched by it, not by place: midnight may pass between them.
std::vector<THealthDay> DaysOf(std::span<const TRow> punches, std::span<const TRow> written) {
    // Both keys are the server's own text, so the two reads have to write a date in the same form
    // to meet here.
    std::map<std::string, std::int64_t> writtenOn;
    for (const TRow& row : written) writtenOn[TextAt(row, 0)] = IntegerAt(row, 1);
    std::vector<THealthDay> days;
    // The punches decide which days appear and in what order. A day found only in `written` is
    // left out, and one without written rows gets 0.
    for (const TRow& row : punches) {
        const std::string date = TextAt(row, 0);
        days.push_back({WithShamsiDate(date), IntegerAt(row, 1), IntegerAt(row, 2),
                        writtenOn.contains(date) ? writtenOn[date] : 0});
    }
    return days;
}

// The answer in result set `set` of a read, or why the read has none.
template <class T, class Parse>
THealthRead<T> AnswerOf(const TQueryResult& read, std::size_t set, Parse parse) {
    // `parse` sees only the rows of a read that succeeded, so an empty answer means no rows and
    // never a failure.
    if (!read.outcome.ok) return {std::nullopt, FailureOf(read.outcome)};
    return {parse(ResultSet(read, set)), {}};
}

// The result sets of the device table's read and of the product's, in the order their batches
// send them.
enum TDeviceSet : std::size_t { kDeviceSet, kUnmatchedSet, kDevicePerDaySet };
// The values are positions: a result set added to or moved in a batch needs the same change here,
// or a parser gets another set's rows.
enum TWrittenSet : std::size_t { kWrittenSet, kWrittenPerDaySet };

// Needs both reads. When both failed, the device's failure is the one reported.
THealthRead<std::vector<THealthDay>> DaysOf(const TQueryResult& device,
                                            const TQueryResult& written) {
    // Pointers, because a braced list of the results themselves would copy all their rows.
    for (const TQueryResult* read : {&device, &written}) {
        if (!read->outcome.ok) return {std::nullopt, FailureOf(read->outcome)};
    }
    return {DaysOf(ResultSet(device, kDevicePerDaySet), ResultSet(written, kWrittenPerDaySet)), {}};
}

// Answers a batch already sent in this health read from memory: links that write to the same
// product table share its read.
class TReadOnce {
public:
    TReadOnce(TConnection& connection, int seconds) : FConnection(connection), FSeconds(seconds) {}

    // The whole text of the batch is the key, so reads are shared only when their texts are equal.
    // A failed answer is kept too and is not asked for again. The reference stays good while later
    // batches are added, since a map does not move its entries; HealthOf relies on this when it
    // holds two answers at once.
    const TQueryResult& Query(const std::string& batch) {
        const auto known = FAnswers.find(batch);
        if (known != FAnswers.end()) return known->second;
        return FAnswers[batch] = FConnection.Query(batch, FSeconds);
    }

private:
    TConnection& FConnection;
    int FSeconds;
    std::map<std::string, TQueryResult> FAnswers;
};

// Shows the device's moments of a link as its product does, where the product has its two
// functions; otherwise, or when that read fails, they stay as the server wrote them.
class TMomentShower {
public:
    TMomentShower(const TScriptTemplates& templates, TConnection& connection, int seconds)
        : FTemplates(templates), FConnection(connection), FSeconds(seconds) {}

    // Changes the strings behind the pointers in place; they must outlive the call.
    void Show(const std::string& database, std::vector<std::string*> moments) {
        // An empty moment means there is no punch to show, and it would only lengthen the query.
        std::erase_if(moments, [](const std::string* m) { return m->empty(); });
        if (moments.empty() || !HasFunctions(database)) return;
        std::vector<std::string> texts;
        for (const std::string* moment : moments) texts.push_back(*moment);
        const TQueryResult answer =
            FConnection.Query(ShownMomentsRead(database, texts, FTemplates), FSeconds);
        if (!answer.outcome.ok) return;
        std::map<std::string, std::string> shown;
        for (const TRow& row : answer.rows) shown[TextAt(row, 0)] = TextAt(row, 1);
        for (std::string* moment : moments) {
            // Matched by the moment's text, so the order of the rows does not matter and equal
            // moments share one row. A moment without a row, or with an empty one, stays as it
            // was.
            const auto found = shown.find(*moment);
            if (found != shown.end() && !found->second.empty()) *moment = found->second;
        }
    }

private:
    // Asks once for each database name and remembers the answer, so that many links into one
    // product cost one check.
    bool HasFunctions(const std::string& database) {
        const auto known = FHasFunctions.find(database);
        if (known != FHasFunctions.end()) return known->second;
        std::vector<TNeed> needs;
        for (const char* function : {"str_GetShortTime", "Str_MiladiToShamsiStr"})
            needs.push_back({TNeedKind::kFunction, database, function, {}});
        const TQueryResult answer =
            FConnection.Query(ComposeNeedsCheck(needs, FTemplates), FSeconds);
        // The check's rows name what is missing, so none means that both functions are there. A
        // failed check counts as not having them, and is remembered as such.
        return FHasFunctions[database] = answer.outcome.ok && answer.rows.empty();
    }

    const TScriptTemplates& FTemplates;
    TConnection& FConnection;
    int FSeconds;
    std::map<std::string, bool> FHasFunctions;
};

TLinkHealth HealthOf(const TInstalledLink& link, const TScriptTemplates& templates,
                     TReadOnce& reads, int span, TMomentShower& shower) {
    TLinkHealth health;
    health.link = link;
    health.state = link.enabled ? TLinkState::kEnabled : TLinkState::kDisabled;
    const std::optional<THealthSource> source = HealthSourceOf(link);
    health.known = source.has_value();
    // Without a source there is nothing to read: `known` is false and the four reads stay without
    // an answer or a message.
    if (!source) return health;
    const TQueryResult& device = reads.Query(DeviceRead(link, *source, span, templates));
    const TQueryResult& written = reads.Query(WrittenRead(*source, span, templates));
    // The device batch feeds three parts and the product batch two. If the first fails, `device`,
    // `unmatched` and `days` have no answer, while `written` may still have one.
    health.device = AnswerOf<TDevicePunches>(device, kDeviceSet, DevicePunchesOf);
    health.written = AnswerOf<TWrittenRows>(written, kWrittenSet, WrittenRowsOf);
    health.unmatched = AnswerOf<TUnmatchedCards>(device, kUnmatchedSet, UnmatchedCardsOf);
    health.days = DaysOf(device, written);
    if (source->momentsNeedProduct) {
        // These point into `health`, whose cards are complete by now. Adding a card before Show
        // has run could move them and leave the pointers dangling.
        std::vector<std::string*> moments;
        if (health.device.answer) moments.push_back(&health.device.answer->lastPunch);
        if (health.unmatched.answer) {
            for (TUnmatchedCard& card : health.unmatched.answer->cards)
                moments.push_back(&card.lastPunch);
        }
        shower.Show(source->productDatabase, std::move(moments));
    }
    return health;
}

bool ListedIn(const TInstalledLink& link, const std::vector<TDatabaseLinks>& listing) {
    return std::any_of(listing.begin(), listing.end(), [&](const TDatabaseLinks& database) {
        return std::any_of(database.links.begin(), database.links.end(),
                           [&](const TInstalledLink& l) { return SameLink(l, link); });
    });
}

// False also for a database that is not in the listing, so that nothing is concluded about its
// links.
bool Readable(const std::string& database, const std::vector<TDatabaseLinks>& listing) {
    return std::any_of(listing.begin(), listing.end(), [&](const TDatabaseLinks& listed) {
        return SameIgnoringCase(listed.database, database) && !listed.unreadable;
    });
}

TLinkHealth GoneLink(const TInstalledLink& link) {
    TLinkHealth gone;
    gone.link = link;
    gone.state = TLinkState::kGone;
    gone.known = false;
    return gone;
}

}  // namespace

THealthReport ReadHealth(const std::vector<std::string>& databases,
                         const TScriptTemplates& templates, TConnection& connection,
                         const THealthOptions& options) {
    THealthReport report;
    const std::vector<TDatabaseLinks> listing =
        ListInstalledLinks(databases, templates, connection, options.readSeconds);
    // Made anew for each report, so the next one asks the server again instead of showing old
    // answers.
    TMomentShower shower(templates, connection, options.readSeconds);
    TReadOnce reads(connection, options.readSeconds);
    for (const TDatabaseLinks& database : listing) {
        if (database.unreadable)
            report.unreadable.push_back(
                {database.database, *database.unreadable, database.absent, database.timedOut});
        for (const TInstalledLink& link : database.links)
            report.links.push_back(HealthOf(link, templates, reads, options.daySpan, shower));
    }
    // A link listed before is gone only where the catalog could be read now.
    for (const TInstalledLink& before : options.listedBefore) {
        // A link missing from a catalog that failed to read may still be installed, so it is not
        // reported at all, neither as gone nor as present.
        if (!ListedIn(before, listing) && Readable(before.database, listing))
            report.links.push_back(GoneLink(before));
    }
    if (options.expectedTarget) {
        const bool written =
            std::any_of(report.links.begin(), report.links.end(), [&](const auto& h) {
                // A disabled link still counts as writing to the product; a gone one does not.
                return h.state != TLinkState::kGone && h.link.target == options.expectedTarget;
            });
        if (!written) report.missingTarget = options.expectedTarget;
    }
    return report;
}

// An absent database is listed in `unreadable` as well, but is no failure here.
bool AnyCatalogFailed(const THealthReport& report) {
    return std::any_of(report.unreadable.begin(), report.unreadable.end(),
                       [](const TUnreadableDatabase& database) { return !database.absent; });
}

// The links that ReadHealth adds as gone are in report.links too, so a single one of them makes
// this false.
bool NoLinkInstalled(const THealthReport& report) {
    return report.links.empty() && !AnyCatalogFailed(report);
}

bool AllLinksWorking(const THealthReport& report) {
    // The test for no links is needed because all_of is true for an empty list.
    if (report.missingTarget || report.links.empty() || AnyCatalogFailed(report)) return false;
    // What the reads found is not judged: a link with no punches today passes as long as all four
    // answers came. A gone link fails on its state.
    return std::all_of(report.links.begin(), report.links.end(), [](const TLinkHealth& health) {
        return health.state == TLinkState::kEnabled && health.known && health.device.answer &&
               health.written.answer && health.unmatched.answer && health.days.answer;
    });
}

// Only the names are compared, so a link that was switched off or on since it was listed is still
// the same one, and ReadHealth does not take it for gone.
bool SameLink(const TInstalledLink& a, const TInstalledLink& b) {
    return SameIgnoringCase(a.database, b.database) && SameIgnoringCase(a.schema, b.schema) &&
           SameIgnoringCase(a.table, b.table) && SameIgnoringCase(a.trigger, b.trigger);
}

}  // namespace iot
