#pragma once

#include "InstalledLinks.h"
#include "ScriptCatalogue.h"

#include "data/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iot {

// The days the health reads look at: today and the days before it.
inline constexpr int kHealthDays = 7;
// At most this many unmatched cards are listed, the most recent first.
inline constexpr int kMaxUnmatchedCards = 200;
// The days the day-by-day reads look at unless told otherwise, and at most.
inline constexpr int kHealthDaySpan = 30;
inline constexpr int kMaxHealthDaySpan = 90;

// Why a read has no answer: what the server said, or that it ran out of time.
struct TReadFailure {
    std::string message;
    bool timedOut = false;
};

// The answer of one health read, or why there is none.
template <class T>
struct THealthRead {
    std::optional<T> answer;
    TReadFailure failure;  // when there is no answer
};

struct TDevicePunches {
    std::string lastPunch;  // as the product shows dates; empty: none in the days read
    std::int64_t today = 0;
};

struct TWrittenRows {
    std::int64_t today = 0;  // rows the links wrote today
    std::string last;        // date and time of the latest of them
};

enum class TUnmatchedReason { kNoPerson, kDisabled, kLeft };

struct TUnmatchedCard {
    std::string card;
    std::int64_t punches = 0;
    std::string lastPunch;
    TUnmatchedReason reason = TUnmatchedReason::kNoPerson;
};

struct TUnmatchedCards {
    std::vector<TUnmatchedCard> cards;  // at most kMaxUnmatchedCards, the most recent first
    std::int64_t total = 0;             // all of them
};

// One day of a link: its device table's punches, those of them that match no active person,
// and the rows written into its product that day.
struct THealthDay {
    std::string date;  // Shamsi, "yyyy/mm/dd"
    std::int64_t punches = 0;
    std::int64_t unmatched = 0;
    std::int64_t written = 0;
};

enum class TLinkState { kEnabled, kDisabled, kGone };

// One link as its health shows it. A link that is gone, or whose table or product is unknown
// (`known` false), has no reads.
struct TLinkHealth {
    TInstalledLink link;
    TLinkState state = TLinkState::kEnabled;
    bool known = true;
    THealthRead<TDevicePunches> device;
    THealthRead<TWrittenRows> written;
    THealthRead<TUnmatchedCards> unmatched;
    THealthRead<std::vector<THealthDay>> days;  // every day of the span, the oldest first
};

struct TUnreadableDatabase {
    std::string database;
    std::string message;
    bool absent = false;  // the server has no database of that name
    bool timedOut = false;
};

struct THealthReport {
    std::vector<TLinkHealth> links;
    std::vector<TUnreadableDatabase> unreadable;
    // The product of the saved choice when no link of the databases listed writes to it.
    std::optional<int> missingTarget;
};

struct THealthOptions {
    int readSeconds = 15;                      // each read's time limit
    std::vector<TInstalledLink> listedBefore;  // a link among them that is not there is gone
    std::optional<int> expectedTarget;         // some link should write to this product
    int daySpan = kHealthDaySpan;              // the days read day by day, today's among them
};

// Reads the catalog of each database and the health of each link in it; nothing is written.
THealthReport ReadHealth(const std::vector<std::string>& databases,
                         const TScriptTemplates& templates, TConnection& connection,
                         const THealthOptions& options);

// A catalog that could not be read, for another reason than that its database is not there.
bool AnyCatalogFailed(const THealthReport& report);

// No link at all in the databases whose catalogs were read, and none of them failed.
bool NoLinkInstalled(const THealthReport& report);

// Some link is there; every one is enabled and answered every read, none is missing, and every
// catalog of a database that is there was read.
bool AllLinksWorking(const THealthReport& report);

// The same link: its database, schema, table and trigger, names compared as the server does.
bool SameLink(const TInstalledLink& a, const TInstalledLink& b);

}  // namespace iot
