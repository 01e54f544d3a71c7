#include "RemovalCommand.h"

#include "Selectors.h"

#include "CommandTexts.h"
#include "data/IntegerText.h"
#include "data/Query.h"
#include "data/SysUtil.h"
#include "data/TextUtil.h"

#include <span>

#include <exception>
#include <vector>

namespace iot {

std::vector<std::string> UserRemovalBatches(std::string_view database,
                                            const TScriptTemplates& templates) {
    std::vector<std::string> batches =
        SplitScriptBatches(templates.Template(TScriptId::qrDelUserInBioStar));
    // Without "GO" the selector and the delete go as one batch: the delete can only run in the
    // database the user chose. The name goes in once the script is cut, and the batch is sent
    // whole: no name can cut it.
    ReplaceInBatches(batches, "1=1", DatabaseSelectorLine(database));
    return batches;
}

std::optional<std::int32_t> CountDeviceUsers(std::string_view database,
                                             const TScriptTemplates& templates,
                                             TConnection& connection) {
    const std::string sql = WithEveryPlaceholder(templates.Template(TScriptId::qrDeviceUsers),
                                                 "1=1", QuoteName(database));
    const TQueryResult answer = connection.Query(TrimView(sql), TQuery::kCommandTimeoutSeconds);
    const std::span<const TRow> rows = LastResultSet(answer);
    if (!answer.outcome.ok || rows.empty()) return std::nullopt;
    return ParseInteger(TextAt(rows.front(), 0));
}

TStatus RunUserRemoval(std::string_view database, const TScriptTemplates& templates,
                       TBatchRunner& runner) {
    try {
        runner.RunBatches(UserRemovalBatches(database, templates));
    } catch (const std::exception&) {
        return {false, texts::kRemovalError};
    }
    return StatusOfRun(runner, texts::kRemovalDone, texts::kRemovalError);
}

}  // namespace iot
