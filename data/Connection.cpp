#include "data/Connection.h"

#include "data/OdbcConnectionString.h"
#include "data/OdbcSession.h"
#include "data/TextUtil.h"
#include "data/Texts.h"

namespace iot {

// The session lives as long as the connection, so that Cancel from another thread never meets
// a session that is being destroyed.
TConnection::TConnection() : FSession(std::make_unique<TOdbcSession>()) {}

TConnection::~TConnection() = default;

void TConnection::SetConnectionString(std::string providerString) {
    FConnectionString = std::move(providerString);
}

std::optional<std::string> TConnection::Open() {
    FSession->Disconnect();
    if (IsBlank(FConnectionString)) return texts::kNoConnectionSettings;
    const std::optional<TConnectFailure> failure = FSession->Connect(
        OdbcConnectionStringFrom(FConnectionString), kLoginTimeoutSeconds, kRequestTimeoutSeconds);
    if (!failure) return std::nullopt;
    return DescribeConnectFailure(PlaceOf(FConnectionString), *failure);
}

void TConnection::Close() { FSession->Disconnect(); }

bool TConnection::Connected() const { return FSession->Connected(); }

TExecResult TConnection::Execute(std::string_view batch, int timeoutSeconds, bool openOnDemand) {
    if (!FSession->Connected()) {
        if (!openOnDemand) return {false, texts::kNotConnected, false};
        if (auto error = Open()) return {false, std::move(*error), false};
    }
    return FSession->Execute(batch, timeoutSeconds);
}

TQueryResult TConnection::Query(std::string_view batch, int timeoutSeconds) {
    TQueryResult result;
    if (!FSession->Connected()) {
        if (auto error = Open()) {
            result.outcome = {false, std::move(*error), false};
            return result;
        }
    }
    result.outcome = FSession->Execute(batch, timeoutSeconds, &result);
    return result;
}

std::span<const TRow> LastResultSet(const TQueryResult& result) {
    if (result.setStarts.empty()) return {};
    return ResultSet(result, result.setStarts.size() - 1);
}

std::span<const TRow> ResultSet(const TQueryResult& result, std::size_t index) {
    if (index >= result.setStarts.size()) return {};
    const std::size_t end =
        index + 1 < result.setStarts.size() ? result.setStarts[index + 1] : result.rows.size();
    return std::span<const TRow>(result.rows)
        .subspan(result.setStarts[index], end - result.setStarts[index]);
}

void TConnection::Cancel() { FSession->Cancel(); }

}  // namespace iot
