/*
 * Finds the settings file, explains what is wrong with it and opens the session that server
 * commands work through. Open goes from reading the settings through checking them to connecting,
 * and gives up at the first step that fails with the reason already on the error stream.
 * SettingsOf and SettingsSayHowToConnect also serve commands that make no session, such as a dry
 * run.
 */
#include "cli/Session.h"

#include "cli/ChoiceOptions.h"
#include "cli/ConsoleEnglish.h"
#include "cli/ConsoleTexts.h"
#include "data/SettingsProblem.h"
#include "data/SysUtil.h"
#include "data/TextUtil.h"

namespace iot::cli {
namespace {

constexpr char kSection[] = "DataBase";

std::string PathText(const TSettingsFile& settings) {
    const std::u8string path = settings.Path().u8string();
    return std::string(path.begin(), path.end());
}

// What is wrong with the settings, for the error stream; empty when nothing is.
std::string ProblemLine(const TSettingsFile& settings) {
    // The other cases return from the switch; kUnknownType leaves it for the return below, which
    // quotes the Type value found in the file.
    switch (SettingsProblemOf(settings, kSection)) {
        case TSettingsProblem::kNone:
            return {};
        case TSettingsProblem::kFileMissing:
            return std::string(texts::kSettingsMissing) + " " + PathText(settings);
        case TSettingsProblem::kNoSection:
            return WithArguments(texts::kSettingsNoSection, {PathText(settings)});
        case TSettingsProblem::kNoServer:
            return WithArguments(texts::kSettingsNoServer, {PathText(settings)});
        case TSettingsProblem::kUnknownType:
            break;
    }
    return WithArguments(texts::kSettingsUnknownType,
                         {PathText(settings), settings.ReadString(kSection, "Type", "")});
}

// "error: cannot connect to the server", then what it tried to reach and why, a line each.
void PrintConnectFailure(std::ostream& err, const std::string& failure) {
    // The first part becomes the "error: " line and the rest are indented under it. With no parts
    // nothing is printed.
    const std::vector<std::string> parts = EnglishParts(failure);
    for (std::size_t i = 0; i < parts.size(); ++i)
        err << (i == 0 ? "error: " : "  ") << parts[i] << '\n';
}

}  // namespace

TSettingsFile SettingsOf(const TInvocation& invocation) {
    const std::optional<std::string> named = invocation.options.Value(kSettingsOption.name);
    // The option's bytes are taken as UTF-8, so the path goes through std::u8string.
    return TSettingsFile(named ? std::filesystem::path(std::u8string(named->begin(), named->end()))
                               : SettingsFilePath(invocation.programDirectory));
}

bool SettingsSayHowToConnect(const TInvocation& invocation, const TSettingsFile& settings) {
    // An empty text means no problem, so each faulty case in ProblemLine must give a text that is
    // not empty, or the command would go on to connect.
    const std::string problem = ProblemLine(settings);
    if (!problem.empty()) invocation.err << problem << '\n';
    return problem.empty();
}

std::unique_ptr<TSession> TSession::Open(const TInvocation& invocation) {
    // The constructor is private, so std::make_unique could not call it. The unique_ptr owns the
    // session from here on, and the early returns below destroy it with its connection.
    std::unique_ptr<TSession> session(new TSession(SettingsOf(invocation)));
    if (!SettingsSayHowToConnect(invocation, session->FSettings)) return nullptr;
    std::string error;
    if (!ConnectFromIni(session->FConnection, kSection, session->FSettings, &error)) {
        PrintConnectFailure(invocation.err, error);
        return nullptr;
    }
    return session;
}

std::optional<int> TSession::SavedTarget() const { return SavedTargetIn(FSettings); }

}  // namespace iot::cli
