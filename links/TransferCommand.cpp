#include "TransferCommand.h"

#include "NeedsCheck.h"
#include "Selectors.h"

#include "CommandTexts.h"

#include "data/SysUtil.h"

namespace iot {

std::optional<TScriptId> TransferScriptFor(int databaseIndex, int target, int kind) {
    constexpr int kBioStar = 0;
    if (databaseIndex != kBioStar) return std::nullopt;
    return ScriptFor(TScriptRole::kTransfer, target, kind);
}

std::string ComposeTransfer(TScriptId id, std::string_view database,
                            const TScriptTemplates& templates) {
    std::string sql = templates.Template(id);
    ReplaceInQuerySql(sql, "1=1", DatabaseSelectorLine(database));
    return sql;
}

TStatus CheckTransferNeeds(TScriptId id, std::string_view database,
                           const TScriptTemplates& templates, TConnection& connection) {
    return CheckNeeds(id, database, templates, connection,
                      {texts::kTransferMissing, texts::kTransferError});
}

bool RunTransfer(TConnection& connection, std::string_view script) {
    return connection.Execute(script, kTransferTimeoutSeconds).ok;
}

TTransferOutcome RunCheckedTransfer(TScriptId id, std::string_view database,
                                    const TScriptTemplates& templates, TConnection& connection) {
    TStatus needs = CheckTransferNeeds(id, database, templates, connection);
    if (!needs.success) return {false, std::move(needs)};
    return {RunTransfer(connection, ComposeTransfer(id, database, templates)), std::nullopt};
}

}  // namespace iot
