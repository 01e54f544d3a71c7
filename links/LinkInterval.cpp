/*
 * Writes a link's interval into its script and takes it out again. FillInterval replaces the
 * placeholders with the seconds, and TakeIntervalsOut turns such text back into placeholders while
 * collecting the numbers. Both directions use the same constants, which keeps them each other's
 * inverse.
 */
#include "LinkInterval.h"

#include "data/SysUtil.h"
#include "data/TextUtil.h"

#include <charconv>

namespace iot {
namespace {

// The gate line "IF 2=2" reads, filled, "IF " + kGateBefore + seconds + kGateAfter.
constexpr std::string_view kGatePlaceholder = "2=2";
// Installed triggers hold this wording, so after a change to it their gates would no longer be
// recognised.
constexpr std::string_view kGateBefore = "((DateDiff(ss,@LastTime,@Time) >= ";
constexpr std::string_view kGateAfter = ") OR (ISNULL(@LastTime,'0')='0') ) ";
// The statement "SET @Interval = NULL" reads, filled, kStatementBefore + seconds.
constexpr std::string_view kStatementBefore = "SET @Interval = ";
constexpr std::string_view kStatementPlaceholder = "NULL";

// The integer that `text` begins with, as FillInterval writes one, and how many characters it
// takes.
std::optional<std::pair<std::int32_t, std::size_t>> LeadingInteger(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a minus sign but no leading blank or plus, and reports a number too large
    // for 32 bits as an error, which gives none here.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop == text.data()) return std::nullopt;
    return std::pair{value, static_cast<std::size_t>(stop - text.data())};
}

// Every `before` + integer + `after` in `text` becomes `placeholder`; the integers go to `found`.
std::string TakenOut(std::string_view text, std::string_view before, std::string_view after,
                     std::string_view placeholder, std::vector<std::int32_t>& found) {
    std::string result;
    std::size_t copied = 0;
    for (std::size_t at = text.find(before); at != std::string_view::npos;
         at = text.find(before, at + 1)) {
        const std::string_view rest = text.substr(at + before.size());
        const auto number = LeadingInteger(rest);
        // Text that only resembles a filled interval stays as it is, such as "SET @Interval =
        // NULL", where no integer follows.
        if (!number || !rest.substr(number->second).starts_with(after)) continue;
        result.append(text.substr(copied, at - copied)).append(placeholder);
        found.push_back(number->first);
        copied = at + before.size() + number->second + after.size();
    }
    return result.append(text.substr(copied));
}

}  // namespace

std::string IntervalCondition(std::int32_t seconds) {
    return std::string(kGateBefore) + std::to_string(seconds) + std::string(kGateAfter);
}

void FillInterval(std::string& sql, std::int32_t seconds) {
    ReplaceInQuerySql(sql, kGatePlaceholder, IntervalCondition(seconds));
    ReplaceInQuerySql(
        sql, UpperAscii(std::string(kStatementBefore) + std::string(kStatementPlaceholder)),
        std::string(kStatementBefore) + std::to_string(seconds));
}

TIntervalsTakenOut TakeIntervalsOut(std::string_view text) {
    TIntervalsTakenOut taken;
    // The gate's 30 goes to taken.gate and leaves "2=2"; then "SET @Interval = 30" becomes "SET
    // @Interval = NULL" and its 30 goes to taken.statement.
    const std::string gateless =
        TakenOut(text, kGateBefore, kGateAfter, kGatePlaceholder, taken.gate);
    taken.text = TakenOut(gateless, kStatementBefore, {},
                          std::string(kStatementBefore) + std::string(kStatementPlaceholder),
                          taken.statement);
    return taken;
}

}  // namespace iot
