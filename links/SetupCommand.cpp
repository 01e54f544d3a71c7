#include "SetupCommand.h"

#include "IoSettings.h"
#include "NeedsCheck.h"
#include "Selectors.h"

#include "CommandTexts.h"
#include "data/BatchRunner.h"
#include "data/IntegerText.h"
#include "data/SysUtil.h"

#include <exception>

namespace iot {
namespace {

// An interval typed in Persian digits is stored in ASCII ones, which every encoding of the file
// holds; text that is no integer is stored as typed.
std::string StoredInterval(const std::string& typed) {
    const std::optional<std::int32_t> seconds = ParseInteger(typed);
    return seconds ? std::to_string(*seconds) : typed;
}

TStatus Failure(std::string text) { return {false, std::move(text)}; }

}  // namespace

std::vector<std::string> ComposeLinkBatches(TScriptId id, std::string_view database,
                                            std::optional<std::int32_t> interval,
                                            const TScriptTemplates& templates) {
    std::string sql = templates.Template(id);
    // The gate before the name: a name that holds "2=2" cannot take the gate's place.
    if (TakesIntervalCondition(id) && interval) {
        ReplaceInQuerySql(sql, "2=2", IntervalCondition(*interval));
    }
    // The name goes in once the script is cut, so that no name can cut a batch.
    ReplaceInQuerySql(sql, "1=1", kSelectorBatchPlaceholder);
    std::vector<std::string> batches = SplitScriptBatches(sql);
    ReplaceInBatches(batches, "1=1", DatabaseSelectorBatch(database));
    return batches;
}

TChosenLink ComposeChosenLink(const TLinkChoice& choice, const TScriptTemplates& templates) {
    const std::optional<TScriptId> script = LinkScriptFor(choice.target, choice.kind);
    if (!script) return {texts::kNoLinkForChoice, {}, {}};

    const std::optional<std::int32_t> interval = ParseInteger(choice.interval);
    if (TakesIntervalCondition(*script) && !interval) return {texts::kIntervalNotInteger, {}, {}};
    return {std::nullopt, *script,
            ComposeLinkBatches(*script, choice.database, interval, templates)};
}

std::vector<std::string> SetupBatches(const TChosenLink& link, std::string_view database,
                                      const TScriptTemplates& templates) {
    std::vector<std::string> batches{NeedsCheckOf(link.script, database, templates)};
    batches.insert(batches.end(), link.batches.begin(), link.batches.end());
    return batches;
}

TStatus RunLinkSetup(const TLinkChoice& choice, TSettingsFile& settings,
                     const TScriptTemplates& templates, TBatchRunner& runner) {
    if (!SaveIoChoice(settings, StoredInterval(choice.interval), choice.target))
        return Failure(texts::kSettingsNotSaved);

    try {
        const TChosenLink link = ComposeChosenLink(choice, templates);
        if (link.refusal) return Failure(*link.refusal);
        // A trigger that calls what is not there would refuse every punch: nothing is installed.
        const TStatus needs =
            CheckNeeds(link.script, choice.database, templates, runner.Connection(),
                       {texts::kSetupMissing, texts::kSetupError});
        if (!needs.success) return needs;
        runner.RunBatches(link.batches);
    } catch (const std::exception&) {
        return Failure(texts::kSetupError);
    }
    return StatusOfRun(runner, texts::kSetupDone, texts::kSetupError);
}

}  // namespace iot
