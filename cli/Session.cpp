#include "cli/Session.h"

#include "cli/ConsoleTexts.h"
#include "data/IntegerText.h"
#include "data/SysUtil.h"
#include "links/IoSettings.h"

namespace iot::cli {

std::unique_ptr<TSession> TSession::Open(const TInvocation& invocation) {
    const std::optional<std::string> named = invocation.options.Value(kSettingsOption.name);
    const std::filesystem::path path =
        named ? std::filesystem::path(std::u8string(named->begin(), named->end()))
              : SettingsFilePath(invocation.programDirectory);
    std::unique_ptr<TSession> session(new TSession(TSettingsFile(path)));
    if (!session->FSettings.Exists()) {
        invocation.err << texts::kSettingsMissing << ' '
                       << reinterpret_cast<const char*>(path.u8string().c_str()) << '\n';
        return nullptr;
    }
    std::string error;
    if (!ConnectFromIni(session->FConnection, "DataBase", session->FSettings, &error)) {
        invocation.err << texts::kCannotConnect << ' ' << error << '\n';
        return nullptr;
    }
    return session;
}

std::optional<int> TSession::SavedTarget() const {
    const std::optional<std::int32_t> target = ParseInteger(ReadSoftwareType(FSettings));
    if (!target || *target < 0 || *target > 2) return std::nullopt;
    return *target;
}

}  // namespace iot::cli
