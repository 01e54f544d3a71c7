#pragma once

#include "InstalledLinks.h"
#include "ScriptCatalogue.h"

#include "data/Connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

// How a test punch ended. Whatever the end, nothing of it stays in either database.
enum class TTryEnd {
    kWritten,         // the link wrote the rows
    kNoActivePerson,  // no active person has the card
    kWithinGap,       // the person punched less than the minimum gap ago
    kNothingWritten,  // an active person, and still no row
    kNoLink,          // the link is gone or disabled: nothing was punched
    kInvalidCard,     // empty, or longer than a device keeps: nothing was sent
    kFailed,          // the server refused the punch or a read; `message` says why
    kConnectionLost,  // the server rolls back what a lost connection left open
};

// A row the link wrote for the test punch.
struct TTriedRow {
    std::optional<int> direction;  // 1 entry, 2 exit; none for the buffet
    std::string date;
    std::string time;
    std::string person;  // the product's key of the person
};

struct TTryOutcome {
    TTryEnd end = TTryEnd::kFailed;
    std::vector<TTriedRow> rows;
    std::string message;  // what the server said, for kFailed and kConnectionLost
    bool timedOut = false;
};

// The longest card a device table keeps.
inline constexpr std::size_t kMaxCardLength = 50;

// Punches `card` now into the link's device table inside a transaction that is always rolled
// back, and tells what the link wrote meanwhile or why it wrote nothing. The link's catalog is
// read first: a link that is gone or disabled gets no punch.
TTryOutcome TryCard(const TInstalledLink& link, std::string_view card,
                    const TScriptTemplates& templates, TConnection& connection, int seconds);

}  // namespace iot
