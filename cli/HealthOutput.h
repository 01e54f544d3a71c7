#pragma once

#include "links/Health.h"

#include <ostream>

namespace iot::cli {

// The health report as the console reads it, a link and its reads at a time; with `eachDay`,
// a line for each day of the span too.
void PrintHealth(const THealthReport& report, bool eachDay, std::ostream& out);

// The same as one JSON object (its shape is in docs/command-line.md).
void PrintHealthJson(const THealthReport& report, std::ostream& out);

}  // namespace iot::cli
