#pragma once

#include "data/BatchRunner.h"

#include <optional>
#include <string>
#include <string_view>

namespace iot {

// What a command leaves in the status area: cream with `text` on success, pink on failure.
struct TStatus {
    bool success = false;
    std::string text;
};

// How a batch run ended, kept beyond the runner's next run.
struct TRunOutcome {
    bool failed = false;
    std::string errorLog;
    std::optional<TBatchStop> stop;
};
TRunOutcome OutcomeOf(const TBatchRunner& runner);

// A batch run succeeded only when no batch failed; a failure lists the server's messages under
// `errorText`, one a line, and where a run stopped at its failing batch, which one that was.
TStatus StatusOfRun(const TRunOutcome& run, std::string_view successText,
                    std::string_view errorText);
TStatus StatusOfRun(const TBatchRunner& runner, std::string_view successText,
                    std::string_view errorText);

}  // namespace iot
