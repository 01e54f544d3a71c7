/*
 * Builds a random attendance log from a seed and turns it into INSERT statements for several
 * database layouts. GenerateEventLog makes persons, then events, then rows, each step reading what
 * the earlier ones made. All steps draw from one generator, so an added, removed or moved draw
 * changes everything after it. The Store functions draw nothing and only format, sharing
 * Statements to split long lists.
 */
#include "tests/support/EventLogGenerator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <utility>

namespace iot::test {

namespace {

constexpr int kFirstPersonId = 101;
constexpr int kFirstCode = 3000;
// Far above the cards made from kFirstCode, so these numbers belong to no person.
constexpr int kUnknownCards = 9000000;
constexpr int kRowsPerStatement = 500;

using TRandom = std::mt19937;

// The standard fixes the numbers of mt19937 but not those of the distributions, so a seed is sure
// to repeat its log only on the same build.
bool Chance(TRandom& random, double share) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < share;
}

// Both ends are included, and `low` must not exceed `high`.
int Between(TRandom& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Padded(7, 2) gives "07". Longer text stays whole; the test also keeps the unsigned subtraction
// from wrapping around.
std::string Padded(int value, int width) {
    std::string text = std::to_string(value);
    return std::string(text.size() < std::size_t(width) ? width - text.size() : 0, '0') + text;
}

// The card a person's code stands for, when it reads as one.
std::optional<std::int32_t> CardOf(const std::string& code) {
    // Nine digits are at most 999999999, which fits an int, so stoi cannot throw. Leading zeros
    // vanish: "03000" is card 3000.
    if (code.empty() || code.size() > 9 || code.find_first_not_of("0123456789") != code.npos)
        return std::nullopt;
    return std::stoi(code);
}

TLogPerson MakePerson(int index, const std::vector<TLogPerson>& before, TRandom& random) {
    TLogPerson person{kFirstPersonId + index, std::to_string(kFirstCode + index),
                      Chance(random, 0.07), Chance(random, 0.1)};
    // Of 100 kinds, 0 to 9 get a leading zero, 10 to 15 share a card, 16 to 19 are unreadable, 20
    // and 21 are too long, and the rest stay plain. The first person has nobody to share with, so
    // 10 to 15 make its code unreadable too.
    const int kind = Between(random, 0, 99);
    if (kind < 10) {
        person.code = "0" + person.code;  // still the card it reads as
    } else if (kind < 16 && !before.empty()) {
        // Another person's card: the one of the lower id takes its events.
        const TLogPerson& other = before[Between(random, 0, int(before.size()) - 1)];
        // The zeros make another spelling of the same card, "003004" for 3004. If the other code
        // reads as no card, this person keeps its plain one.
        if (const auto card = CardOf(other.code)) person.code = "00" + std::to_string(*card);
    } else if (kind < 20) {
        person.code = "X" + person.code;
    } else if (kind < 22) {
        person.code = "1" + Padded(index, 19);  // beyond int
    }
    return person;
}

// The month is fixed, so days must stay within 1 to 31.
std::string DateOf(int day) { return "2024/03/" + Padded(day, 2); }

// Seconds are dropped: 30300 seconds into a day gives "08:25".
std::string TimeOf(std::int32_t moment) {
    const int ofDay = moment % 86400;
    return Padded(ofDay / 3600, 2) + ":" + Padded(ofDay / 60 % 60, 2);
}

// Inverse of LogMoment for the day: 10:00 on day 3 is 208800 seconds after the start, 208800 /
// 86400 = 2, plus 1 is 3.
int DayOf(std::int32_t moment) { return (moment - LogMoment(1, 0, 0)) / 86400 + 1; }

// One pass adds one to three events, so the log may end up to two above `shape.events`.
void AddEvents(const TLogShape& shape, TEventLog& log, TRandom& random) {
    while (int(log.events.size()) < shape.events) {
        const TLogPerson& person = log.persons[Between(random, 0, shape.persons - 1)];
        // Persons whose code reads as no card all punch with one number, just past the 100 random
        // unknown cards.
        const std::int32_t card = Chance(random, 0.05)
                                      ? kUnknownCards + Between(random, 0, 99)
                                      : CardOf(person.code).value_or(kUnknownCards + 100);
        const std::int32_t moment =
            LogMoment(Between(random, 1, shape.days), 0, 0) + Between(random, 6 * 3600, 20 * 3600);
        const std::int32_t reader = Between(random, 1, 3);
        log.events.push_back({moment, card, reader});
        // A second punch of the card within the same minute, perhaps at another reader: for
        // 08:25:40 it falls between 08:25:00 and 08:25:59.
        if (Chance(random, 0.2)) {
            log.events.push_back(
                {moment - moment % 60 + Between(random, 0, 59), card, Between(random, 1, 3)});
        }
        // An exact repeat of the first event.
        if (Chance(random, 0.04)) log.events.push_back({moment, card, reader});
    }
}

// Rows on some of the days on which a person has events, some of them at an event's minute.
void AddRows(const TLogShape& shape, TEventLog& log, TRandom& random) {
    std::map<std::int32_t, int> personOfCard;
    // Persons stand in rising id order, so walking backwards lets the lowest id write last and
    // win: if 105 has "3004" and 109 has "003004", card 3004 goes to 105.
    for (auto person = log.persons.rbegin(); person != log.persons.rend(); ++person)
        if (const auto card = CardOf(person->code)) personOfCard[*card] = person->id;
    // An ordered map, since the loop below draws random numbers for each entry and needs the same
    // order in every run.
    std::map<std::pair<int, int>, std::vector<std::int32_t>> momentsOfDay;
    for (const TLogEvent& event : log.events) {
        const auto person = personOfCard.find(event.card);
        if (person != personOfCard.end())
            momentsOfDay[{person->second, DayOf(event.moment)}].push_back(event.moment);
    }
    for (const auto& [personDay, moments] : momentsOfDay) {
        if (!Chance(random, shape.daysWithRows)) continue;
        for (int n = Between(random, 1, 3); n > 0; --n) {
            // In four of ten cases the row takes the minute of a real event, otherwise any minute
            // from 05:00 to 21:59 of that day.
            const std::int32_t moment =
                Chance(random, 0.4)
                    ? moments[Between(random, 0, int(moments.size()) - 1)]
                    : LogMoment(personDay.second, Between(random, 5, 21), Between(random, 0, 59));
            // Now and then a type that is neither entry nor exit, which the count leaves out.
            const int type = Chance(random, 0.1) ? 3 : Between(random, 1, 2);
            log.rows.push_back({personDay.first, DateOf(personDay.second), TimeOf(moment), type});
        }
    }
}

// One INSERT ... SELECT ... UNION ALL statement per `kRowsPerStatement` items.
template <class TItem>
std::vector<std::string> Statements(const std::string& head, const std::vector<TItem>& items,
                                    const std::function<std::string(const TItem&)>& values) {
    std::vector<std::string> statements;
    // 1200 items give statements of 500, 500 and 200; an empty list gives none.
    for (std::size_t first = 0; first < items.size(); first += kRowsPerStatement) {
        std::string sql = head;
        const std::size_t end = std::min(items.size(), first + kRowsPerStatement);
        // UNION ALL keeps equal rows, while a plain UNION would drop the repeated events.
        for (std::size_t i = first; i < end; ++i)
            sql += (i == first ? "\nSELECT " : "\nUNION ALL SELECT ") + values(items[i]);
        statements.push_back(std::move(sql));
    }
    return statements;
}

}  // namespace

// Seconds since 1970 with no time zone applied, day 1 being the first of March 2024. LogMoment(2,
// 1, 0) is 90000 seconds after the start of day 1.
std::int32_t LogMoment(int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days first = year(2024) / March / 1;
    const auto since1970 = duration_cast<seconds>(first.time_since_epoch()).count();
    return std::int32_t(since1970 + (day - 1) * 86400 + hour * 3600 + minute * 60 + second);
}

TEventLog GenerateEventLog(const TLogShape& shape) {
    TRandom random(shape.seed);
    TEventLog log;
    for (int i = 0; i < shape.persons; ++i)
        log.persons.push_back(MakePerson(i, log.persons, random));
    AddEvents(shape, log, random);
    // Events of one card in one second come from one reader: the cursor's order among them is
    // not defined, and the device of the row must not depend on it.
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> readerOf;
    // try_emplace keeps the reader already stored for a card and second, so of two such events
    // with readers 1 and 3 both end with 1.
    for (TLogEvent& event : log.events)
        event.reader = readerOf.try_emplace({event.card, event.moment}, event.reader).first->second;
    // Insertion order must not hint at time order. Persons are left unshuffled because AddRows
    // relies on their rising ids.
    std::shuffle(log.events.begin(), log.events.end(), random);
    AddRows(shape, log, random);
    return log;
}

std::vector<std::string> StorePersons(const TEventLog& log, const TProductTables& product) {
    const std::string head = std::string("INSERT INTO ") + product.persons + " (" +
                             product.personKey + ", " + product.code + ", Disable" +
                             (product.hasOutputDate ? ", OutputDate)" : ")");
    return Statements<TLogPerson>(head, log.persons, [&](const TLogPerson& person) {
        // A person who is not disabled is stored in two ways, NULL for odd ids and 0 for even
        // ones, so queries meet both: 101 gets NULL, 102 gets 0.
        std::string values = std::to_string(person.id) + ", N'" + person.code + "', " +
                             (person.disabled ? "1"
                              : person.id % 2 ? "NULL"
                                              : "0");
        // Must follow the same condition as the column list in `head`, or the counts of columns
        // and values differ.
        if (product.hasOutputDate) values += person.left ? ", 14020631" : ", NULL";
        return values;
    });
}

std::vector<std::string> StoreEvents(const std::vector<TLogEvent>& events) {
    return Statements<TLogEvent>(
        "INSERT INTO BioStar.dbo.TB_EVENT_LOG (nDateTime, nUserId, nReaderIdn)", events,
        [](const TLogEvent& event) {
            return std::to_string(event.moment) + ", " + std::to_string(event.card) + ", " +
                   std::to_string(event.reader);
        });
}

std::vector<std::string> StoreEventsOf(int kind, const std::vector<TLogEvent>& events) {
    using namespace std::chrono;
    // floor rounds down even before 1970, where a plain division would round towards zero and give
    // the next day.
    const auto date = [](const TLogEvent& event) {
        const year_month_day day{floor<days>(sys_seconds{seconds{event.moment}})};
        return Padded(int(day.year()), 4) + "/" + Padded(int(unsigned(day.month())), 2) + "/" +
               Padded(int(unsigned(day.day())), 2);
    };
    const auto minutes = [](const TLogEvent& event) {
        // The second modulo keeps moments before 1970 in range: -60 becomes 86340, which is minute
        // 1439.
        return (event.moment % 86400 + 86400) % 86400 / 60;
    };
    switch (kind) {
        // Keeps the full second, as the server adds the seconds to 1970 itself.
        case 1:
            return Statements<TLogEvent>(
                "INSERT INTO Orlest.dbo.TblLogs ([DateTime], UserId, DevID)", events,
                [](const TLogEvent& event) {
                    return "DATEADD(ss, " + std::to_string(event.moment) + ", '19700101'), " +
                           std::to_string(event.card) + ", " + std::to_string(event.reader);
                });
        // The time is a plain count of minutes, 505 for 08:25, so the seconds are lost.
        case 2:
            return Statements<TLogEvent>(
                "INSERT INTO Meldane.dbo.tbl_ClockRecord (Clock_BarCode, Clock_BDate, Clock_BTime, "
                "Clock_BRdrCode, Clock_BRecState)",
                events, [&](const TLogEvent& event) {
                    return "N'" + std::to_string(event.card) + "', N'" + date(event) + "', " +
                           std::to_string(minutes(event)) + ", N'" + std::to_string(event.reader) +
                           "', 0";
                });
        // Here the same 505 minutes are written as text, 505 / 60 = 8 and 505 % 60 = 25, giving
        // "08:25".
        case 3:
            return Statements<TLogEvent>(
                "INSERT INTO Elmosanat.dbo.ClockRecord (Device, Card, [Date], [Time])", events,
                [&](const TLogEvent& event) {
                    return "N'" + std::to_string(event.reader) + "', N'" +
                           std::to_string(event.card) + "', N'" + date(event) + "', '" +
                           Padded(minutes(event) / 60, 2) + ":" + Padded(minutes(event) % 60, 2) +
                           "'";
                });
        default:
            return StoreEvents(events);
    }
}

std::vector<std::string> StoreRows(const TEventLog& log, const TProductTables& product) {
    const std::string head = std::string("INSERT INTO ") + product.attendance + " (Device, Kart, " +
                             product.personRef +
                             ", xDate, xTime, [Type], TransferDate, xDelete, User_Ref)";
    return Statements<TLogRow>(head, log.rows, [](const TLogRow& row) {
        // Device 4 lies outside the readers 1 to 3 that AddEvents draws, so these rows differ from
        // generated events by device. GETDATE() is evaluated by the server, so TransferDate
        // changes from run to run.
        return "4, N'0', " + std::to_string(row.person) + ", '" + row.date + "', '" + row.time +
               "', " + std::to_string(row.type) + ", GETDATE(), 0, 1";
    });
}

}  // namespace iot::test
