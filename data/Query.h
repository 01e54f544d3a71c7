#pragma once

#include "Connection.h"

#include <string>

namespace iot {

// A statement text bound to the connection: the batch query and the script components.
class TQuery {
public:
    // Platform default of a statement that sets none; the transfer sets its own.
    static constexpr int kDefaultCommandTimeoutSeconds = 30;

    explicit TQuery(TConnection& connection) : FConnection(connection) {}

    const std::string& Text() const { return FText; }
    void SetText(std::string text) { FText = std::move(text); }

    int CommandTimeout() const { return FCommandTimeout; }
    void SetCommandTimeout(int seconds) { FCommandTimeout = seconds; }

    // The whole text as one batch that returns no rows.
    TExecResult ExecSQL(bool openOnDemand = true) {
        return FConnection.Execute(FText, FCommandTimeout, openOnDemand);
    }

private:
    TConnection& FConnection;
    std::string FText;
    int FCommandTimeout = kDefaultCommandTimeoutSeconds;
};

}  // namespace iot
