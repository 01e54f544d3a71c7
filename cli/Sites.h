#pragma once

#include "cli/SubCommand.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace iot::cli {

// What a command that runs on many sites takes in place of the one --settings.
inline constexpr TOptionSpec kManySettingsOption{
    "settings", "FILE",
    "the settings file (default: InitPrg.ini beside the program); once more for each site"};
inline constexpr TOptionSpec kSitesOption{
    "sites", "FILE",
    "a file that lists settings files, one a line: each site in turn"};

// The settings files a command runs on: each --settings FILE in its order, then each one that a
// --sites FILE lists; `problem` says why the sites file cannot be used.
struct TSites {
    std::vector<std::filesystem::path> settings;
    std::optional<std::string> problem;
};
TSites SitesOf(const TOptions& options);

// The settings files a sites file lists: one a line, blanks around it ignored, nothing of an empty
// line or one that begins with "#", a relative path taken from `folder`.
std::vector<std::filesystem::path> ListedSettings(std::string_view text,
                                                  const std::filesystem::path& folder);

// Runs `command` on each site in turn when the options name more than one settings file or a
// sites file, and otherwise as it is. Each site runs on a connection of its own, with its own
// time limits, and whatever happens to one does not stop the next. Its output stands under a
// heading that names its server and settings file, and a line for each site closes the run; with
// --json the output is an array of the sites' results. The exit code is the worst of the sites'.
int RunOnEverySite(const TSubCommand& command, const TInvocation& invocation);

}  // namespace iot::cli
