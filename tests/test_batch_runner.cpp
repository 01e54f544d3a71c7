/*
 * Tests TBatchRunner against the TDS test server: the tests run batches, then check the runner's
 * error log, the server's records or both. Fixture tests get server and connection from
 * TConnectedTest; the on-demand tests build their own, to see the first batch open a closed
 * connection. Rules such as FailWhen and DropConnectionAfterBatches must be set before the run
 * they are meant for. The server keeps its records from run to run, so a test that looks at a
 * second run alone clears them first.
 */
#include "data/BatchRunner.h"

#include "data/Texts.h"
#include "tests/support/ConnectedTest.h"
#include "tests/support/TdsTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iot {
namespace {

using test::Failure;
using test::TTdsTestServer;

// Each line must end in CR LF: "a\r\nb\r\n" gives a and b, and an empty log gives no lines. A tail
// without it is reported with ADD_FAILURE, since gtest's fatal ASSERT macros work only in
// functions that return void.
std::vector<std::string> LogLines(const std::string& log) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < log.size();) {
        const std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the log does not end in CR LF: " << log;
            break;
        }
        lines.push_back(log.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class BatchRunnerTest : public test::TConnectedTest {
protected:
    void SetUp() override {
        FServer.AddDatabase("BioStar");
        TConnectedTest::SetUp();
    }

    std::vector<std::string> ReceivedTexts() const { return test::Texts(FServer.Batches()); }

    std::vector<std::string> ReceivedDatabases() const {
        std::vector<std::string> databases;
        for (const auto& batch : FServer.Batches()) databases.push_back(batch.database);
        return databases;
    }

    TBatchRunner FRunner{FConnection};
};

// The recorded database is the one current when a batch arrives: the use batch itself is listed
// under master, the next two under BioStar. The second and third batches keep their last CR LF
// because a separator follows them, while the first batch is trimmed.
TEST_F(BatchRunnerTest, SendsExactlyTheSplitBatchesAndStaysInTheDatabaseTheUseChose) {
    const std::string script =
        "use [BioStar] \r\nGO\r\nIF 1=1\r\n  PRINT N'\u062A\u0646\u0638\u064A\u0645'\r\nGO\r\n"
        "SELECT 2\r\n  GO\r\nSELECT 3\r\nGo\r\n";
    FRunner.RunScriptBatches(script);
    EXPECT_EQ(FRunner.ErrorLog(), "");
    // "  GO" does not start its line, so it is no separator.
    EXPECT_EQ(ReceivedTexts(), (std::vector<std::string>{
                                   "use [BioStar]",
                                   "IF 1=1\r\n  PRINT N'\u062A\u0646\u0638\u064A\u0645'\r\n",
                                   "SELECT 2\r\n  GO\r\nSELECT 3\r\n",
                               }));
    EXPECT_EQ(ReceivedDatabases(), (std::vector<std::string>{"master", "BioStar", "BioStar"}));

    FServer.ClearBatches();
    // The second run reuses the connection, so it starts in BioStar rather than in master.
    FRunner.RunScriptBatches("SELECT 4");
    EXPECT_EQ(ReceivedDatabases(), std::vector<std::string>{"BioStar"});
}

TEST_F(BatchRunnerTest, EveryFailingBatchAddsItsLineInOrderAndTheRunGoesOn) {
    FServer.FailWhen(Failure("TB_ONE", 208, "Invalid object name 'TB_ONE'."));
    FServer.FailWhen(
        Failure("TB_TWO", 2714, "There is already an object named 'TB_TWO' in the database."));
    FRunner.RunScriptBatches(
        "SELECT * FROM TB_ONE\r\nGO\r\nSELECT 1\r\nGO\r\nCREATE TABLE TB_TWO (a int)\r\n");
    EXPECT_EQ(FRunner.ErrorLog(),
              "Invalid object name 'TB_ONE'.\r\n"
              "There is already an object named 'TB_TWO' in the database.\r\n");
    EXPECT_EQ(ReceivedTexts().size(), 3u);

    FRunner.RunScriptBatches("SELECT 1");
    EXPECT_EQ(FRunner.ErrorLog(), "") << "the log is cleared when a run starts";
}

// The use statement and the Delete travel in one batch. With statementsBefore at 1 the error
// follows a statement that succeeded, so the runner has to read past the first result to find it.
TEST_F(BatchRunnerTest, AnErrorOfALaterStatementInABatchIsReported) {
    FServer.FailWhen(Failure("TB_USER", 208, "Invalid object name 'TB_USER'.", {}, 1));
    FRunner.RunScriptBatches("use [BioStar] \r\n\r\nDelete From TB_USER\r\nGO\r\n");
    EXPECT_EQ(FRunner.ErrorLog(), "Invalid object name 'TB_USER'.\r\n");
    EXPECT_EQ(ReceivedTexts(),
              std::vector<std::string>{"use [BioStar] \r\n\r\nDelete From TB_USER"});
}

// The failed use leaves the connection in master, so all three batches are recorded there and only
// the first adds a line.
TEST_F(BatchRunnerTest, AnUnknownDatabaseIsReportedAndLaterBatchesStillRun) {
    FRunner.RunScriptBatches("use [Nowhere] \r\nGO\r\nSELECT 1\r\nGO\r\nSELECT 2\r\n");
    EXPECT_EQ(
        FRunner.ErrorLog(),
        "Database 'Nowhere' does not exist. Make sure that the name is entered correctly.\r\n");
    EXPECT_EQ(ReceivedDatabases(), (std::vector<std::string>{"master", "master", "master"}));
}

TEST_F(BatchRunnerTest, ALostConnectionFailsEveryRemainingBatchAndIsNotReopenedInTheRun) {
    const int loginsBefore = FServer.Logins();
    // The use batch is answered and SELECT 2 loses the connection. That gives three lines for four
    // batches: one for the loss itself, then kNotConnected for each of the two batches left.
    FServer.DropConnectionAfterBatches(1);
    FRunner.RunScriptBatches(
        "use [BioStar] \r\nGO\r\nSELECT 2\r\nGO\r\nCREATE TABLE T3 (a int)\r\nGO\r\nSELECT 4\r\n");
    const std::vector<std::string> lines = LogLines(FRunner.ErrorLog());
    ASSERT_EQ(lines.size(), 3u) << FRunner.ErrorLog();
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find(TTdsTestServer::kPassword), std::string::npos);
    }
    EXPECT_EQ(lines[1], texts::kNotConnected);
    EXPECT_EQ(lines[2], texts::kNotConnected);
    EXPECT_EQ(FServer.Logins(), loginsBefore) << "reopened inside the run";
    // SELECT 2 is recorded although it was dropped, so the check looks for the batch after it,
    // with the CR LF it would have been sent with.
    for (const auto& batch : FServer.Batches())
        EXPECT_NE(batch.text, "CREATE TABLE T3 (a int)\r\n");

    // The next run opens the connection again, in its initial catalogue.
    FServer.ClearBatches();
    FRunner.RunScriptBatches("SELECT 5\r\nGO\r\nSELECT 6");
    EXPECT_EQ(FRunner.ErrorLog(), "");
    EXPECT_EQ(FServer.Logins(), loginsBefore + 1);
    EXPECT_EQ(ReceivedTexts(), (std::vector<std::string>{"SELECT 5", "SELECT 6"}));
}

// The run fails on whether a batch failed, not on the log's text: a server's message may be blank.
TEST_F(BatchRunnerTest, AFailureWithoutAReadableMessageStillFailsTheRunWithALine) {
    // Three forms of a message with nothing to read: each gets kUnknownBatchError as its line, and
    // Failed() is true.
    FServer.FailWhen(Failure("TB_ONE", 50000, " "));
    FServer.FailWhen(Failure("TB_TWO", 50000, ""));
    FServer.FailWhen(Failure("TB_THREE", 50000, "\t "));
    FRunner.RunScriptBatches(
        "DELETE FROM TB_ONE\r\nGO\r\nDELETE FROM TB_TWO\r\nGO\r\nDELETE FROM TB_THREE\r\n");
    EXPECT_TRUE(FRunner.Failed());
    EXPECT_EQ(LogLines(FRunner.ErrorLog()), std::vector<std::string>(3, texts::kUnknownBatchError));

    FRunner.RunScriptBatches("SELECT 1");
    EXPECT_FALSE(FRunner.Failed()) << "a run starts afresh";
}

TEST_F(BatchRunnerTest, BatchesAlreadyCutAreSentWholeWhateverLinesTheyHold) {
    // Script splitting would cut both texts at their GO lines. The server reads the first as a
    // single bracketed name with line feeds in it, which it does not know; the second succeeds.
    const std::vector<std::string> batches{"use [Bio\nGO\nStar]", "SELECT 1\r\ngo\r\nSELECT 2"};
    FRunner.RunBatches(batches);
    EXPECT_EQ(ReceivedTexts(), batches);
    EXPECT_EQ(LogLines(FRunner.ErrorLog()).size(), 1u) << "Bio LF GO LF Star is no database";
}

TEST(BatchRunnerOnDemandTest, AClosedConnectionOpensForTheFirstBatch) {
    TTdsTestServer server;
    TConnection connection;
    connection.SetConnectionString(
        BuildConnectionString("127.0.0.1," + std::to_string(server.Port()), "SQL",
                              TTdsTestServer::kUser, TTdsTestServer::kPassword, "master"));
    TBatchRunner runner(connection);
    runner.RunScriptBatches("SELECT 1\r\nGO\r\nSELECT 2");
    EXPECT_EQ(runner.ErrorLog(), "");
    // One login for two batches: the second finds the connection open.
    EXPECT_EQ(server.Logins(), 1);
    EXPECT_EQ(server.Batches().size(), 2u);
}

TEST(BatchRunnerOnDemandTest, AConnectionThatCannotOpenGivesOneReadableLinePerBatch) {
    TTdsTestServer server;
    TConnection connection;
    // A semicolon would end an unquoted value in a connection string, so this password also
    // exercises the quoting. Only the first batch reports the refused login; the later ones get
    // kNotConnected.
    connection.SetConnectionString(
        BuildConnectionString("127.0.0.1," + std::to_string(server.Port()), "SQL",
                              TTdsTestServer::kUser, "wrong;password", "master"));
    TBatchRunner runner(connection);
    runner.RunScriptBatches("SELECT 1\r\nGO\r\nSELECT 2\r\nGO\r\nSELECT 3");
    const std::vector<std::string> lines = LogLines(runner.ErrorLog());
    ASSERT_EQ(lines.size(), 3u) << runner.ErrorLog();
    EXPECT_NE(lines[0].find("Login failed for user 'sa'."), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("wrong;password"), std::string::npos);
    EXPECT_EQ(lines[1], texts::kNotConnected);
    EXPECT_EQ(lines[2], texts::kNotConnected);
    EXPECT_TRUE(server.Batches().empty());
}

}  // namespace
}  // namespace iot
