// The connection through the real ODBC driver manager and FreeTDS, against the test server.
#include "data/ConnectFailure.h"
#include "data/Connection.h"
#include "data/OdbcSession.h"
#include "data/TextUtil.h"
#include "data/Texts.h"
#include "tests/support/ProviderStrings.h"
#include "tests/support/TdsTestServer.h"

#include <gtest/gtest.h>

#include <span>
#include <thread>

namespace iot {
namespace {

using test::Failure;
using test::TTdsTestServer;
using namespace std::chrono_literals;

constexpr int kTimeout = 30;

// The provider string as the settings make it, with the password quoted for its ";".
std::string ProviderString(int port, const std::string& password, const std::string& catalogue) {
    return "Provider=SQLOLEDB.1;Password=\"" + password +
           "\";Persist Security Info=True;User ID=sa;Initial Catalog=" + catalogue +
           ";Data Source=127.0.0.1," + std::to_string(port) + test::kProviderTail;
}

class TConnectionTest : public testing::Test {
protected:
    TConnectionTest() {
        FServer.AddDatabase("BioStar");
        FServer.AddDatabase("Odd]Name");
    }

    void SetLogin(const std::string& password = TTdsTestServer::kPassword,
                  const std::string& catalogue = "master") {
        FConnection.SetConnectionString(ProviderString(FServer.Port(), password, catalogue));
    }

    void Connect() {
        SetLogin();
        const auto error = FConnection.Open();
        ASSERT_FALSE(error) << *error;
    }

    std::string LastDatabase() const { return FServer.Batches().back().database; }

    TTdsTestServer FServer;
    TConnection FConnection;
};

struct TLoginCase {
    const char* name;
    std::string password;
    std::string catalogue;
    std::string error;  // a part of the message; empty when the login succeeds
};

class TLoginTest : public TConnectionTest, public testing::WithParamInterface<TLoginCase> {};

TEST_P(TLoginTest, OpensOrSaysWhyWithoutThePassword) {
    SetLogin(GetParam().password, GetParam().catalogue);
    const auto error = FConnection.Open();
    EXPECT_EQ(FConnection.Connected(), GetParam().error.empty());
    if (GetParam().error.empty()) {
        EXPECT_FALSE(error) << *error;
        EXPECT_EQ(FServer.Logins(), 1);
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(GetParam().error), std::string::npos) << *error;
    EXPECT_EQ(error->find(GetParam().password), std::string::npos) << *error;
    EXPECT_EQ(error->find('['), std::string::npos) << "driver prefixes left in: " << *error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TLoginTest,
    testing::Values(TLoginCase{"Accepted", TTdsTestServer::kPassword, "master", ""},
                    TLoginCase{"CatalogueOfAnotherCase", TTdsTestServer::kPassword, "biostar", ""},
                    TLoginCase{"WrongPassword", "Wrong;Secret9", "master",
                               "Login failed for user 'sa'."},
                    TLoginCase{"UnknownCatalogue", TTdsTestServer::kPassword, "Nowhere",
                               "Cannot open database \"Nowhere\" requested by the login."}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed open names what it tried to reach and why, in plain words, before the driver's own
// text; never the password.
struct TFailedOpenCase {
    const char* name;
    std::string server;  // empty: the test server
    std::string catalogue;
    std::string password;
    TConnectReason reason;
    std::string driverSaid;  // a part of the driver's text
};

class TFailedOpenTest : public TConnectionTest,
                        public testing::WithParamInterface<TFailedOpenCase> {};

TEST_P(TFailedOpenTest, NamesTheServerTheLoginTheDatabaseAndTheReason) {
    const TFailedOpenCase& c = GetParam();
    int gonePort = 0;
    {
        TTdsTestServer gone;
        gonePort = gone.Port();
    }
    const std::string server = c.server.empty()     ? "127.0.0.1," + std::to_string(FServer.Port())
                               : c.server == "gone" ? "127.0.0.1," + std::to_string(gonePort)
                                                    : c.server;
    FConnection.SetConnectionString("Provider=SQLOLEDB.1;Password=\"" + c.password +
                                    "\";Persist Security Info=True;User ID=sa;Initial Catalog=" +
                                    c.catalogue + ";Data Source=" + server + test::kProviderTail);
    const auto error = FConnection.Open();
    ASSERT_TRUE(error);
    std::string expected = std::string(texts::kCannotConnect) + texts::kPartSeparator +
                           WithArguments(texts::kPlaceServer, {server}) + texts::kPartSeparator +
                           WithArguments(texts::kPlaceSqlLogin, {"sa"}) + texts::kPartSeparator;
    if (!c.catalogue.empty())
        expected += WithArguments(texts::kPlaceDatabase, {c.catalogue}) + texts::kPartSeparator;
    expected +=
        WithArguments(texts::kConnectReason, {texts::kConnectReasons[static_cast<int>(c.reason)]}) +
        texts::kPartSeparator + WithArguments(texts::kDriverSaid, {""});
    EXPECT_TRUE(error->starts_with(expected)) << *error << "\nexpected: " << expected;
    EXPECT_NE(error->find(c.driverSaid), std::string::npos) << *error;
    EXPECT_EQ(error->find(c.password), std::string::npos) << *error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TFailedOpenTest,
    testing::Values(TFailedOpenCase{"WrongPassword", "", "master", "Wrong;Secret9",
                                    TConnectReason::kLoginRefused, "Login failed for user 'sa'."},
                    TFailedOpenCase{"UnknownCatalogue", "", "Nowhere", TTdsTestServer::kPassword,
                                    TConnectReason::kDatabaseRefused,
                                    "Cannot open database \"Nowhere\""},
                    TFailedOpenCase{"NothingListening", "gone", "", "Secret9",
                                    TConnectReason::kServerNotFound, "Unable to connect"},
                    TFailedOpenCase{"UnknownHost", "no-such-host.invalid", "", "Secret9",
                                    TConnectReason::kServerNotFound, "Unable to connect"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectReason, IsReadFromTheDriversRecords) {
    EXPECT_EQ(ConnectReasonOf({{"HYT00", 0}}), TConnectReason::kTimedOut);
    EXPECT_EQ(ConnectReasonOf({{"IM002", 0}}), TConnectReason::kNoDriver);
    EXPECT_EQ(ConnectReasonOf({{"42000", 4060}, {"28000", 18456}}),
              TConnectReason::kDatabaseRefused);
    EXPECT_EQ(ConnectReasonOf({{"08001", 0}}), TConnectReason::kServerNotFound);
    EXPECT_EQ(ConnectReasonOf({{"HY000", 0}}), TConnectReason::kOther);
}

TEST_F(TConnectionTest, EmptyConnectionStringFailsReadably) {
    const auto error = FConnection.Open();
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
    EXPECT_FALSE(FConnection.Connected());
    EXPECT_EQ(FServer.Logins(), 0);
}

TEST(TConnectionWithoutServer, NothingListeningFails) {
    int port;
    {
        TTdsTestServer gone;
        port = gone.Port();
    }
    TConnection connection;
    connection.SetConnectionString(ProviderString(port, TTdsTestServer::kPassword, "master"));
    const auto error = connection.Open();
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
    EXPECT_FALSE(connection.Connected());
}

TEST_F(TConnectionTest, BatchReachesTheServerExactly) {
    Connect();
    const std::string batch =
        "UPDATE T SET Name = N'تنظيمات با موفقيت انجام شد'\r\n\tWHERE Id = 1 -- ي ک  \r\n";
    const auto result = FConnection.Execute(batch, kTimeout);
    EXPECT_TRUE(result.ok) << result.error;
    const auto batches = FServer.Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].text, batch);
    EXPECT_EQ(batches[0].connection, 1);
    EXPECT_EQ(batches[0].database, "master");
}

struct TUseCase {
    const char* name;
    std::string batch;
    std::string error;     // empty when the database exists
    std::string database;  // where the next batch runs
};

class TUseTest : public TConnectionTest, public testing::WithParamInterface<TUseCase> {};

TEST_P(TUseTest, MovesTheConnectionOrReportsTheUnknownDatabase) {
    Connect();
    const auto use = FConnection.Execute(GetParam().batch, kTimeout);
    EXPECT_EQ(use.ok, GetParam().error.empty());
    EXPECT_EQ(use.error, GetParam().error);
    EXPECT_FALSE(use.connectionLost);
    ASSERT_TRUE(FConnection.Execute("select 1", kTimeout).ok);
    EXPECT_EQ(LastDatabase(), GetParam().database);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TUseTest,
    testing::Values(
        TUseCase{"Bracketed", "use [BioStar] ", "", "BioStar"},
        TUseCase{"PlainOtherCase", "USE biostar", "", "BioStar"},
        TUseCase{"EscapedBracket", "use [Odd]]Name]", "", "Odd]Name"},
        TUseCase{"Unknown", "use [Nowhere] ",
                 "Database 'Nowhere' does not exist. Make sure that the name is entered correctly.",
                 "master"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TConnectionTest, ErrorOfALaterStatementIsReported) {
    FServer.FailWhen(Failure("insert into Attendance", 50000,
                             "The INSERT statement conflicted with the FOREIGN KEY constraint.",
                             "BioStar", 2));
    Connect();
    const auto result = FConnection.Execute(
        "use [BioStar]\r\nupdate A set x = 1\r\ndelete B\r\ninsert into Attendance values (1)",
        kTimeout);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "The INSERT statement conflicted with the FOREIGN KEY constraint.");
    EXPECT_FALSE(result.connectionLost);
    // The same text in another database is not the failing one.
    EXPECT_TRUE(
        FConnection.Execute("use master\r\ninsert into Attendance values (1)", kTimeout).ok);
}

TEST_F(TConnectionTest, SeveralErrorsOfOneBatchAreJoined) {
    FServer.FailWhen(Failure("drop trigger", 50000, "First failure.", {}, 1));
    FServer.FailWhen(Failure("Clock_Insert", 50000, "Second failure.", {}, 0));
    Connect();
    const auto result = FConnection.Execute(
        "print 1\r\ndrop trigger Clock_Insert\r\ncreate trigger Clock_Insert", kTimeout);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "First failure. Second failure.");
}

// As a driver that keeps answering errors would: more failed results than the drain takes.
TEST_F(TConnectionTest, DrainingEndsAfterTheLastFailureItTakes) {
    const int failures = kMaxFailedResultsPerBatch + 500;
    for (int i = 0; i < failures; ++i) FServer.FailWhen(Failure("delete", 50000, "Failed.", {}, 1));
    Connect();
    const auto result = FConnection.Execute("delete TB_USER", kTimeout);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.connectionLost);
    std::size_t reported = 0;
    for (std::size_t at = 0; (at = result.error.find("Failed.", at)) != std::string::npos; ++at)
        ++reported;
    EXPECT_EQ(reported, std::size_t(kMaxFailedResultsPerBatch));
    // The rest of the answer was cancelled: the connection goes on.
    EXPECT_TRUE(FConnection.Execute("select 1", kTimeout).ok);
}

TEST_F(TConnectionTest, InformationalMessagesAreNotErrors) {
    auto note = Failure("print", 50000, "Just so.", {}, 0);
    note.severity = 10;
    FServer.FailWhen(note);
    Connect();
    for (const char* batch : {"use [BioStar]", "print 'Just so.'"}) {
        const auto result = FConnection.Execute(batch, kTimeout);
        EXPECT_TRUE(result.ok) << batch;
        EXPECT_EQ(result.error, "") << batch;
    }
}

TEST_F(TConnectionTest, DroppedConnectionIsReportedAndOpensAgain) {
    Connect();
    ASSERT_TRUE(FConnection.Execute("use [BioStar]", kTimeout).ok);
    FServer.DropConnectionAfterBatches(0);
    const auto lost = FConnection.Execute("delete TB_USER", kTimeout);
    EXPECT_FALSE(lost.ok);
    EXPECT_TRUE(lost.connectionLost);
    EXPECT_FALSE(lost.error.empty());
    EXPECT_FALSE(FConnection.Connected());
    EXPECT_FALSE(FConnection.Execute("select 1", kTimeout, false).ok);

    // Opened on demand, the connection sits in its initial catalogue again.
    const auto again = FConnection.Execute("select 2", kTimeout);
    EXPECT_TRUE(again.ok) << again.error;
    EXPECT_TRUE(FConnection.Connected());
    EXPECT_EQ(FServer.Logins(), 2);
    EXPECT_EQ(FServer.Batches().back().connection, 2);
    EXPECT_EQ(LastDatabase(), "master");
}

TEST_F(TConnectionTest, ClosedConnectionOpensOnDemandOnly) {
    SetLogin();
    EXPECT_FALSE(FConnection.Execute("select 1", kTimeout, false).ok);
    EXPECT_EQ(FServer.Logins(), 0);
    EXPECT_TRUE(FConnection.Execute("select 1", kTimeout).ok);
    FConnection.Close();
    EXPECT_FALSE(FConnection.Connected());
    EXPECT_TRUE(FConnection.Execute("select 1", kTimeout).ok);
    EXPECT_EQ(FServer.Logins(), 2);
}

TEST_F(TConnectionTest, TimeOutSendsAttentionAndKeepsTheConnection) {
    FServer.DelayWhen("waitfor", 20s);
    Connect();
    const auto result = FConnection.Execute("waitfor delay '00:00:20'", 1);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(result.connectionLost);
    EXPECT_EQ(FServer.Attentions(), 1);
    EXPECT_TRUE(FConnection.Execute("select 1", kTimeout).ok);
}

TEST_F(TConnectionTest, QueryReadsEveryRowOfEveryResultSet) {
    const std::string longValue(3000, 'x');
    FServer.AnswerWhen(
        {"FIRST", {"Name", "Note"}, {{"BioStar", std::nullopt}, {"بانک", longValue}}});
    FServer.AnswerWhen({"SECOND", {"N"}, {{"7"}}});
    Connect();

    const TQueryResult result = FConnection.Query("SELECT FIRST; SELECT SECOND", kTimeout);

    ASSERT_TRUE(result.outcome.ok) << result.outcome.error;
    const std::vector<TRow> expected = {{"BioStar", std::nullopt}, {"بانک", longValue}, {"7"}};
    EXPECT_EQ(result.rows, expected);
}

// Each result set is found by its place, an empty one too; one the batch did not answer has no
// rows, and the last is the batch's answer.
TEST_F(TConnectionTest, QueryKeepsEachResultSetApart) {
    FServer.AnswerWhen({"FIRST", {"N"}, {{"1"}, {"2"}}});
    FServer.AnswerWhen({"EMPTY", {"N"}, {}});
    FServer.AnswerWhen({"THIRD", {"N"}, {{"3"}}});
    Connect();

    const TQueryResult result =
        FConnection.Query("SELECT FIRST; SELECT EMPTY; SELECT THIRD", kTimeout);

    ASSERT_TRUE(result.outcome.ok) << result.outcome.error;
    const auto set = [&](std::size_t index) {
        const std::span<const TRow> rows = ResultSet(result, index);
        return std::vector<TRow>(rows.begin(), rows.end());
    };
    EXPECT_EQ(set(0), (std::vector<TRow>{{"1"}, {"2"}}));
    EXPECT_EQ(set(1), std::vector<TRow>{});
    EXPECT_EQ(set(2), std::vector<TRow>{{"3"}});
    EXPECT_EQ(set(3), std::vector<TRow>{});
    const std::span<const TRow> last = LastResultSet(result);
    EXPECT_EQ(std::vector<TRow>(last.begin(), last.end()), std::vector<TRow>{{"3"}});
}

TEST_F(TConnectionTest, QueryReportsAnErrorAfterItsRows) {
    FServer.AnswerWhen({"SELECT", {"N"}, {{"1"}}});
    FServer.FailWhen(Failure("SELECT", 50000, "Invalid object name 'sys.nothing'.", {}, 0));
    Connect();

    const TQueryResult result = FConnection.Query("SELECT N FROM sys.nothing", kTimeout);

    EXPECT_FALSE(result.outcome.ok);
    EXPECT_EQ(result.outcome.error, "Invalid object name 'sys.nothing'.");
    EXPECT_EQ(result.rows, std::vector<TRow>{{"1"}});
}

TEST_F(TConnectionTest, CancelFromAnotherThreadEndsTheBatch) {
    FServer.DelayWhen("waitfor", 60s);
    Connect();
    std::thread canceller([this] {
        while (FServer.Batches().empty()) std::this_thread::sleep_for(10ms);
        FConnection.Cancel();
    });
    const auto result = FConnection.Execute("waitfor delay '00:01:00'", 0);
    canceller.join();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.connectionLost);
    EXPECT_EQ(FServer.Attentions(), 1);
    EXPECT_TRUE(FConnection.Execute("select 1", kTimeout).ok);
}

}  // namespace
}  // namespace iot
