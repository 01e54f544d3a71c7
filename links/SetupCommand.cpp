#include "SetupCommand.h"

#include "IoSettings.h"
#include "LinkInterval.h"
#include "LinkReplacement.h"
#include "NeedsCheck.h"
#include "PersonIndex.h"
#include "Selectors.h"

#include "CommandTexts.h"
#include "data/BatchRunner.h"
#include "data/IntegerText.h"
#include "data/SysUtil.h"

#include <exception>
#include <string>

namespace iot {
namespace {

// An interval typed in Persian digits is stored in ASCII ones, which every encoding of the file
// holds; text that is no integer is stored as typed.
std::string StoredInterval(const std::string& typed) {
    const std::optional<std::int32_t> seconds = ParseInteger(typed);
    return seconds ? std::to_string(*seconds) : typed;
}

TStatus Failure(std::string text) { return {false, std::move(text)}; }

// The link works either way; without an index its every punch reads the whole table, which a
// site with years of attendance pays for on each card.
void AddIndexNote(TStatus& installed, TScriptId script, std::string_view database,
                  const TScriptTemplates& templates, TConnection& connection) {
    const auto table = AttendanceTableOf(script, database);
    if (!table) return;
    if (const auto note = UnservedNote(ReadPersonIndex(*table, templates, connection)))
        installed.text += "\r\n" + *note;
}

}  // namespace

std::vector<std::string> ComposeLinkBatches(TScriptId id, std::string_view database,
                                            std::optional<std::int32_t> interval,
                                            const TScriptTemplates& templates) {
    std::string sql = templates.Template(id);
    // The gate before the name: a name that holds "2=2" cannot take the gate's place.
    if (TakesIntervalCondition(id) && interval) FillInterval(sql, *interval);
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
    if (const auto table = AttendanceTableOf(link.script, database))
        batches.push_back(PersonIndexRead(*table, templates));
    return batches;
}

TStatus RunLinkSetup(const TLinkChoice& choice, TSettingsFile& settings,
                     const TScriptTemplates& templates, TBatchRunner& runner) {
    if (!SaveIoChoice(settings, StoredInterval(choice.interval), choice.target))
        return Failure(texts::kSettingsNotSaved);

    try {
        const TChosenLink link = ComposeChosenLink(choice, templates);
        if (link.refusal) return Failure(*link.refusal);
        const TReplacement replaced =
            ReplaceLink(link.script, choice.database, link.batches, templates, runner);
        if (!replaced.sent)
            return NeedsStatus(replaced.needs, {texts::kSetupMissing, texts::kSetupError});
        TStatus installed = StatusOfRun(replaced.run, texts::kSetupDone, texts::kSetupError);
        if (installed.success)
            AddIndexNote(installed, link.script, choice.database, templates, runner.Connection());
        return installed;
    } catch (const std::exception&) {
        return Failure(texts::kSetupError);
    }
}

}  // namespace iot
