#include "data/OdbcSession.h"

#include "data/TextUtil.h"
#include "data/Texts.h"

#include <sqlext.h>

#include <vector>

namespace iot {
namespace {

struct TRecord {
    std::string state;
    std::string message;
    long native = 0;
};

std::u16string WideText(const SQLWCHAR* text, std::size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// "[FreeTDS][SQL Server]Message" -> "Message".
std::string WithoutVendorPrefixes(std::string message) {
    while (!message.empty() && message.front() == '[') {
        const auto close = message.find(']');
        if (close == std::string::npos) break;
        message.erase(0, close + 1);
    }
    return message;
}

std::optional<TRecord> ReadRecord(SQLSMALLINT kind, SQLHANDLE handle, SQLSMALLINT index) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    std::vector<SQLWCHAR> message(1024);
    SQLSMALLINT length = 0;
    const auto read = [&] {
        return SQLGetDiagRecW(kind, handle, index, state, &native, message.data(),
                              static_cast<SQLSMALLINT>(message.size()), &length);
    };
    SQLRETURN rc = read();
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
        message.resize(length + 1);
        rc = read();
    }
    if (!SQL_SUCCEEDED(rc)) return std::nullopt;
    const auto shown = std::min<std::size_t>(length, message.size() - 1);
    return TRecord{Utf16ToUtf8(WideText(state, 5)),
                   WithoutVendorPrefixes(Utf16ToUtf8(WideText(message.data(), shown))), native};
}

// What the driver manager, the driver and the server said about the calls of one batch.
struct TDiagnostics {
    std::vector<std::string> errors;
    std::vector<TDriverRecord> records;  // of every call, notes included
    bool linkBroken = false;
    bool timedOut = false;

    // Reads the records of one call and tells how many there were.
    int Collect(SQLSMALLINT kind, SQLHANDLE handle, bool callFailed);
    std::string Joined() const;
};

int TDiagnostics::Collect(SQLSMALLINT kind, SQLHANDLE handle, bool callFailed) {
    std::vector<std::string> notes;
    const auto errorsBefore = errors.size();
    SQLSMALLINT index = 1;
    for (; const auto record = ReadRecord(kind, handle, index); ++index) {
        records.push_back({record->state, record->native});
        if (record->state == "08S01" || record->state == "08003" || record->state == "08007")
            linkBroken = true;
        if (record->state == "HYT00" || record->state == "HYT01") timedOut = true;
        // Class "01" holds warnings and the server's informational messages.
        (record->state.rfind("01", 0) == 0 ? notes : errors).push_back(record->message);
    }
    // A failing call that gave only notes has its reason among them: FreeTDS reports the
    // server closing the link as "01000 Unexpected EOF from the server".
    if (callFailed && errors.size() == errorsBefore)
        errors.insert(errors.end(), notes.begin(), notes.end());
    return index - 1;
}

std::string TDiagnostics::Joined() const {
    std::string joined;
    for (const auto& error : errors) joined += (joined.empty() ? "" : " ") + error;
    return joined;
}

SQLPOINTER IntegerAttribute(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

// One value of the current row, read in pieces of whatever length it has.
std::optional<std::string> ReadValue(SQLHSTMT statement, SQLUSMALLINT column, bool& failed) {
    std::u16string value;
    std::vector<SQLWCHAR> piece(1024);
    const auto pieceBytes = static_cast<SQLLEN>(piece.size() * sizeof(SQLWCHAR));
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement, column, SQL_C_WCHAR, piece.data(), pieceBytes, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) {
            failed = true;
            return std::nullopt;
        }
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // A piece that did not hold the rest is full but for its terminating zero.
        const bool more = indicator == SQL_NO_TOTAL || indicator >= pieceBytes;
        const auto units = more ? piece.size() - 1 : static_cast<std::size_t>(indicator) / 2;
        value += WideText(piece.data(), units);
        if (!more) break;
    }
    return Utf16ToUtf8(value);
}

// Reads every row of the current result set, if it is one; true when a call failed.
bool FetchRows(SQLHSTMT statement, TQueryResult& read, TDiagnostics& diagnostics) {
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &columns)) || columns == 0) return false;
    std::vector<TRow>& rows = read.rows;
    read.setStarts.push_back(rows.size());
    for (;;) {
        const SQLRETURN rc = SQLFetch(statement);
        if (rc == SQL_NO_DATA) return false;
        const bool fetchFailed = !SQL_SUCCEEDED(rc);
        diagnostics.Collect(SQL_HANDLE_STMT, statement, fetchFailed);
        if (fetchFailed) return true;
        TRow& row = rows.emplace_back();
        bool readFailed = false;
        for (SQLUSMALLINT column = 1; column <= columns; ++column)
            row.push_back(ReadValue(statement, column, readFailed));
        if (readFailed) {
            diagnostics.Collect(SQL_HANDLE_STMT, statement, true);
            return true;
        }
    }
}

// Executes one batch and drains its results, keeping their rows when `read` is given; true when
// a call failed.
bool ExecuteAndDrain(SQLHSTMT statement, std::string_view batch, TDiagnostics& diagnostics,
                     TQueryResult* read) {
    std::u16string text = Utf8ToUtf16(batch);
    // A direct execution without parameters reaches the server as one plain batch.
    SQLRETURN rc = SQLExecDirectW(statement, reinterpret_cast<SQLWCHAR*>(text.data()),
                                  static_cast<SQLINTEGER>(text.size()));
    bool failed = rc == SQL_ERROR || rc == SQL_INVALID_HANDLE;
    int failures = failed ? 1 : 0;
    int records = diagnostics.Collect(SQL_HANDLE_STMT, statement, failed);
    if (read && SQL_SUCCEEDED(rc)) failed = FetchRows(statement, *read, diagnostics) || failed;
    // The error of a later statement shows only while the results are drained. A call that
    // failed without a word, or on a broken link, leaves nothing to drain. (After a failed
    // SQLExecDirectW the unixODBC driver manager answers SQLMoreResults itself with SQL_NO_DATA,
    // so there the first failing statement's messages are the last ones seen.) Results left
    // undrained are cancelled when the statement is freed.
    while (rc != SQL_NO_DATA && rc != SQL_INVALID_HANDLE && !diagnostics.linkBroken &&
           (rc != SQL_ERROR || records > 0) && failures < kMaxFailedResultsPerBatch) {
        rc = SQLMoreResults(statement);
        const bool thisFailed = rc == SQL_ERROR || rc == SQL_INVALID_HANDLE;
        records = diagnostics.Collect(SQL_HANDLE_STMT, statement, thisFailed);
        failed = failed || thisFailed;
        if (read && SQL_SUCCEEDED(rc)) failed = FetchRows(statement, *read, diagnostics) || failed;
        failures += thisFailed ? 1 : 0;
    }
    return failed;
}

}  // namespace

TOdbcSession::~TOdbcSession() { Disconnect(); }

std::optional<TConnectFailure> TOdbcSession::Connect(std::string_view odbcConnectionString,
                                                     int loginTimeout, int connectionTimeout) {
    Disconnect();
    const TConnectFailure noDriverManager{TConnectReason::kNoDriverManager, {}};
    if (!FEnv.Allocate(SQL_NULL_HANDLE)) return noDriverManager;
    SQLSetEnvAttr(FEnv.Get(), SQL_ATTR_ODBC_VERSION, IntegerAttribute(SQL_OV_ODBC3), 0);
    if (!FDbc.Allocate(FEnv.Get())) return noDriverManager;
    SQLSetConnectAttrW(FDbc.Get(), SQL_ATTR_LOGIN_TIMEOUT, IntegerAttribute(loginTimeout), 0);
    SQLSetConnectAttrW(FDbc.Get(), SQL_ATTR_CONNECTION_TIMEOUT, IntegerAttribute(connectionTimeout),
                       0);
    std::u16string text = Utf8ToUtf16(odbcConnectionString);
    const SQLRETURN rc = SQLDriverConnectW(
        FDbc.Get(), nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
        static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc)) {
        FConnected = true;
        return std::nullopt;
    }
    TDiagnostics diagnostics;
    diagnostics.Collect(SQL_HANDLE_DBC, FDbc.Get(), true);
    Disconnect();
    return TConnectFailure{ConnectReasonOf(diagnostics.records), diagnostics.Joined()};
}

void TOdbcSession::Disconnect() {
    if (FConnected) SQLDisconnect(FDbc.Get());
    FConnected = false;
    FDbc.Reset();
    FEnv.Reset();
}

TExecResult TOdbcSession::Execute(std::string_view batch, int timeoutSeconds, TQueryResult* read) {
    if (!FConnected) return {false, texts::kNotConnected, false};
    TDiagnostics diagnostics;
    TOdbcHandle<SQL_HANDLE_STMT> statement;
    bool failed = !statement.Allocate(FDbc.Get());
    if (failed) {
        diagnostics.Collect(SQL_HANDLE_DBC, FDbc.Get(), true);
    } else {
        SQLSetStmtAttrW(statement.Get(), SQL_ATTR_QUERY_TIMEOUT,
                        IntegerAttribute(static_cast<SQLULEN>(timeoutSeconds)), 0);
        SetRunning(statement.Get());
        failed = ExecuteAndDrain(statement.Get(), batch, diagnostics, read);
        SetRunning(SQL_NULL_HANDLE);
    }
    statement.Reset();
    if (failed && diagnostics.errors.empty())
        diagnostics.errors.push_back(texts::kUnknownBatchError);
    TExecResult result{diagnostics.errors.empty(), diagnostics.Joined(),
                       diagnostics.linkBroken || LinkDead(), diagnostics.timedOut};
    if (result.connectionLost) Disconnect();
    return result;
}

bool TOdbcSession::LinkDead() const {
    if (!FConnected) return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc =
        SQLGetConnectAttrW(FDbc.Get(), SQL_ATTR_CONNECTION_DEAD, &dead, sizeof dead, nullptr);
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}

void TOdbcSession::SetRunning(SQLHSTMT statement) {
    std::lock_guard lock(FStatementMutex);
    FRunning = statement;
}

void TOdbcSession::Cancel() {
    std::lock_guard lock(FStatementMutex);
    if (FRunning != SQL_NULL_HANDLE) SQLCancel(FRunning);
}

}  // namespace iot
