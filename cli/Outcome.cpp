/*
 * Turns the status of a finished server change into the user's report and the process's exit code.
 * The text report goes to one of two streams by success, but the JSON object goes to the output
 * stream either way, so a reader of --json finds failures there too.
 */
#include "cli/Outcome.h"

#include "cli/ConsoleEnglish.h"
#include "cli/ExitCodes.h"
#include "cli/Json.h"

namespace iot::cli {

int ReportStatus(const TInvocation& invocation, const std::string& command, const TStatus& status,
                 const TConnection& connection) {
    const std::vector<std::string> details = ConsoleLines(status);
    if (invocation.options.Has("json")) {
        TJsonWriter json(invocation.out);
        json.BeginObject();
        json.Member("command", command);
        json.Member("success", status.success);
        json.Key("messages");
        json.BeginArray();
        for (const std::string& line : details) json.String(line);
        json.EndArray();
        json.EndObject();
    } else {
        std::ostream& stream = status.success ? invocation.out : invocation.err;
        stream << (status.success ? command + ": done" : "error: " + command + " failed") << '\n';
        for (const std::string& line : details) stream << "  " << line << '\n';
    }
    if (status.success) return kExitOk;
    // A failure with the connection still up gives kExitProblem; one that lost it gives
    // kExitUnreachable.
    return connection.Connected() ? kExitProblem : kExitUnreachable;
}

}  // namespace iot::cli
