#pragma once

#include "cli/SubCommand.h"

#include <ostream>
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

// What a dry run prints: that nothing was sent, then each batch as the server would get it, each
// followed by a "GO" line.
void PrintWouldSend(std::ostream& out, const std::vector<std::string>& batches);

}  // namespace iot::cli
