#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace iot::test {

// The tables of one product that the transfer reads and writes.
struct TProductTables {
    const char* persons;
    const char* personKey;
    const char* code;
    const char* attendance;
    const char* personRef;
    bool hasOutputDate;
};
inline constexpr TProductTables kSmsTables{"Meldane.dbo.SMS_Member", "Member_ID",  "MemberCode",
                                           "Meldane.dbo.tbl_IO",     "Member_Ref", false};
inline constexpr TProductTables kSchoolTables{
    "Quilbet.dbo.Ans_Student", "Student_ID",  "KartNumber",
    "Quilbet.dbo.Ans_IO",      "Student_Ref", true};

struct TLogPerson {
    int id;
    std::string code;  // as the product holds it: digits, with leading zeros, or no number at all
    bool disabled;
    bool left;  // a student with an OutputDate
};

struct TLogEvent {
    std::int32_t moment;  // seconds since 1970-01-01 00:00
    std::int32_t card;
    std::int32_t reader;
};

// A row already in the attendance table, as a trigger or an earlier transfer wrote it.
struct TLogRow {
    int person;
    std::string date;  // as the test servers' date function writes it: "2024/03/05"
    std::string time;  // "08:05"
    int type;
};

struct TEventLog {
    std::vector<TLogPerson> persons;
    std::vector<TLogEvent> events;  // in the order the device software stored them
    std::vector<TLogRow> rows;
};

struct TLogShape {
    unsigned seed;
    int persons;
    int days;  // from 2024-03-01 on, at most 31
    int events;
    double daysWithRows;  // the share of a person's days with events that already have rows
};

// A log as a device gathers it, with the odd cases mixed in: punches in the same minute and the
// same second, persons disabled, left, sharing a card or with a code that is no card, unknown
// cards, and events stored out of time order. The same shape always gives the same log.
TEventLog GenerateEventLog(const TLogShape& shape);

// The moment of a time of day on a day of the generated logs (day 1 is 2024-03-01).
std::int32_t LogMoment(int day, int hour, int minute, int second = 0);

// INSERT statements that store each part; the persons' ids start above the fixture's own.
std::vector<std::string> StorePersons(const TEventLog& log, const TProductTables& product);
std::vector<std::string> StoreEvents(const std::vector<TLogEvent>& events);
// The same events in the table of device kind `kind` (0 Suprema, 1 Toosun, 2 Clock 6000- FP7000,
// 3 Elm-o-Sanat), each in its columns: the Clock 6000 and Elm-o-Sanat ones carry the date as the
// test servers' date function writes it.
std::vector<std::string> StoreEventsOf(int kind, const std::vector<TLogEvent>& events);
std::vector<std::string> StoreRows(const TEventLog& log, const TProductTables& product);

}  // namespace iot::test
