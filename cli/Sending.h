#pragma once

#include "cli/SubCommand.h"

#include <string>
#include <vector>

namespace iot::cli {

// A command that changes the server sends only when told to.
inline constexpr TOptionSpec kYesOption{
    "yes", nullptr, "send it to the server; without it the command prints what it would send"};
inline constexpr TOptionSpec kDryRunOption{
    "dry-run", nullptr, "print what the command would send and send nothing, even with --yes"};

// --yes without --dry-run.
bool SendsToServer(const TInvocation& invocation);

// What a dry run prints: `note` where there is one, that nothing was sent, then each batch as the
// server would get it, each followed by a "GO" line; with --json one object of the same. Gives
// the exit code: 2, with nothing printed but why, when the settings file would stop the command.
int PrintWouldSend(const TInvocation& invocation, const std::vector<std::string>& batches,
                   const std::string& note = {});

}  // namespace iot::cli
