#pragma once

#include "Connection.h"
#include "Query.h"

#include <string>
#include <string_view>
#include <vector>

namespace iot {

// Cuts a script at its separators: a line feed followed by "GO" in any case. The first batch and
// each remainder are trimmed, the batches cut from a remainder are not; cutting stops at the
// first empty batch, which is not part of the result.
std::vector<std::string> SplitScriptBatches(std::string_view text);

// Runs a script batch by batch on one connection, collecting failures instead of stopping.
class TBatchRunner {
public:
    explicit TBatchRunner(TConnection& connection) : qry1(connection) {}

    // Never throws. Clears the error log, then adds one line (message + CR LF) per failing batch.
    void RunScriptBatches(std::string_view text);

    const std::string& ErrorLog() const { return FErrorLog; }

    // The connection the batches run on, for a command that reads before it runs a script.
    TConnection& Connection() const { return qry1.Connection(); }

private:
    TQuery qry1;
    std::string FErrorLog;
};

}  // namespace iot
