#pragma once

#include "data/ConnectFailure.h"
#include "data/Connection.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>

namespace iot {

// One ODBC handle of the given kind, freed with it.
template <SQLSMALLINT Kind>
class TOdbcHandle {
public:
    TOdbcHandle() = default;
    ~TOdbcHandle() { Reset(); }
    TOdbcHandle(const TOdbcHandle&) = delete;
    TOdbcHandle& operator=(const TOdbcHandle&) = delete;

    // False when the driver manager refused the handle.
    bool Allocate(SQLHANDLE parent) {
        Reset();
        const SQLRETURN rc = SQLAllocHandle(Kind, parent, &FHandle);
        if (SQL_SUCCEEDED(rc)) return true;
        FHandle = SQL_NULL_HANDLE;
        return false;
    }
    void Reset() {
        if (FHandle != SQL_NULL_HANDLE) SQLFreeHandle(Kind, FHandle);
        FHandle = SQL_NULL_HANDLE;
    }
    SQLHANDLE Get() const { return FHandle; }

private:
    SQLHANDLE FHandle = SQL_NULL_HANDLE;
};

// Draining a batch's results ends after this many failed ones: a driver that keeps answering
// errors would hold the batch for ever, and a batch that failed so often has said enough.
inline constexpr int kMaxFailedResultsPerBatch = 1000;

// One connection through the ODBC driver manager: connect, run batches, cancel, disconnect.
class TOdbcSession {
public:
    TOdbcSession() = default;
    ~TOdbcSession();
    TOdbcSession(const TOdbcSession&) = delete;
    TOdbcSession& operator=(const TOdbcSession&) = delete;

    // Empty on success, else why not and what the driver said.
    std::optional<TConnectFailure> Connect(std::string_view odbcConnectionString, int loginTimeout,
                                           int connectionTimeout);
    bool Connected() const { return FConnected; }
    void Disconnect();

    // One batch with SQLExecDirectW, every result drained; a broken link closes the session.
    // `timeoutSeconds` 0 means no time-out. The rows of its result sets, and where the last one
    // begins, go to `read` when given; its outcome is what this returns.
    TExecResult Execute(std::string_view batch, int timeoutSeconds, TQueryResult* read = nullptr);

    // From any thread: cancels the batch that Execute is running, if any.
    void Cancel();

private:
    void SetRunning(SQLHSTMT statement);
    // The driver noticed that the server is gone.
    bool LinkDead() const;

    TOdbcHandle<SQL_HANDLE_ENV> FEnv;
    TOdbcHandle<SQL_HANDLE_DBC> FDbc;
    bool FConnected = false;
    // The statement that Execute runs, seen by Cancel from another thread.
    std::mutex FStatementMutex;
    SQLHSTMT FRunning = SQL_NULL_HANDLE;
};

}  // namespace iot
