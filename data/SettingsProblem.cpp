/*
 * Tests run from the outermost need inward and the first failure is the answer: reads from a
 * missing file only give defaults, which would blame the server.
 */
#include "data/SettingsProblem.h"

#include "data/SysUtil.h"
#include "data/TextUtil.h"

namespace iot {

TSettingsProblem SettingsProblemOf(const TSettingsFile& settings, std::string_view section) {
    if (!settings.Exists()) return TSettingsProblem::kFileMissing;
    if (!settings.HasSection(section)) return TSettingsProblem::kNoSection;
    if (IsBlank(settings.ReadString(section, "Server", ""))) return TSettingsProblem::kNoServer;
    // A section without Type passes, since it reads as WIN.
    if (!KnowsLoginType(settings.ReadString(section, "Type", "WIN")))
        return TSettingsProblem::kUnknownType;
    return TSettingsProblem::kNone;
}

}  // namespace iot
