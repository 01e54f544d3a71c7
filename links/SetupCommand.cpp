#include "SetupCommand.h"

#include "IoSettings.h"
#include "Selectors.h"

#include "CommandTexts.h"
#include "data/IntegerText.h"
#include "data/SysUtil.h"

#include <exception>

namespace iot {
namespace {

TStatus Failure(std::string text) { return {false, std::move(text)}; }

}  // namespace

std::string ComposeLinkScript(TScriptId id, std::string_view database,
                              std::optional<std::int32_t> interval,
                              const TScriptTemplates& templates) {
    std::string sql = templates.Template(id);
    ReplaceInQuerySql(sql, "1=1", DatabaseSelectorBatch(database));
    if (TakesIntervalCondition(id) && interval) {
        ReplaceInQuerySql(sql, "2=2", IntervalCondition(*interval));
    }
    return sql;
}

TStatus RunLinkSetup(const TLinkChoice& choice, TSettingsFile& settings,
                     const TScriptTemplates& templates, TBatchRunner& runner) {
    if (!SaveIoChoice(settings, choice.interval, choice.target))
        return Failure(texts::kSettingsNotSaved);

    const std::optional<TScriptId> script = LinkScriptFor(choice.target, choice.kind);
    if (!script) return Failure(texts::kNoLinkForChoice);

    const std::optional<std::int32_t> interval = ParseInteger(choice.interval);
    if (TakesIntervalCondition(*script) && !interval) return Failure(texts::kIntervalNotInteger);

    try {
        runner.RunScriptBatches(ComposeLinkScript(*script, choice.database, interval, templates));
    } catch (const std::exception&) {
        return Failure(texts::kSetupError);
    }
    return StatusOfRun(runner.ErrorLog(), texts::kSetupDone, texts::kSetupError);
}

}  // namespace iot
