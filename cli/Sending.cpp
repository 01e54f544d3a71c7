/*
 * Decides whether a changing command really sends, and prints its batches when it does not.
 * Commands ask SendsToServer first and call PrintWouldSend in place of opening a session.
 */
#include "cli/Sending.h"

#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "cli/Session.h"

#include <string>

namespace iot::cli {

bool SendsToServer(const TInvocation& invocation) {
    // --dry-run wins: with both options given this is false.
    return invocation.options.Has(kYesOption.name) && !invocation.options.Has(kDryRunOption.name);
}

int PrintWouldSend(const TInvocation& invocation, const std::vector<std::string>& batches,
                   const std::string& note) {
    if (!SettingsSayHowToConnect(invocation, SettingsOf(invocation))) return kExitUnreachable;
    if (invocation.options.Has("json")) {
        TJsonWriter json(invocation.out);
        json.BeginObject();
        json.Member("dry_run", true);
        json.Member("note", note);
        json.Key("batches");
        json.BeginArray();
        // In JSON each batch is a string of its own, so no GO line is added.
        for (const std::string& batch : batches) json.String(batch);
        json.EndArray();
        json.EndObject();
        return kExitOk;
    }
    std::ostream& out = invocation.out;
    if (!note.empty()) out << "dry run: " << note << '\n';
    out << "dry run: nothing was sent; with --yes the command sends "
        << (batches.size() == 1 ? std::string("this batch")
                                : "these " + std::to_string(batches.size()) + " batches")
        << ":\n";
    for (const std::string& batch : batches) {
        out << batch;
        // GO has to stand on a line of its own. A batch that already ends with a line break gets
        // no second one, so no blank line appears before GO.
        if (!batch.ends_with('\n')) out << '\n';
        out << "GO\n";
    }
    return kExitOk;
}

}  // namespace iot::cli
