#include "Status.h"

#include "CommandTexts.h"

#include "data/TextUtil.h"

namespace iot {

TRunOutcome OutcomeOf(const TBatchRunner& runner) {
    return {runner.Failed(), runner.ErrorLog(), runner.Stopped()};
}

TStatus StatusOfRun(const TBatchRunner& runner, std::string_view successText,
                    std::string_view errorText) {
    return StatusOfRun(OutcomeOf(runner), successText, errorText);
}

TStatus StatusOfRun(const TRunOutcome& run, std::string_view successText,
                    std::string_view errorText) {
    if (!run.failed) return {true, std::string(successText)};
    std::string text = std::string(errorText) + "\r\n" + run.errorLog;
    if (const auto& stop = run.stop) {
        text += WithArguments(texts::kStoppedAtBatch,
                              {std::to_string(stop->batch), std::to_string(stop->batches), stop->head});
    }
    return {false, std::move(text)};
}

}  // namespace iot
