// The command line's set-up, transfer and removal on a real server (or another engine that
// speaks TDS and runs T-SQL): the link it installs writes punches, the transfer writes the stored
// log. Runs only when IOTORVISK_TEST_INI names a settings file of a disposable server.
#include "cli/CommandLine.h"

#include "cli/ExitCodes.h"
#include "data/TextUtil.h"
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

constexpr int kTimeoutSeconds = 120;
// 2025-03-07 08:00:00 and two minutes later, in the device log's seconds since 1970.
constexpr char kMorning[] = "1741334400";
constexpr char kTwoMinutesLater[] = "1741334520";

struct TRun {
    int code;
    std::string out;
    std::string err;
};

class RealServerCommandLine : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv(test::kRealServerIni))
            GTEST_SKIP() << test::kRealServerIni << " is not set";
        ASSERT_EQ(test::RealServer().failure, "");
        ASSERT_EQ(test::RunBatches(Conn(), test::kFreshTables), "");
        std::ifstream ini(std::getenv(test::kRealServerIni), std::ios::binary);
        std::ostringstream text;
        text << ini.rdbuf();
        FDir.Write("InitPrg.ini", text.str());
    }

    static TConnection& Conn() { return test::RealServer().connection; }

    TRun Run(std::vector<std::string> arguments) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = cli::RunCommandLine(arguments, FDir.Path(), out, err);
        return {code, out.str(), err.str()};
    }

    static std::string Value(const std::string& query) {
        const TQueryResult answer = Conn().Query(query, kTimeoutSeconds);
        EXPECT_TRUE(answer.outcome.ok) << answer.outcome.error;
        return answer.rows.empty() ? std::string() : TextAt(answer.rows.front(), 0);
    }

    static void Punch(const char* card, const char* moment) {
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
    EXPECT_EQ(Value("SELECT CASE WHEN OBJECT_ID(N'BioStar.dbo.Clock_Insert') IS NULL THEN 'gone' "
                    "ELSE 'there' END"),
              "gone");
}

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

}  // namespace
}  // namespace iot
