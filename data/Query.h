#pragma once

#include "Connection.h"

#include <string>

namespace iot {

// A statement text bound to the connection: the batch query and the script components.
class TQuery {
public:
    // A batch of a script may take this long; the transfer runs on the connection itself.
    static constexpr int kCommandTimeoutSeconds = 30;

    explicit TQuery(TConnection& connection) : FConnection(connection) {}

    TConnection& Connection() const { return FConnection; }

    const std::string& Text() const { return FText; }
    void SetText(std::string text) { FText = std::move(text); }

    // The whole text as one batch that returns no rows.
    TExecResult ExecSQL(bool openOnDemand = true) {
        return FConnection.Execute(FText, kCommandTimeoutSeconds, openOnDemand);
    }

private:
    TConnection& FConnection;
    std::string FText;
};

}  // namespace iot
