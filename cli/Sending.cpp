#include "cli/Sending.h"

namespace iot::cli {

bool SendsToServer(const TInvocation& invocation) {
    return invocation.options.Has(kYesOption.name) && !invocation.options.Has(kDryRunOption.name);
}

void PrintWouldSend(std::ostream& out, const std::vector<std::string>& batches) {
    out << "dry run: nothing was sent; with --yes the command sends these " << batches.size()
        << " batches:\n";
    for (const std::string& batch : batches) {
        out << batch;
        if (!batch.ends_with('\n')) out << '\n';
        out << "GO\n";
    }
}

}  // namespace iot::cli
