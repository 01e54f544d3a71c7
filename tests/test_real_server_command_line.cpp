// The command line's set-up, transfer and removal on a real server (or another engine that
// speaks TDS and runs T-SQL): the link it installs writes punches, the transfer writes the stored
// log. Runs only when IOTORVISK_TEST_INI names a settings file of a disposable server.
#include "cli/CommandLine.h"

#include "cli/ExitCodes.h"
#include "data/TextUtil.h"
#include "tests/support/CommandRun.h"
#include "tests/support/RealServerFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace iot {
namespace {

// Runs whole command lines against the disposable server and judges them by exit code, printed
// text and the rows that end up in the attendance tables. Each test starts from fresh tables and a
// temporary program directory with its own copy of the settings, plays the device software by
// inserting raw punches, and reads the outcome back over the shared connection. A punch inserted
// while a link is enabled goes through the link's trigger at once; one inserted without a link
// stays in the device table until a transfer carries it over.
constexpr int kTimeoutSeconds = 120;
// 2025-03-07 08:00:00 and two minutes later, in the device log's seconds since 1970.
constexpr char kMorning[] = "1741334400";
constexpr char kTwoMinutesLater[] = "1741334520";

using test::TRun;

class RealServerCommandLine : public testing::Test {
protected:
    // The skip comes first because it returns from here: without the variable neither the shared
    // server nor getenv's null result is touched.
    void SetUp() override {
        if (!std::getenv(test::kRealServerIni))
            GTEST_SKIP() << test::kRealServerIni << " is not set";
        ASSERT_EQ(test::RealServer().failure, "");
        ASSERT_EQ(test::RunBatches(Conn(), test::kFreshTables), "");
        // The settings are copied byte for byte into the temporary directory, since setup writes
        // to InitPrg.ini there (Between2Cart) and the file the variable names must stay as it was.
        std::ifstream ini(std::getenv(test::kRealServerIni), std::ios::binary);
        std::ostringstream text;
        text << ini.rdbuf();
        FDir.Write("InitPrg.ini", text.str());
    }

    static TConnection& Conn() { return test::RealServer().connection; }

    TRun Run(const std::vector<std::string>& arguments) {
        return test::RunCommandLine(arguments, FDir.Path());
    }

    // Gives the first column of the first row, or an empty string when there is no row. A failed
    // query marks the test as failed but lets it go on, so callers still compare the empty text.
    static std::string Value(const std::string& query) {
        const TQueryResult answer = Conn().Query(query, kTimeoutSeconds);
        EXPECT_TRUE(answer.outcome.ok) << answer.outcome.error;
        return answer.rows.empty() ? std::string() : TextAt(answer.rows.front(), 0);
    }

    static void Punch(const char* card, const char* moment) {
        // The insert goes through Value so that a refused one fails the test; the closing SELECT
        // gives that query a row to answer. Both arguments are pasted in as bare numbers.
        Value(std::string("INSERT INTO BioStar.dbo.TB_EVENT_LOG (nDateTime, nReaderIdn, nUserId) "
                          "VALUES (") +
              moment + ", 1, " + card + "); SELECT 1");
    }

    test::TTempDir FDir;
};

TEST_F(RealServerCommandLine, ALinkSetUpFromTheCommandLineWritesPunchesAndItsRemovalDropsIt) {
    const TRun setup = Run({"setup", "--database", "BioStar", "--product", "sms", "--device",
                            "suprema", "--interval", "0", "--yes"});
    ASSERT_EQ(setup.code, cli::kExitOk) << setup.err;
    EXPECT_NE(FDir.Read("InitPrg.ini").find("Between2Cart=0"), std::string::npos);

    Punch("1001", kMorning);
    Punch("1003", kMorning);  // a disabled member: no row
    // Two counts are needed: the first shows that member 1's punch arrived, the second that
    // nothing else did, so card 1003 left no row under any other member either.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Meldane.dbo.tbl_IO WHERE Member_Ref = 1"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Meldane.dbo.tbl_IO"), "1");

    // The engine may keep names in its own case.
    const TRun links = Run({"links"});
    EXPECT_NE(UpperAscii(links.out).find(
                  "BIOSTAR.DBO.CLOCK_INSERT ON DBO.TB_EVENT_LOG, WRITES TO SMS: ENABLED"),
              std::string::npos)
        << links.out << links.err;

    const TRun removal =
        Run({"remove-link", "--database", "BioStar", "--trigger", "Clock_Insert", "--yes"});
    EXPECT_EQ(removal.code, cli::kExitOk) << removal.err;
    // The CASE turns NULL into a word, because Value's empty string could also mean a query that
    // failed.
    EXPECT_EQ(Value("SELECT CASE WHEN OBJECT_ID(N'BioStar.dbo.Clock_Insert') IS NULL THEN 'gone' "
                    "ELSE 'there' END"),
              "gone");
}

// A link switched off takes no punch and makes health fail; switched on again it links them again.
TEST_F(RealServerCommandLine, ALinkSwitchedOffAndOnAgainShowsInHealthAndLinksAgain) {
    ASSERT_EQ(Run({"setup", "--database", "BioStar", "--product", "sms", "--device", "suprema",
                   "--interval", "0", "--yes"})
                  .code,
              cli::kExitOk);
    const TRun off =
        Run({"disable-link", "--database", "BioStar", "--trigger", "Clock_Insert", "--yes"});
    ASSERT_EQ(off.code, cli::kExitOk) << off.err;
    const TRun offHealth = Run({"health"});
    EXPECT_EQ(offHealth.code, cli::kExitProblem) << offHealth.out << offHealth.err;
    EXPECT_NE(UpperAscii(offHealth.out).find("CLOCK_INSERT ON DBO.TB_EVENT_LOG, WRITES TO SMS: "
                                             "DISABLED"),
              std::string::npos)
        << offHealth.out;
    Punch("1001", kMorning);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Meldane.dbo.tbl_IO"), "0");

    const TRun on =
        Run({"enable-link", "--database", "BioStar", "--trigger", "Clock_Insert", "--yes"});
    ASSERT_EQ(on.code, cli::kExitOk) << on.err;
    const TRun onHealth = Run({"health"});
    EXPECT_EQ(onHealth.code, cli::kExitOk) << onHealth.out << onHealth.err;
    // The total is 1, not 2: the punch made while the link was off is not caught up when the link
    // comes back, only the new one is written.
    Punch("1001", kTwoMinutesLater);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Meldane.dbo.tbl_IO"), "1");
}

// No link is set up here, so the three punches only lie in the device table. All three count as
// events, but card 1003 belongs to a disabled member, which leaves the two rows of card 1001.
TEST_F(RealServerCommandLine, ATransferFromTheCommandLineWritesTheStoredLog) {
    Punch("1001", kMorning);
    Punch("1001", kTwoMinutesLater);
    Punch("1003", kMorning);
    const TRun transfer = Run(
        {"transfer", "--database", "BioStar", "--product", "sms", "--device", "suprema", "--yes"});
    EXPECT_EQ(transfer.code, cli::kExitOk) << transfer.err;
    EXPECT_EQ(transfer.out, "transfer: done, 3 of 3 events, 2 rows written\n") << transfer.err;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Meldane.dbo.tbl_IO WHERE Member_Ref = 1"), "2");
}

// Each kind's punches: one on 1 March, two on 2 March, of member 1001 (student 1001 too).
struct TKindCase {
    const char* device;
    const char* database;
    const char* product;
    const char* table;  // where the product's rows land
    const char* setup;  // a device table the shared ones lack
    const char* punches;
};

// The same three moments in each device's own form: Clock 6000 keeps minutes after midnight, so
// 480 is 08:00 and 482 is 08:02, while the others keep a date and time or a time text.
const TKindCase kKinds[] = {
    {"toosun", "Orlest", "sms", "Meldane.dbo.tbl_IO", "",
     "INSERT INTO Orlest.dbo.TblLogs ([DateTime], UserId, DevID) SELECT '20240301 08:00', 1001, 1 "
     "UNION ALL SELECT '20240302 08:00', 1001, 1 UNION ALL SELECT '20240302 08:02', 1001, 1"},
    {"clock6000", "Meldane", "sms", "Meldane.dbo.tbl_IO", "",
     "INSERT INTO Meldane.dbo.tbl_ClockRecord (Clock_BarCode, Clock_BDate, Clock_BTime, "
     "Clock_BRdrCode) SELECT N'1001', N'2024/03/01', 480, N'1' UNION ALL SELECT N'1001', "
     "N'2024/03/02', 480, N'1' UNION ALL SELECT N'1001', N'2024/03/02', 482, N'1'"},
    {"elmosanat", "Elmosanat", "school", "Quilbet.dbo.Ans_IO", test::kStagingTable,
     "INSERT INTO Elmosanat.dbo.ClockRecord (Device, Card, [Date], [Time]) SELECT N'1', N'1001', "
     "N'2024/03/01', '08:00' UNION ALL SELECT N'1', N'1001', N'2024/03/02', '08:00' UNION ALL "
     "SELECT N'1', N'1001', N'2024/03/02', '08:02'"},
};

class KindsOnTheCommandLine : public RealServerCommandLine,
                              public testing::WithParamInterface<TKindCase> {};

// From a first date only that date's punches and later ones; then, without one, the rest.
TEST_P(KindsOnTheCommandLine, ATransferFromAFirstDateWritesThatDateOnAndTheRestLater) {
    const TKindCase& kind = GetParam();
    // An empty string means that the shared tables are enough for this kind.
    if (*kind.setup) {
        ASSERT_EQ(test::RunBatches(Conn(), kind.setup), "");
    }
    ASSERT_EQ(test::RunBatches(Conn(), kind.punches), "");
    const std::vector<std::string> transfer = {"transfer",  "--database", kind.database,
                                               "--product", kind.product, "--device",
                                               kind.device, "--yes"};
    std::vector<std::string> fromADate = transfer;
    // The month and day are given without leading zeros on purpose of coverage: the rows are then
    // looked up as 2024/03/01, the padded form the tables hold.
    fromADate.insert(fromADate.end(), {"--from", "2024/3/2"});
    const TRun first = Run(fromADate);
    EXPECT_EQ(first.code, cli::kExitOk) << first.err;
    EXPECT_EQ(first.out, "transfer: done, 2 of 2 events, 2 rows written\n") << first.err;
    EXPECT_EQ(
        Value(std::string("SELECT COUNT(*) FROM ") + kind.table + " WHERE xDate = '2024/03/01'"),
        "0");
    const TRun rest = Run(transfer);
    EXPECT_EQ(rest.code, cli::kExitOk) << rest.err;
    // The second run reads all 3 punches again but adds only the one of 1 March, so the two rows
    // already there are not written twice.
    EXPECT_EQ(rest.out, "transfer: done, 3 of 3 events, 1 rows written\n") << rest.err;
    // One text checks all three rows: the earliest time, the latest time and the sum of Type,
    // where 4 is what three rows of 1, 1 and 2 give.
    EXPECT_EQ(Value(std::string("SELECT MIN(xTime) + ' ' + MAX(xTime) + ' ' + "
                                "CONVERT(varchar(9), SUM([Type])) FROM ") +
                    kind.table),
              "08:00 08:02 4");
}

// The device name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, KindsOnTheCommandLine, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.device); });

}  // namespace
}  // namespace iot
