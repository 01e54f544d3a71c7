/*
 * Writes links out as whole scripts: the current ones from ComposeLinkBatches, the older ones from
 * stored reference texts whose placeholders are filled here. TriggerText cuts its text out of
 * LinkScript, so both rest on the same batches.
 */
#include "tests/support/LinkScripts.h"

#include "data/SysUtil.h"
#include "links/LinkInterval.h"
#include "links/LinkMarker.h"
#include "links/Selectors.h"
#include "links/SetupCommand.h"
#include "tests/support/ExpectedBatches.h"

namespace iot::test {

std::string LinkScript(TScriptId id, std::string_view database, std::int32_t interval,
                       const TScriptTemplates& templates) {
    std::string text;
    for (const std::string& batch : ComposeLinkBatches(id, database, interval, templates))
        text += batch + "\r\nGO\r\n";
    return text;
}

std::string TriggerText(TScriptId id, std::string_view database, std::int32_t interval,
                        const TScriptTemplates& templates) {
    return TriggerTextOf(LinkScript(id, database, interval, templates));
}

std::string ReferenceLinkScript(TScriptId id, std::string_view database, std::int32_t interval,
                                std::string_view generation) {
    std::string sql =
        ReferenceScript(std::string(generation) + "/" + std::string(ScriptName(id)) + ".sql");
    // The stored text has 1=1 where the line that selects the database and its GO belong.
    ReplaceInQuerySql(sql, "1=1", DatabaseSelectorLine(database) + "GO");
    // For links that TakesIntervalCondition does not pick, `interval` has no effect.
    if (TakesIntervalCondition(id)) FillInterval(sql, interval);
    return sql;
}

}  // namespace iot::test
