#include "RemovalCommand.h"

#include "Selectors.h"

#include "CommandTexts.h"
#include "data/SysUtil.h"

#include <exception>

namespace iot {

TStatus RunUserRemoval(std::string_view database, const TScriptTemplates& templates,
                       TBatchRunner& runner) {
    try {
        std::string sql = templates.Template(TScriptId::qrDelUserInBioStar);
        // Without "GO" the selector and the delete go as one batch: the delete can only run in
        // the database the user chose.
        ReplaceInQuerySql(sql, "1=1", DatabaseSelectorLine(database));
        runner.RunScriptBatches(sql);
    } catch (const std::exception&) {
        return {false, texts::kRemovalError};
    }
    return StatusOfRun(runner.ErrorLog(), texts::kRemovalDone, texts::kRemovalError);
}

}  // namespace iot
