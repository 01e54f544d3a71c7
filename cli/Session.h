#pragma once

#include "cli/SubCommand.h"
#include "data/Connection.h"
#include "data/SettingsFile.h"
#include "links/ScriptCatalogue.h"

#include <memory>
#include <optional>

namespace iot::cli {

// The settings file the options name: --settings FILE, or InitPrg.ini beside the program.
TSettingsFile SettingsOf(const TInvocation& invocation);

// The settings file is there and says how to connect; otherwise the error stream says what is
// wrong with it. A command that needs the server asks this before a dry run too: it shows what
// the command would do, and the command would stop here.
bool SettingsSayHowToConnect(const TInvocation& invocation, const TSettingsFile& settings);

// The settings file, the connection and the scripts of a sub-command that talks to the server.
class TSession {
public:
    // Connected with the settings the options name; none when the file is missing or wrong or
    // the server cannot be reached, which it has then said on the error stream.
    static std::unique_ptr<TSession> Open(const TInvocation& invocation);

    TSettingsFile& Settings() { return FSettings; }
    TConnection& Connection() { return FConnection; }
    const TScriptTemplates& Templates() const { return FTemplates; }

    // The product of the saved [IO] choice; none when the file names no product.
    std::optional<int> SavedTarget() const;

private:
    explicit TSession(TSettingsFile settings) : FSettings(std::move(settings)) {}

    TSettingsFile FSettings;
    TConnection FConnection;
    TScriptTemplates FTemplates;
};

}  // namespace iot::cli
