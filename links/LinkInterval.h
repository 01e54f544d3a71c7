#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

// The gate's condition for a minimum gap of `seconds` between two punches of one person.
std::string IntervalCondition(std::int32_t seconds);

// Fills the interval into a gated link's text: its gate "2=2" gets the condition, and the
// statement that hands the same seconds to the insert of many punches gets them as a number.
void FillInterval(std::string& sql, std::int32_t seconds);

// A link's text with every interval that FillInterval writes put back to its placeholder, and
// the seconds that stood there: those of the gate, and those of the statement.
struct TIntervalsTakenOut {
    std::string text;
    std::vector<std::int32_t> gate;
    std::vector<std::int32_t> statement;
};
TIntervalsTakenOut TakeIntervalsOut(std::string_view text);

}  // namespace iot
