#include "cli/Session.h"

#include "cli/ChoiceOptions.h"
#include "cli/ConsoleTexts.h"
#include "data/SysUtil.h"

namespace iot::cli {

TSettingsFile SettingsOf(const TInvocation& invocation) {
    const std::optional<std::string> named = invocation.options.Value(kSettingsOption.name);
    return TSettingsFile(named ? std::filesystem::path(std::u8string(named->begin(), named->end()))
                               : SettingsFilePath(invocation.programDirectory));
}

std::unique_ptr<TSession> TSession::Open(const TInvocation& invocation) {
    std::unique_ptr<TSession> session(new TSession(SettingsOf(invocation)));
    if (!session->FSettings.Exists()) {
        invocation.err << texts::kSettingsMissing << ' '
                       << reinterpret_cast<const char*>(
                              session->FSettings.Path().u8string().c_str())
                       << '\n';
        return nullptr;
    }
    std::string error;
    if (!ConnectFromIni(session->FConnection, "DataBase", session->FSettings, &error)) {
        invocation.err << texts::kCannotConnect << ' ' << error << '\n';
        return nullptr;
    }
    return session;
}

std::optional<int> TSession::SavedTarget() const { return SavedTargetIn(FSettings); }

}  // namespace iot::cli
