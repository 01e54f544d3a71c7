#include "cli/HealthOutput.h"

#include "cli/Choices.h"
#include "cli/ConsoleEnglish.h"
#include "cli/ConsoleTexts.h"
#include "cli/Json.h"
#include "cli/LinkOutput.h"

#include <string>

namespace iot::cli {
namespace {

const char* StateWord(TLinkState state) {
    switch (state) {
        case TLinkState::kEnabled:
            return texts::kEnabled;
        case TLinkState::kDisabled:
            return texts::kDisabled;
        case TLinkState::kGone:
            return texts::kGone;
    }
    return texts::kGone;
}

const char* ReasonText(TUnmatchedReason reason) {
    switch (reason) {
        case TUnmatchedReason::kNoPerson:
            return texts::kNoPersonReason;
        case TUnmatchedReason::kDisabled:
            return texts::kDisabledReason;
        case TUnmatchedReason::kLeft:
            return texts::kLeftReason;
    }
    return texts::kNoPersonReason;
}

const char* ReasonWord(TUnmatchedReason reason) {
    switch (reason) {
        case TUnmatchedReason::kNoPerson:
            return "no_person";
        case TUnmatchedReason::kDisabled:
            return "disabled";
        case TUnmatchedReason::kLeft:
            return "left";
    }
    return "no_person";
}

std::string Failure(const TReadFailure& failure) {
    return failure.timedOut ? texts::kTimedOut
                            : std::string(texts::kReadFailed) + " " + InEnglish(failure.message);
}

std::string Punches(std::int64_t count) {
    return std::to_string(count) + " " + (count == 1 ? texts::kPunch : texts::kPunches);
}

void PrintDevice(const THealthRead<TDevicePunches>& read, std::ostream& out) {
    out << "  " << texts::kDeviceTable << ' ';
    if (!read.answer) {
        out << Failure(read.failure) << '\n';
        return;
    }
    if (read.answer->lastPunch.empty()) {
        out << texts::kNoPunch;
    } else {
        out << texts::kLastPunch << ' ' << read.answer->lastPunch;
    }
    out << ", " << read.answer->today << ' ' << texts::kPunchesToday << '\n';
}

void PrintWritten(const THealthRead<TWrittenRows>& read, std::ostream& out) {
    out << "  " << texts::kAttendance << ' ';
    if (!read.answer) {
        out << Failure(read.failure) << '\n';
        return;
    }
    out << read.answer->today << ' ' << texts::kWrittenToday;
    if (!read.answer->last.empty()) out << ", " << texts::kLatest << ' ' << read.answer->last;
    out << '\n';
}

void PrintUnmatched(const THealthRead<TUnmatchedCards>& read, std::ostream& out) {
    out << "  " << texts::kUnmatched << ' ';
    if (!read.answer) {
        out << Failure(read.failure) << '\n';
        return;
    }
    const TUnmatchedCards& unmatched = *read.answer;
    out << unmatched.total;
    if (static_cast<std::int64_t>(unmatched.cards.size()) < unmatched.total)
        out << " (" << unmatched.cards.size() << ' ' << texts::kShownOf << ' ' << unmatched.total
            << ')';
    out << '\n';
    for (const TUnmatchedCard& card : unmatched.cards) {
        out << "    " << card.card << "  " << Punches(card.punches) << ", " << texts::kLast << ' '
            << card.lastPunch << ": " << ReasonText(card.reason) << '\n';
    }
}

// A failed read of the days always says so: it makes the result "not working". The days
// themselves only when asked for.
void PrintDays(const THealthRead<std::vector<THealthDay>>& read, bool eachDay, std::ostream& out) {
    if (read.answer && !eachDay) return;
    out << "  " << texts::kEachDay;
    if (!read.answer) {
        out << ' ' << Failure(read.failure) << '\n';
        return;
    }
    out << '\n';
    for (const THealthDay& day : *read.answer) {
        out << "    " << day.date << ": " << Punches(day.punches) << ", " << day.unmatched << ' '
            << texts::kUnmatchedOfThem << ", " << day.written << ' ' << texts::kWritten << '\n';
    }
}

void PrintLink(const TLinkHealth& health, bool eachDay, std::ostream& out) {
    out << LinkName(health.link) << ": " << StateWord(health.state);
    if (!health.link.created.empty()) out << ", " << texts::kCreated << ' ' << health.link.created;
    if (health.state != TLinkState::kGone) out << ", " << TextNote(health.link);
    out << '\n';
    if (health.state == TLinkState::kGone) {
        out << "  " << texts::kGoneNote << '\n';
        return;
    }
    if (!health.known) {
        out << "  " << texts::kNoReads << '\n';
        return;
    }
    PrintDevice(health.device, out);
    PrintWritten(health.written, out);
    PrintUnmatched(health.unmatched, out);
    PrintDays(health.days, eachDay, out);
}

void FailureJson(TJsonWriter& json, const TReadFailure& failure) {
    json.BeginObject();
    json.Member("error", InEnglish(failure.message));
    json.Member("timed_out", failure.timedOut);
    json.EndObject();
}

template <class T, class Write>
void ReadJson(TJsonWriter& json, const char* name, const THealthRead<T>& read, bool done,
              Write write) {
    json.Key(name);
    if (!done) {
        json.Null();
    } else if (!read.answer) {
        FailureJson(json, read.failure);
    } else {
        json.BeginObject();
        write(*read.answer);
        json.EndObject();
    }
}

void DaysJson(TJsonWriter& json, const THealthRead<std::vector<THealthDay>>& read, bool done) {
    json.Key("days");
    if (!done) {
        json.Null();
        return;
    }
    if (!read.answer) {
        FailureJson(json, read.failure);
        return;
    }
    json.BeginArray();
    for (const THealthDay& day : *read.answer) {
        json.BeginObject();
        json.Member("date", day.date);
        json.Member("punches", day.punches);
        json.Member("unmatched", day.unmatched);
        json.Member("written", day.written);
        json.EndObject();
    }
    json.EndArray();
}

void OptionalText(TJsonWriter& json, const char* name, const std::string& text) {
    json.Key(name);
    if (text.empty()) {
        json.Null();
    } else {
        json.String(text);
    }
}

void LinkJson(TJsonWriter& json, const TLinkHealth& health) {
    json.BeginObject();
    WriteLinkMembers(json, health.link);
    json.Member("state", StateWord(health.state));
    const bool read = health.state != TLinkState::kGone && health.known;
    ReadJson(json, "device", health.device, read, [&](const TDevicePunches& device) {
        OptionalText(json, "last_punch", device.lastPunch);
        json.Member("punches_today", device.today);
    });
    ReadJson(json, "attendance", health.written, read, [&](const TWrittenRows& written) {
        json.Member("written_today", written.today);
        OptionalText(json, "last_written", written.last);
    });
    ReadJson(json, "unmatched_cards", health.unmatched, read,
             [&](const TUnmatchedCards& unmatched) {
                 json.Member("total", unmatched.total);
                 json.Key("cards");
                 json.BeginArray();
                 for (const TUnmatchedCard& card : unmatched.cards) {
                     json.BeginObject();
                     json.Member("card", card.card);
                     json.Member("punches", card.punches);
                     json.Member("last_punch", card.lastPunch);
                     json.Member("reason", ReasonWord(card.reason));
                     json.EndObject();
                 }
                 json.EndArray();
             });
    DaysJson(json, health.days, read);
    json.EndObject();
}

}  // namespace

void PrintHealth(const THealthReport& report, bool eachDay, std::ostream& out) {
    for (const TLinkHealth& health : report.links) PrintLink(health, eachDay, out);
    for (const TUnreadableDatabase& database : report.unreadable) {
        out << DatabaseUnreadableLine(database.database, database.message, database.absent,
                                      database.timedOut)
            << '\n';
    }
    if (report.missingTarget) out << MissingTargetLine(*report.missingTarget) << '\n';
    if (NoLinkInstalled(report)) {
        out << texts::kNoLinkAnywhere << '\n';
    } else {
        out << (AllLinksWorking(report) ? texts::kAllWorking : texts::kNotAllWorking) << '\n';
    }
}

void PrintHealthJson(const THealthReport& report, std::ostream& out) {
    TJsonWriter json(out);
    json.BeginObject();
    json.Key("links");
    json.BeginArray();
    for (const TLinkHealth& health : report.links) LinkJson(json, health);
    json.EndArray();
    json.Key("unreadable_databases");
    json.BeginArray();
    for (const TUnreadableDatabase& database : report.unreadable) {
        if (database.absent) continue;
        json.BeginObject();
        json.Member("database", database.database);
        json.Member("error", InEnglish(database.message));
        json.Member("timed_out", database.timedOut);
        json.EndObject();
    }
    json.EndArray();
    json.Key("absent_databases");
    json.BeginArray();
    for (const TUnreadableDatabase& database : report.unreadable)
        if (database.absent) json.String(database.database);
    json.EndArray();
    json.Key("missing_product");
    if (report.missingTarget) {
        json.String(ProductName(report.missingTarget));
    } else {
        json.Null();
    }
    json.Member("all_working", AllLinksWorking(report));
    json.EndObject();
}

}  // namespace iot::cli
