// A site's links told apart and brought up to date on a real server: a link of each earlier
// generation's text, a current one and a trigger made by hand under a link's name, then `upgrade`
// while the device software stores punches. Runs only on the disposable server that
// IOTORVISK_TEST_INI names.

#include "cli/CommandLine.h"
#include "cli/ExitCodes.h"
#include "data/BatchRunner.h"
#include "data/TextUtil.h"
#include "links/DeviceDatabases.h"
#include "links/InstalledLinks.h"
#include "links/LinkInterval.h"
#include "links/SetupCommand.h"
#include "tests/support/CommandRun.h"
#include "tests/support/DeviceSession.h"
#include "tests/support/LinkScripts.h"
#include "tests/support/RealServerSuite.h"
#include "tests/support/SeededPunches.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace iot {
namespace {

constexpr int kTimeoutSeconds = 120;
constexpr std::int32_t kOlderInterval = 120;

::testing::AssertionResult Check(const std::string& batch) {
    return test::CheckBatch(batch, kTimeoutSeconds);
}

using test::TRun;

// The command line with the suite's own settings file and, after them, `more` options.
TRun RunCommand(std::vector<std::string> arguments, const std::vector<std::string>& more = {}) {
    arguments.insert(arguments.end(), {"--settings", std::getenv(test::kRealServerIni)});
    arguments.insert(arguments.end(), more.begin(), more.end());
    const test::TTempDir programDirectory;
    return test::RunCommandLine(arguments, programDirectory.Path());
}

// The trigger as the catalog keeps it: which object it is, when it was made, its text.
struct TTriggerState {
    std::string objectId;
    std::string created;
    std::string text;
    bool operator==(const TTriggerState&) const = default;
};

std::optional<TTriggerState> StateOf(const std::string& database, const std::string& trigger) {
    const TQueryResult answer = test::RealServer().connection.Query(
        "SELECT CONVERT(nvarchar(20), Triggers.object_id), "
        "CONVERT(nvarchar(30), Triggers.create_date, 121), Modules.definition FROM [" +
            database + "].sys.triggers AS Triggers JOIN [" + database +
            "].sys.sql_modules AS Modules ON Modules.object_id = Triggers.object_id WHERE "
            "Triggers.name = N'" +
            trigger + "'",
        kTimeoutSeconds);
    if (!answer.outcome.ok || answer.rows.size() != 1) return std::nullopt;
    const TRow& row = answer.rows.front();
    return TTriggerState{TextAt(row, 0), TextAt(row, 1), TextAt(row, 2)};
}

const TInstalledLink* Find(const std::vector<TInstalledLink>& links, const std::string& trigger) {
    const auto found = std::find_if(links.begin(), links.end(), [&](const TInstalledLink& link) {
        return SameIgnoringCase(link.trigger, trigger);
    });
    return found == links.end() ? nullptr : &*found;
}

std::vector<TInstalledLink> ListedLinks() {
    std::vector<TInstalledLink> links;
    for (const TDatabaseLinks& database : ListInstalledLinks(
             DeviceDatabases(), test::SuiteTemplates(), test::RealServer().connection))
        links.insert(links.end(), database.links.begin(), database.links.end());
    return links;
}

::testing::AssertionResult HasRowsOfCard(int expected) {
    const std::string count = std::to_string(expected);
    return Check(
        "DECLARE @n int\nSET @n = (SELECT COUNT(*) FROM Meldane.dbo.tbl_IO WHERE Kart = "
        "N'1001')\nIF @n <> " +
        count + " RAISERROR(N'%d rows of card 1001 where " + count + " were expected', 16, 1, @n)");
}

// Card 1001 every two minutes from 08:00, 200 a day: each one passes the older link's gate.
std::vector<test::TEvent> PunchesTwoMinutesApart(int punches) {
    std::vector<test::TEvent> punched;
    for (int i = 0; i < punches; ++i)
        punched.push_back({0, 1 + i / 200, (8 * 60 + 2 * (i % 200)) * 60, 0});
    return punched;
}

// Each generation of older links, as an earlier version of the program installed them.
class Fleet : public test::TRealServerTest, public testing::WithParamInterface<std::string_view> {
protected:
    void SetUp() override {
        test::TRealServerTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(test::RunBatches(test::RealServer().connection, test::kFreshTables), "");
        InstallOlderLink();
        TBatchRunner runner(test::RealServer().connection);
        runner.RunBatches(
            ComposeLinkBatches(TScriptId::qrToosunToMeldane, "Orlest", 0, test::SuiteTemplates()),
            TAfterFailure::kStop);
        ASSERT_FALSE(runner.Failed()) << runner.ErrorLog();
        ASSERT_TRUE(Check("use [Orlest]"));
        ASSERT_TRUE(
            Check("CREATE TRIGGER [dbo].[Toosun_Insert] ON [dbo].[TblLogs] FOR INSERT AS\r\n"
                  "BEGIN\r\n    -- The site's own check of each punch.\r\n"
                  "    SET NOCOUNT ON\r\nEND\r\n"));
    }

    // The BioStar link as an earlier version installed it, put in place of the one there in one
    // transaction, as a site's own staff would: a device that stores punches meanwhile loses none
    // of them.
    void InstallOlderLink() {
        std::vector<std::string> batches = SplitScriptBatches(test::ReferenceLinkScript(
            TScriptId::qrBioStarToMeldane, "BioStar", kOlderInterval, GetParam()));
        batches.insert(batches.begin() + 1, "BEGIN TRANSACTION");
        batches.push_back("COMMIT TRANSACTION");
        TBatchRunner runner(test::RealServer().connection);
        runner.RunBatches(batches, TAfterFailure::kStop);
        ASSERT_FALSE(runner.Failed()) << runner.ErrorLog();
    }
};

TEST_P(Fleet, EachLinkIsToldByItsTextAndTheOlderOneIsBroughtUpToDateWithItsInterval) {
    const std::vector<TInstalledLink> before = ListedLinks();
    const struct {
        const char* trigger;
        TLinkText text;
        std::optional<std::int32_t> interval;
    } expected[] = {{"Clock_Insert", TLinkText::kOlder, kOlderInterval},
                    {"ToosunTriger", TLinkText::kCurrent, 0},
                    {"Toosun_Insert", TLinkText::kUnknown, std::nullopt}};
    for (const auto& link : expected) {
        const TInstalledLink* listed = Find(before, link.trigger);
        ASSERT_NE(listed, nullptr) << link.trigger;
        EXPECT_EQ(listed->identity.text, link.text) << link.trigger;
        EXPECT_EQ(listed->identity.interval, link.interval) << link.trigger;
    }
    const TRun links = RunCommand({"links"});
    // Names as the server spells them: an engine may keep them in lower case.
    EXPECT_NE(UpperAscii(links.out).find(
                  "BIOSTAR.DBO.CLOCK_INSERT ON DBO.TB_EVENT_LOG, WRITES TO SMS: ENABLED"),
              std::string::npos)
        << links.out;
    EXPECT_NE(links.out.find(", older text, interval 120 seconds\n"), std::string::npos);
    EXPECT_NE(links.out.find(", current text, interval 0 seconds\n"), std::string::npos);
    EXPECT_NE(links.out.find(", unknown text\n"), std::string::npos);
    const std::optional<TTriggerState> handMade = StateOf("Orlest", "Toosun_Insert");
    ASSERT_TRUE(handMade);

    // The upgrade, again and again, while the device stores a punch a statement; the older link
    // comes back before each. The device goes on until an upgrade ran while it stored punches,
    // however fast either of them is; its punches are a cap it never reaches.
    constexpr int kPunches = 4000;
    test::TDeviceSession device("BioStar", test::kSuprema, PunchesTwoMinutesApart(kPunches));
    int upgrades = 0;
    int overlapped = 0;  // upgrades while which the device stored punches
    while (!device.Done() && (upgrades < 2 || overlapped == 0)) {
        InstallOlderLink();
        const int stored = device.Stored();
        const TRun upgrade = RunCommand({"upgrade", "--yes"});
        ASSERT_EQ(upgrade.code, cli::kExitOk) << upgrade.out << upgrade.err;
        ASSERT_NE(upgrade.out.find("older text, interval 120 seconds: brought up to date\n"),
                  std::string::npos)
            << upgrade.out;
        ++upgrades;
        if (device.Stored() > stored) ++overlapped;
    }
    device.Stop();
    device.Join();
    ASSERT_EQ(device.Failure(), "");
    EXPECT_GE(overlapped, 1) << "no upgrade ran while the device stored its punches";
    EXPECT_TRUE(HasRowsOfCard(device.Stored()));

    // The link is current, its gate reads the seconds it had, and the trigger made by hand is
    // the one that was there.
    const std::vector<TInstalledLink> after = ListedLinks();
    const TInstalledLink* upgraded = Find(after, "Clock_Insert");
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(upgraded->identity.text, TLinkText::kCurrent);
    EXPECT_EQ(upgraded->identity.interval, kOlderInterval);
    const std::optional<TTriggerState> now = StateOf("BioStar", "Clock_Insert");
    ASSERT_TRUE(now);
    EXPECT_NE(now->text.find("IF " + IntervalCondition(kOlderInterval)), std::string::npos);
    EXPECT_NE(now->text.find("SET @Interval = 120\r\n"), std::string::npos);
    EXPECT_EQ(StateOf("Orlest", "Toosun_Insert"), handMade);

    // A second upgrade finds nothing to do and changes nothing.
    const TRun again = RunCommand({"upgrade", "--yes"});
    EXPECT_EQ(again.code, cli::kExitOk) << again.err;
    EXPECT_NE(again.out.find("result: 2 already current, 1 left alone\n"), std::string::npos)
        << again.out;
    EXPECT_EQ(StateOf("BioStar", "Clock_Insert"), now);
    EXPECT_EQ(StateOf("Orlest", "Toosun_Insert"), handMade);
}

// Two sites, one of which does not answer: the other's links are listed all the same, each site
// says how it went, and the run ends with the worse exit code.
TEST_P(Fleet, ASiteThatDoesNotAnswerDoesNotStopTheOthers) {
    const test::TTempDir dir;
    const std::filesystem::path gone = dir.Write(
        "gone.ini", "[DataBase]\r\nServer=127.0.0.1,1\r\nType=SQL\r\nUser=sa\r\nPass=x\r\n");
    const TRun run = RunCommand({"links"}, {"--settings", gone.string()});
    EXPECT_EQ(run.code, cli::kExitUnreachable);
    const std::size_t first = run.out.find("== site 1 (");
    const std::size_t second = run.out.find("== site 2 (127.0.0.1,1, " + gone.string() + ")\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(second, std::string::npos) << run.out;
    EXPECT_NE(run.out.substr(first, second - first).find(", older text, interval 120 seconds\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find(": exit 0, all well\n  site 2 (127.0.0.1,1, " + gone.string() + "): exit 2: "),
        std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(EveryOlderGeneration, Fleet,
                         testing::ValuesIn(test::kOlderLinkGenerations),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace iot
