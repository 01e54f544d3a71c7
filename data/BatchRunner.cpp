#include "data/BatchRunner.h"

#include "data/TextUtil.h"
#include "data/Texts.h"

#include <exception>

namespace iot {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// A line feed immediately followed by "GO" in any case; only these three characters count.
std::size_t FindSeparator(std::string_view text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '\n' && (text[i + 1] == 'G' || text[i + 1] == 'g') &&
            (text[i + 2] == 'O' || text[i + 2] == 'o'))
            return i;
    }
    return kNone;
}

// A batch runs from the start of its text through the line feed of its separator.
std::string_view CutThrough(std::string_view text, std::size_t separator) {
    return text.substr(0, separator == kNone ? kNone : separator + 1);
}

std::string_view FailureText(const TExecResult& result) {
    return result.error.empty() ? std::string_view(texts::kUnknownBatchError) : result.error;
}

// Appending the line must not throw either: the run has promised never to raise.
void AppendLine(std::string& log, std::string_view message) noexcept {
    try {
        log.append(message).append("\r\n");
    } catch (...) {
    }
}

// Runs `work`; whatever it throws becomes a line of the log.
template <class TWork>
void Guarded(std::string& log, TWork&& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        AppendLine(log, error.what());
    } catch (...) {
        AppendLine(log, texts::kUnknownBatchError);
    }
}

}  // namespace

std::vector<std::string> SplitScriptBatches(std::string_view text) {
    std::vector<std::string> batches;
    std::string_view remainder = text;
    std::size_t separator = FindSeparator(remainder);
    std::string_view batch = TrimView(CutThrough(remainder, separator));
    while (!batch.empty()) {
        batches.emplace_back(batch);
        if (separator == kNone) break;
        // The remainder is trimmed; the batch cut from it is kept as cut.
        remainder = TrimView(remainder.substr(separator + 3));
        separator = FindSeparator(remainder);
        batch = CutThrough(remainder, separator);
    }
    return batches;
}

void TBatchRunner::RunScriptBatches(std::string_view text) {
    FErrorLog.clear();
    Guarded(FErrorLog, [&] {
        const std::vector<std::string> batches = SplitScriptBatches(text);
        for (std::size_t i = 0; i < batches.size(); ++i) {
            Guarded(FErrorLog, [&] {
                qry1.SetText(batches[i]);
                // Only the first batch may open the connection. Reopened later, it would sit in
                // its initial catalogue, not in the database that this run's "use" chose, and
                // the remaining batches would create their objects in the wrong place.
                const TExecResult result = qry1.ExecSQL(/*openOnDemand=*/i == 0);
                if (!result.ok) AppendLine(FErrorLog, FailureText(result));
            });
        }
    });
}

}  // namespace iot
