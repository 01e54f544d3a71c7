#include "cli/ConsoleEnglish.h"
#include "cli/ExitCodes.h"
#include "cli/HealthOutput.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "data/IntegerText.h"
#include "links/DeviceDatabases.h"
#include "links/Health.h"

#include <limits>

namespace iot::cli {
namespace {

constexpr TOptionSpec kOptions[] = {
    {"json", nullptr, "print the report as JSON"},
    {"timeout", "SECONDS", "the time each read may take (default 15)"},
    {"days", "N",
     "the last N days day by day, 1 to 90 (default 30); the text shows them only with it"},
};

// Option `name`, when given, into `value`: false, having said why, when it is no whole number
// from `least` to `most`.
bool ReadNumber(const TInvocation& invocation, const char* name, std::int32_t least,
                std::int32_t most, const char* why, int& value) {
    const std::optional<std::string> text = invocation.options.Value(name);
    if (!text) return true;
    const std::optional<std::int32_t> number = ParseInteger(*text);
    if (!number || *number < least || *number > most) {
        invocation.err << "error: --" << name << ' ' << why << '\n';
        return false;
    }
    value = *number;
    return true;
}

int RunHealth(const TInvocation& invocation) {
    THealthOptions options;
    if (!ReadNumber(invocation, "timeout", 1, std::numeric_limits<std::int32_t>::max(),
                    "needs a whole number of seconds, 1 or more", options.readSeconds) ||
        !ReadNumber(invocation, "days", 1, kMaxHealthDaySpan,
                    "needs a whole number of days from 1 to 90", options.daySpan)) {
        return kExitProblem;
    }
    const std::unique_ptr<TSession> session = TSession::Open(invocation);
    if (!session) return kExitUnreachable;
    options.expectedTarget = session->SavedTarget();
    const THealthReport report =
        ReadHealth(DeviceDatabases(), session->Templates(), session->Connection(), options);
    // The catalog of every database lost with the connection says nothing of the links.
    if (!session->Connection().Connected() && report.links.empty()) {
        for (const TUnreadableDatabase& database : report.unreadable)
            invocation.err << "error: " << database.database << ": " << InEnglish(database.message)
                           << '\n';
        return kExitUnreachable;
    }
    if (invocation.options.Has("json")) {
        PrintHealthJson(report, invocation.out);
    } else {
        PrintHealth(report, invocation.options.Has("days"), invocation.out);
    }
    return AllLinksWorking(report) ? kExitOk : kExitProblem;
}

}  // namespace

const TSubCommand kHealthCommand{
    "health",
    "the health of every installed link: trigger, punches, rows written, unmatched cards",
    "Reads, for every link installed in the device databases, whether its trigger is enabled, the\n"
    "device table's last punch and punches of today, the rows the links wrote today and the cards\n"
    "of the last 7 days that match no active person (at most 200), and for each of the last 30\n"
    "days (--days) its punches, those of them that match no active person and the rows written.\n"
    "Reads only; each read has a time limit, and one that runs out says so while the rest is\n"
    "shown.\n",
    kOptions,
    RunHealth,
    true,
};

}  // namespace iot::cli
