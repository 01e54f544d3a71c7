#pragma once

#include "cli/SubCommand.h"
#include "data/Connection.h"
#include "links/Status.h"

#include <string>
#include <vector>

namespace iot::cli {

// Prints how a command that changed the server went: "COMMAND: done" on the output or
// "error: COMMAND failed" on the error stream, each with the status's lines in English
// (ConsoleLines), or as JSON with --json. Gives the exit code: 2 when the connection was lost on
// the way.
int ReportStatus(const TInvocation& invocation, const std::string& command, const TStatus& status,
                 const TConnection& connection);

}  // namespace iot::cli
