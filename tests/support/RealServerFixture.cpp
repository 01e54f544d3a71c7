/*
 * Prepares a disposable SQL Server for tests: it builds the databases once per process and
 * supplies the scripts for their functions and tables. RealServer connects on its first call,
 * sends the FreshDatabases script through RunBatches, and keeps the connection and any failure
 * text for later callers. It makes no tables: kFreshTables has to be run afterwards, and
 * kStagingTable after that. The scripts hold GO lines, which are no SQL, so they must go through
 * SplitScriptBatches before the server gets them.
 */
#include "tests/support/RealServerFixture.h"

#include "data/BatchRunner.h"
#include "data/SysUtil.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace iot::test {

namespace {

// Counts for one batch or query, not for a whole script, which may take longer in all.
constexpr int kTimeoutSeconds = 120;

// FreshDatabases drops each of these with whatever it holds. The names go unescaped into a string
// literal and into brackets, so a new one must contain neither a quote nor a closing bracket.
constexpr const char* kDatabases[] = {"Meldane", "Quilbet", "BioStar", "Orlest", "Elmosanat"};

}  // namespace

// Style 108 gives hours, minutes and seconds, which char(5) cuts from 08:05:03 to 08:05; style 111
// gives 2024/03/05. CREATE FUNCTION must be the first statement of its batch, hence the GO between
// the two; the GO at the end lets more text follow.
const char kProductFunctions[] = R"(
CREATE FUNCTION dbo.str_GetShortTime (@Moment datetime) RETURNS char(5)
AS
BEGIN
    RETURN CONVERT(char(5), @Moment, 108)
END
GO
CREATE FUNCTION dbo.Str_MiladiToShamsiStr (@Moment datetime) RETURNS varchar(10)
AS
BEGIN
    RETURN CONVERT(varchar(10), @Moment, 111)
END
GO
)";

// Every test starts from these tables; dropping a table drops the links installed on it.
const char kFreshTables[] = R"(
use [Meldane]
GO
IF OBJECT_ID(N'dbo.SMS_Member') IS NOT NULL DROP TABLE dbo.SMS_Member
IF OBJECT_ID(N'dbo.tbl_IO') IS NOT NULL DROP TABLE dbo.tbl_IO
IF OBJECT_ID(N'dbo.tbl_ClockRecord') IS NOT NULL DROP TABLE dbo.tbl_ClockRecord
CREATE TABLE dbo.SMS_Member (
    Member_ID int NOT NULL PRIMARY KEY, MemberCode nvarchar(50) NOT NULL, Disable bit NULL)
CREATE TABLE dbo.tbl_IO (
    IO_ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Device int NULL, Kart nvarchar(50) NULL,
    Member_Ref int NOT NULL, xDate varchar(10) NOT NULL, xTime char(5) NOT NULL, [Type] int NOT NULL,
    TransferDate datetime NOT NULL, xDelete bit NOT NULL, User_Ref int NOT NULL)
CREATE TABLE dbo.tbl_ClockRecord (
    Clock_ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Clock_BarCode nvarchar(50) NOT NULL,
    Clock_BDate nvarchar(10) NOT NULL, Clock_BTime int NOT NULL, Clock_BRdrCode nvarchar(50) NOT NULL,
    Clock_BRecState int NULL)
INSERT INTO dbo.SMS_Member (Member_ID, MemberCode, Disable)
SELECT 1, N'1001', NULL UNION ALL SELECT 2, N'1002', 0 UNION ALL SELECT 3, N'1003', 1
UNION ALL SELECT 5, N'10010010010010010010', NULL
GO
use [Quilbet]
GO
IF OBJECT_ID(N'dbo.Ans_Student') IS NOT NULL DROP TABLE dbo.Ans_Student
IF OBJECT_ID(N'dbo.Ans_IO') IS NOT NULL DROP TABLE dbo.Ans_IO
IF OBJECT_ID(N'dbo.Ans_BoofeIO') IS NOT NULL DROP TABLE dbo.Ans_BoofeIO
CREATE TABLE dbo.Ans_Student (
    Student_ID int NOT NULL PRIMARY KEY, KartNumber nvarchar(50) NOT NULL, Disable bit NULL,
    OutputDate int NULL)
CREATE TABLE dbo.Ans_IO (
    IO_ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Device int NULL, Kart nvarchar(50) NULL,
    Student_Ref int NOT NULL, xDate varchar(10) NOT NULL, xTime char(5) NOT NULL, [Type] int NOT NULL,
    TransferDate datetime NOT NULL, xDelete bit NOT NULL, User_Ref int NOT NULL)
CREATE TABLE dbo.Ans_BoofeIO (
    IO_ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Device int NULL, Kart nvarchar(50) NULL,
    Student_Ref int NOT NULL, xDate varchar(10) NOT NULL, xTime char(5) NOT NULL,
    TransferDate datetime NOT NULL, xDelete bit NOT NULL, User_Ref int NOT NULL)
INSERT INTO dbo.Ans_Student (Student_ID, KartNumber, Disable, OutputDate)
SELECT 1, N'1001', NULL, NULL UNION ALL SELECT 2, N'1002', 0, 0
UNION ALL SELECT 3, N'1003', 1, NULL UNION ALL SELECT 4, N'1004', NULL, 14020631
GO
use [BioStar]
GO
IF OBJECT_ID(N'dbo.TB_EVENT_LOG') IS NOT NULL DROP TABLE dbo.TB_EVENT_LOG
IF OBJECT_ID(N'dbo.TB_USER') IS NOT NULL DROP TABLE dbo.TB_USER
CREATE TABLE dbo.TB_EVENT_LOG (
    nEventLogIdn int IDENTITY(1,1) NOT NULL PRIMARY KEY, nDateTime int NOT NULL,
    nReaderIdn int NOT NULL, nUserId int NOT NULL)
CREATE TABLE dbo.TB_USER (nUserIdn int NOT NULL PRIMARY KEY, sUserName nvarchar(50) NULL)
INSERT INTO dbo.TB_USER (nUserIdn, sUserName) SELECT 1001, N'a' UNION ALL SELECT 1002, N'b'
GO
use [Orlest]
GO
IF OBJECT_ID(N'dbo.TblLogs') IS NOT NULL DROP TABLE dbo.TblLogs
IF OBJECT_ID(N'dbo.TB_USER') IS NOT NULL DROP TABLE dbo.TB_USER
CREATE TABLE dbo.TblLogs (
    Id int IDENTITY(1,1) NOT NULL PRIMARY KEY, [DateTime] datetime NOT NULL, UserId bigint NOT NULL,
    DevID int NOT NULL)
CREATE TABLE dbo.TB_USER (nUserIdn int NOT NULL PRIMARY KEY, sUserName nvarchar(50) NULL)
INSERT INTO dbo.TB_USER (nUserIdn, sUserName) SELECT 1001, N'a' UNION ALL SELECT 1002, N'b'
GO
use [Elmosanat]
GO
IF OBJECT_ID(N'dbo.ClockRecord') IS NOT NULL DROP TABLE dbo.ClockRecord
IF OBJECT_ID(N'dbo.TB_USER') IS NOT NULL DROP TABLE dbo.TB_USER
CREATE TABLE dbo.TB_USER (nUserIdn int NOT NULL PRIMARY KEY, sUserName nvarchar(50) NULL)
INSERT INTO dbo.TB_USER (nUserIdn, sUserName) SELECT 1001, N'a' UNION ALL SELECT 1002, N'b'
GO
)";

// Creates the table without dropping an old one, so it fails if the table exists; running
// kFreshTables first removes it.
const char kStagingTable[] = R"(use [Elmosanat]
GO
CREATE TABLE dbo.ClockRecord (
    Id int IDENTITY(1,1) NOT NULL PRIMARY KEY, Device nvarchar(50) NOT NULL,
    Card nvarchar(50) NOT NULL, [Date] nvarchar(10) NOT NULL, [Time] char(5) NOT NULL,
    InsertDate datetime NOT NULL DEFAULT (getdate()))
)";

// Only composes the script; nothing runs until RunBatches gets it. It starts in master because a
// connection cannot drop the database it is using.
std::string FreshDatabases() {
    std::string sql = "use master\nGO\n";
    for (const char* name : kDatabases) {
        const std::string db = std::string("[") + name + "]";
        // Other connections to the database are closed where the server knows how; EXEC keeps
        // an engine without SINGLE_USER from refusing the whole batch.
        sql += std::string("IF DB_ID(N'") + name + "') IS NOT NULL\nBEGIN\n" +
               "    IF @@VERSION LIKE 'Microsoft SQL Server%'\n        EXEC(N'ALTER DATABASE " +
               db + " SET SINGLE_USER WITH ROLLBACK IMMEDIATE')\n    DROP DATABASE " + db +
               "\nEND\nGO\nCREATE DATABASE " + db + "\nGO\n";
    }
    // CREATE FUNCTION takes no database name, so each product's database has to be selected in a
    // batch before it.
    for (const char* product : {"Meldane", "Quilbet"}) {
        sql += std::string("use [") + product + "]\nGO\n" + kProductFunctions;
    }
    return sql;
}

// Runs each batch of `script`; what the server said about the first failing one, or empty.
std::string RunBatches(TConnection& connection, std::string_view script) {
    for (const std::string& batch : SplitScriptBatches(script)) {
        // Stops at the first failure, since later batches build on earlier ones; what ran before
        // it stays in place.
        const TExecResult result = connection.Execute(batch, kTimeoutSeconds);
        if (!result.ok) return result.error + "\nin the batch:\n" + batch.substr(0, 300);
    }
    return {};
}

// The static is initialised on the first call only, so the databases are dropped once per process
// and a failed start is not tried again: each later call returns the same failure text.
TRealServer& RealServer() {
    static const std::unique_ptr<TRealServer> server = [] {
        auto prepared = std::make_unique<TRealServer>();
        // The variable must be set before the first call, as a path cannot be built from a null
        // pointer; TRealServerTest skips its tests before coming here. A relative path counts from
        // the working directory.
        const std::filesystem::path ini = std::filesystem::absolute(std::getenv(kRealServerIni));
        if (!ConnectFromIni(prepared->connection, "DataBase", TSettingsFile(ini))) {
            prepared->failure = "cannot connect with the settings in " + ini.string();
        } else {
            // RunBatches returns an empty text on success, which is what marks the server as
            // usable.
            prepared->failure = RunBatches(prepared->connection, FreshDatabases());
        }
        return prepared;
    }();
    return *server;
}

// A failed query or an empty result counts as another engine, so false does not prove that the
// server answered.
bool IsSqlServer(TConnection& connection) {
    const TQueryResult version = connection.Query("SELECT @@VERSION", kTimeoutSeconds);
    return version.outcome.ok && !version.rows.empty() &&
           TextAt(version.rows[0], 0).starts_with("Microsoft SQL Server");
}

}  // namespace iot::test
