#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace iot {

class TOdbcSession;

// The outcome of one batch. `error` holds what the server (or, for a link or login failure, the
// driver) said, without the driver's "[vendor][driver]" prefixes; several error records of one
// batch are joined with a blank. Informational messages are not errors.
struct TExecResult {
    bool ok = true;
    std::string error;
    bool connectionLost = false;  // the link broke: the connection is closed now
    bool timedOut = false;        // the batch ran out of its time and was cancelled
};

// One row of a result set, every value as text; nothing stands for NULL.
using TRow = std::vector<std::optional<std::string>>;

// The value in `column` of `row`: empty for NULL or for a column the row does not have.
inline std::string TextAt(const TRow& row, std::size_t column) {
    return column < row.size() && row[column] ? *row[column] : std::string();
}

// The outcome of a batch that reads, with the rows of all its result sets in the order sent.
struct TQueryResult {
    TExecResult outcome;
    std::vector<TRow> rows;
    // Where the rows of each result set begin, in the order sent.
    std::vector<std::size_t> setStarts;
};

// The rows of the last result set of `result`: the answer of a batch that ends with it. A trigger
// of the site's own that a statement of the batch fires may answer rows of its own before it.
std::span<const TRow> LastResultSet(const TQueryResult& result);
std::span<const TRow> LastResultSet(const TQueryResult&& result) = delete;

// The rows of result set `index` (from 0) of `result`; none when the batch answered fewer sets.
std::span<const TRow> ResultSet(const TQueryResult& result, std::size_t index);
std::span<const TRow> ResultSet(const TQueryResult&& result, std::size_t index) = delete;

// The one SQL Server connection of the program (IODB). It is given the provider-style string that
// BuildConnectionString makes and derives from it what the ODBC driver needs.
class TConnection {
public:
    static constexpr int kLoginTimeoutSeconds = 120;
    // How long any request but a batch or the login may wait for the server.
    static constexpr int kRequestTimeoutSeconds = 500;

    TConnection();
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    void SetConnectionString(std::string providerString);
    const std::string& ConnectionString() const { return FConnectionString; }

    // Empty on success, else what it tried to reach and why it failed, readable (see
    // DescribeConnectFailure), never with the password in it.
    std::optional<std::string> Open();
    void Close();
    bool Connected() const;

    // One batch, as the server sees one batch; every result of it is drained so that an error of
    // a later statement is seen. A closed connection is opened first when `openOnDemand`.
    // `timeoutSeconds` 0 means no time-out.
    TExecResult Execute(std::string_view batch, int timeoutSeconds, bool openOnDemand = true);

    // As Execute, opening a closed connection first, and keeping the rows the batch returns.
    TQueryResult Query(std::string_view batch, int timeoutSeconds);

    // Safe from any thread: asks the server to stop the batch in progress.
    void Cancel();

private:
    std::string FConnectionString;
    std::unique_ptr<TOdbcSession> FSession;
};

}  // namespace iot
