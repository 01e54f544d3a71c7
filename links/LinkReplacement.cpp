#include "LinkReplacement.h"

#include "OpenTransaction.h"

namespace iot {

TReplacement ReplaceLink(TScriptId script, std::string_view database,
                         const std::vector<std::string>& batches, const TScriptTemplates& templates,
                         TBatchRunner& runner) {
    TReplacement replacement;
    // A trigger that calls what is not there would refuse every punch: nothing is installed.
    replacement.needs = FindMissingNeeds(script, database, templates, runner.Connection());
    if (replacement.needs.failure || !replacement.needs.missing.empty()) return replacement;
    replacement.sent = true;
    runner.RunBatches(batches, TAfterFailure::kStop);
    if (runner.Failed()) EndOpenTransaction(templates, runner.Connection());
    replacement.run = OutcomeOf(runner);
    return replacement;
}

}  // namespace iot
