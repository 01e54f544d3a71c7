#include "cli/Outcome.h"

#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "data/TextUtil.h"

namespace iot::cli {

std::vector<std::string> DetailsOf(const TStatus& status) {
    std::vector<std::string> details;
    std::size_t start = status.text.find('\n');
    while (start != std::string::npos) {
        const std::size_t end = status.text.find('\n', start + 1);
        std::string line =
            status.text.substr(start + 1, end == std::string::npos ? end : end - start - 1);
        if (line.ends_with('\r')) line.pop_back();
        if (!IsBlank(line)) details.push_back(std::move(line));
        start = end;
    }
    return details;
}

int ReportStatus(const TInvocation& invocation, const std::string& command, const TStatus& status,
                 const TConnection& connection) {
    const std::vector<std::string> details = DetailsOf(status);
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
    return connection.Connected() ? kExitProblem : kExitUnreachable;
}

}  // namespace iot::cli
