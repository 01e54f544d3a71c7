// What the command line tells of the links a site runs, and how it brings them up to date, against
// the test server: each link's text (current, older, unknown) and interval, the upgrade's batches,
// output and exit codes, and many sites in one run.
#include "cli/CommandLine.h"

#include "cli/ExitCodes.h"
#include "cli/Sites.h"
#include "links/LinkMarker.h"
#include "links/NeedsCheck.h"
#include "links/ScriptCatalogue.h"
#include "links/SetupCommand.h"
#include "tests/support/CommandRun.h"
#include "tests/support/LinkScripts.h"
#include "tests/support/TdsTestServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace iot {
namespace {

using cli::kExitOk;
using cli::kExitProblem;
using cli::kExitUnreachable;
using Rows = std::vector<std::vector<std::optional<std::string>>>;

using test::TRun;

const TScriptTemplates& Templates() {
    static const TScriptTemplates templates;
    return templates;
}

// The catalog of one device database: table, schema, trigger, target, enabled, created, text.
test::TResultSet Triggers(const std::string& database, Rows rows) {
    return {
        "[" + database + "].sys.triggers",
        {"TableName", "SchemaName", "TriggerName", "Target", "Enabled", "Created", "Definition"},
        std::move(rows)};
}

std::string CurrentText(TScriptId id, std::int32_t interval) {
    return test::TriggerText(id, "BioStar", interval, Templates());
}

std::string OlderText(TScriptId id, std::int32_t interval) {
    return TriggerTextOf(test::ReferenceLinkScript(id, "BioStar", interval));
}

// The batches the upgrade sends for the older link of the site: the check of what it uses, then
// the link as the set-up composes it, in its own database with its own interval.
std::vector<std::string> UpgradeOfOlderLink() {
    std::vector<std::string> batches{
        NeedsCheckOf(TScriptId::qrBioStarToMeldane, "BioStar", Templates())};
    const auto link =
        ComposeLinkBatches(TScriptId::qrBioStarToMeldane, "BioStar", 120, Templates());
    batches.insert(batches.end(), link.begin(), link.end());
    return batches;
}

// Nothing but reads: no batch that changes a database or the connection's.
::testing::AssertionResult OnlyReads(const std::vector<test::TRecordedBatch>& batches) {
    for (const test::TRecordedBatch& batch : batches) {
        for (const char* change : {"INSERT", "UPDATE", "DELETE", "DROP", "use [", "CREATE"}) {
            if (batch.text.find(change) != std::string::npos)
                return ::testing::AssertionFailure() << change << " in:\n" << batch.text;
        }
    }
    return ::testing::AssertionSuccess();
}

class FleetCommandLineTest : public testing::Test {
protected:
    void SetUp() override { FDir.Write("InitPrg.ini", FServer.SettingsIni()); }

    TRun Run(const std::vector<std::string>& arguments) {
        return test::RunCommandLine(arguments, FDir.Path());
    }

    // A site with an older link in BioStar, a current one and a hand-made trigger under a link's
    // name in Orlest.
    void AnswerSiteOfEveryText(test::TTdsTestServer& server) {
        server.AnswerWhen(Triggers(
            "BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "2026-03-01 08:00:00",
                         OlderText(TScriptId::qrBioStarToMeldane, 120)}}));
        server.AnswerWhen(Triggers(
            "Orlest", {{"TblLogs", "dbo", "ToosunTriger", "0", "1", "2026-03-02 08:00:00",
                        CurrentText(TScriptId::qrToosunToMeldane, 0)},
                       {"TblLogs", "dbo", "Toosun_Insert", "1", "1", "2026-03-03 08:00:00",
                        "CREATE TRIGGER [dbo].[Toosun_Insert] ON [dbo].[TblLogs] FOR INSERT AS\r\n"
                        "INSERT INTO Quilbet.dbo.Ans_IO (Kart) SELECT UserId FROM inserted\r\n"}}));
    }

    test::TTdsTestServer FServer;
    test::TTempDir FDir;
};

TEST_F(FleetCommandLineTest, LinksAndHealthTellEachLinksTextAndInterval) {
    AnswerSiteOfEveryText(FServer);
    const TRun links = Run({"links"});
    EXPECT_EQ(links.code, kExitOk) << links.err;
    for (const char* line :
         {"BioStar.dbo.Clock_Insert on dbo.TB_EVENT_LOG, writes to SMS: enabled, created "
          "2026-03-01 08:00:00, older text, interval 120 seconds\n",
          "Orlest.dbo.ToosunTriger on dbo.TblLogs, writes to SMS: enabled, created 2026-03-02 "
          "08:00:00, current text, interval 0 seconds\n",
          "Orlest.dbo.Toosun_Insert on dbo.TblLogs, writes to school: enabled, created 2026-03-03 "
          "08:00:00, unknown text\n"}) {
        EXPECT_NE(links.out.find(line), std::string::npos) << line << "\nin:\n" << links.out;
    }

    const TRun json = Run({"links", "--json"});
    for (const char* part :
         {"\"trigger\": \"Clock_Insert\",", "\"text\": \"older\",\n",
          "\"script\": \"qrBioStarToMeldane\",\n", "\"interval\": 120,\n",
          "\"text\": \"current\",\n", "\"script\": \"qrToosunToMeldane\",\n", "\"interval\": 0,\n",
          "\"text\": \"unknown\",\n          \"script\": null,\n          \"interval\": null,\n"}) {
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\nin:\n" << json.out;
    }

    const TRun health = Run({"health"});
    EXPECT_NE(health.out.find("2026-03-01 08:00:00, older text, interval 120 seconds\n  device"),
              std::string::npos)
        << health.out;
}

// Without --yes the upgrade reads the catalogs only, and prints what it would send for the older
// link; the current link and the unknown trigger get nothing.
TEST_F(FleetCommandLineTest, ADryRunReadsAndPrintsTheBatchesOfEachOlderLink) {
    AnswerSiteOfEveryText(FServer);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"upgrade"}, {"upgrade", "--yes", "--dry-run"}}) {
        FServer.ClearBatches();
        const TRun run = Run(arguments);
        EXPECT_EQ(run.code, kExitOk) << run.err;
        EXPECT_TRUE(OnlyReads(FServer.Batches()));
        std::string expected =
            "dry run: nothing was sent; with --yes the upgrade sends the batches under each "
            "older link\n"
            "-- BioStar.dbo.Clock_Insert on dbo.TB_EVENT_LOG, writes to SMS: older text, interval "
            "120 seconds: would be brought up to date\n";
        for (const std::string& batch : UpgradeOfOlderLink())
            expected += batch + (batch.ends_with('\n') ? "GO\n" : "\nGO\n");
        expected +=
            "-- Orlest.dbo.ToosunTriger on dbo.TblLogs, writes to SMS: current text, interval 0 "
            "seconds: already current\n"
            "-- Orlest.dbo.Toosun_Insert on dbo.TblLogs, writes to school: unknown text: left "
            "alone\n"
            "  its text is none that this program installed\n"
            "dry run: 1 would be brought up to date, 1 already current, 1 left alone\n";
        EXPECT_EQ(run.out, expected);
    }
    const TRun json = Run({"upgrade", "--json"});
    EXPECT_EQ(json.code, kExitOk);
    for (const std::string& part :
         {std::string("\"dry_run\": true,"), std::string("\"action\": \"would_upgrade\","),
          "\"batches\": [\n        \"" + UpgradeOfOlderLink()[0].substr(0, 20),
          std::string("\"action\": \"up_to_date\","), std::string("\"action\": \"left_alone\","),
          std::string("\"all_up_to_date\": true\n}")}) {
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\nin:\n" << json.out;
    }
}

// With --yes only the older link is sent, exactly as the set-up composes it with the interval it
// had; the current link and the unknown trigger are not touched.
TEST_F(FleetCommandLineTest, UpgradeSendsTheOlderLinkOnlyWithItsInterval) {
    AnswerSiteOfEveryText(FServer);
    FServer.AddDatabase("BioStar");
    const TRun run = Run({"upgrade", "--yes"});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(
        run.out,
        "BioStar.dbo.Clock_Insert on dbo.TB_EVENT_LOG, writes to SMS: older text, interval "
        "120 seconds: brought up to date\n"
        "Orlest.dbo.ToosunTriger on dbo.TblLogs, writes to SMS: current text, interval 0 "
        "seconds: already current\n"
        "Orlest.dbo.Toosun_Insert on dbo.TblLogs, writes to school: unknown text: left alone\n"
        "  its text is none that this program installed\n"
        "result: 1 brought up to date, 1 already current, 1 left alone\n");
    std::vector<std::string> sent = test::Texts(FServer.Batches());
    std::erase_if(sent,
                  [](const std::string& b) { return b.find("sys.triggers") != std::string::npos; });
    EXPECT_EQ(sent, UpgradeOfOlderLink());

    const TRun json = Run({"upgrade", "--yes", "--json"});
    EXPECT_NE(json.out.find("\"action\": \"upgraded\","), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"dry_run\": false,"), std::string::npos) << json.out;
}

// A link that cannot be brought up to date says why, keeps the link that was there, and makes the
// exit code 1; a server that cannot be reached makes it 2.
TEST_F(FleetCommandLineTest, AnUpgradeThatFailsSaysWhyAndIsExitCodeOne) {
    FServer.AddDatabase("BioStar");
    FServer.AnswerWhen(Triggers("BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "x",
                                             OlderText(TScriptId::qrBioStarToMeldane, 60)}}));
    FServer.FailWhen(
        test::Failure("CREATE TRIGGER", 2714, "There is already an object named 'Clock_Insert'."));
    const TRun failed = Run({"upgrade", "--yes"});
    EXPECT_EQ(failed.code, kExitProblem);
    EXPECT_EQ(failed.err,
              "error: BioStar.dbo.Clock_Insert on dbo.TB_EVENT_LOG, writes to SMS: older text, "
              "interval 60 seconds: not brought up to date; the link that was there stays\n"
              "  There is already an object named 'Clock_Insert'.\n"
              "  stopped at batch 4 of 5: CREATE TRIGGER [dbo].[Clock_Insert] ON "
              "[dbo].[TB_EVENT_LOG]\n");
    EXPECT_EQ(failed.out, "result: 1 not brought up to date; the link that was there stays\n");
    // The transaction of the replacement cut short is rolled back.
    const auto batches = test::Texts(FServer.Batches());
    EXPECT_EQ(std::count_if(batches.begin(), batches.end(),
                            [](const std::string& b) {
                                return b.find("IF @@TRANCOUNT > 0 ROLLBACK") != std::string::npos;
                            }),
              1);

    FServer.ClearBatches();
    FServer.AnswerWhen(
        {"Need.Kind", {"Kind", "Db", "Obj", "Col"}, {{"T", "Meldane", "tbl_IO", std::nullopt}}});
    const TRun missing = Run({"upgrade", "--yes"});
    EXPECT_EQ(missing.code, kExitProblem);
    EXPECT_NE(missing.err.find("not brought up to date; the link that was there stays\n"
                               "  the server lacks table Meldane.dbo.tbl_IO\n"),
              std::string::npos)
        << missing.err;
    EXPECT_TRUE(OnlyReads(FServer.Batches()));

    std::string unreachable = FServer.SettingsIni();
    unreachable.replace(unreachable.find(test::TTdsTestServer::kPassword), 4, "Nope");
    FDir.Write("InitPrg.ini", unreachable);
    EXPECT_EQ(Run({"upgrade"}).code, kExitUnreachable);
}

// An older link is held back where its set-up would do more than bring it up to date: enable it,
// or drop another link that stands on its table.
TEST_F(FleetCommandLineTest, AnOlderLinkIsHeldBackWhereItsSetUpWouldDoMore) {
    FServer.AnswerWhen(Triggers("BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "0", "x",
                                             OlderText(TScriptId::qrBioStarToMeldane, 60)}}));
    FServer.AnswerWhen(Triggers(
        "Elmosanat", {{"ClockRecord", "dbo", "Elm_Insert", "1", "1", "x", "CREATE TRIGGER x"},
                      {"ClockRecord", "dbo", "Eml_Insert", "0", "1", "x",
                       OlderText(TScriptId::qrElmosanatToMeldane, 60)}}));
    const TRun run = Run({"upgrade", "--yes"});
    EXPECT_EQ(run.code, kExitProblem);
    EXPECT_NE(run.err.find("Clock_Insert on dbo.TB_EVENT_LOG, writes to SMS: older text, interval "
                           "60 seconds: not brought up to date\n  it is disabled"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Eml_Insert on dbo.ClockRecord, writes to SMS: older text, interval 60 "
                           "seconds: not brought up to date\n  its set-up would also drop "
                           "Elmosanat.dbo.Elm_Insert, on the same table"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(OnlyReads(FServer.Batches()));
}

// A settings file of a server that is not there: a port on loopback where nothing listens any
// more.
std::string NobodyListensIni() { return test::TTdsTestServer().SettingsIni(); }

class ManySitesTest : public FleetCommandLineTest {
protected:
    void SetUp() override {
        FleetCommandLineTest::SetUp();
        AnswerSiteOfEveryText(FServer);
        FSiteA = FDir.Write("a.ini", FServer.SettingsIni());
        std::filesystem::create_directory(FDir.Path() / "far");
        FSiteB = FDir.Write("far/b.ini", NobodyListensIni());
    }

    std::string Heading(int number, const std::filesystem::path& settings,
                        const std::string& server) const {
        return "site " + std::to_string(number) + " (" + server + ", " + settings.string() + ")";
    }
    std::string ServerA() const { return "127.0.0.1," + std::to_string(FServer.Port()); }
    std::string ServerB() const {
        const std::string ini = FDir.Read("far/b.ini");
        const std::size_t at = ini.find("Server=") + 7;
        return ini.substr(at, ini.find('\r', at) - at);
    }

    std::filesystem::path FSiteA;
    std::filesystem::path FSiteB;
};

// Each site in turn under its heading, one that does not answer among them; a line for each at
// the end, and the worst exit code.
TEST_F(ManySitesTest, EachSiteRunsInTurnAndTheWorstExitCodeIsTheRuns) {
    const TRun run = Run({"links", "--settings", FSiteA.string(), "--settings", FSiteB.string()});
    EXPECT_EQ(run.code, kExitUnreachable);
    const std::string a = Heading(1, FSiteA, ServerA());
    const std::string b = Heading(2, FSiteB, ServerB());
    const std::size_t first = run.out.find("== " + a + "\n");
    const std::size_t second = run.out.find("== " + b + "\n");
    const std::size_t summary = run.out.find("summary:\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(second, std::string::npos) << run.out;
    ASSERT_NE(summary, std::string::npos) << run.out;
    EXPECT_LT(first, second);
    EXPECT_LT(second, summary);
    // The first site's own output stands under its heading.
    EXPECT_NE(run.out.substr(first, second - first)
                  .find("BioStar.dbo.Clock_Insert on dbo.TB_EVENT_LOG, writes to SMS: enabled"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  " + a + ": exit 0, all well\n  " + b + ": exit 2: "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("site 2 (" + ServerB() + "): error: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("site 1"), std::string::npos) << run.err;

    // A problem at one site and none at the other is exit code 1: the buffet, the product its
    // settings save, has no link.
    const auto buffet =
        FDir.Write("buffet.ini", FServer.SettingsIni() + "[IO]\r\nSoftwareType=2\r\n");
    const TRun problem =
        Run({"links", "--settings", buffet.string(), "--settings", FSiteA.string()});
    EXPECT_EQ(problem.code, kExitProblem) << problem.out;
    EXPECT_NE(problem.out.find(Heading(1, buffet, ServerA()) + ": exit 1: missing: no link"),
              std::string::npos)
        << problem.out;
}

// A sites file lists the settings files, with comments and blank lines, each path taken from the
// file's own folder; the sites of --settings come first.
TEST_F(ManySitesTest, ASitesFileListsTheSettingsFilesFromItsOwnFolder) {
    FDir.Write("far/sites.txt",
               "\xEF\xBB\xBF# the schools of the north\r\n\r\n  b.ini  \r\n"
               "#../a.ini\r\n../a.ini\n");
    const TRun run = Run({"health", "--sites", (FDir.Path() / "far/sites.txt").string(),
                          "--settings", FSiteA.string()});
    EXPECT_EQ(run.code, kExitUnreachable);
    // A listed path is the sites file's folder joined with the line, in the platform's separator.
    const std::filesystem::path listedB = FDir.Path() / "far" / "b.ini";
    const std::filesystem::path listedA = FDir.Path() / "far" / "../a.ini";
    EXPECT_NE(run.out.find("== " + Heading(1, FSiteA, ServerA()) + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("== " + Heading(2, listedB, ServerB()) + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("== " + Heading(3, listedA, ServerA()) + "\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("site 4"), std::string::npos) << run.out;

    const struct {
        const char* text;
        const char* err;
    } refused[] = {{nullptr, "error: the sites file cannot be read: "},
                   {"# nothing yet\r\n\r\n", "error: the sites file lists no settings file: "}};
    for (const auto& sites : refused) {
        const std::filesystem::path file = FDir.Path() / "refused.txt";
        std::filesystem::remove(file);
        if (sites.text) FDir.Write("refused.txt", sites.text);
        const TRun bad = Run({"check", "--sites", file.string()});
        EXPECT_EQ(bad.code, kExitUnreachable);
        EXPECT_EQ(bad.err, sites.err + file.string() + "\n");
    }
    const TRun once = Run({"setup", "--settings", FSiteA.string(), "--settings", FSiteB.string()});
    EXPECT_EQ(once.code, kExitProblem);
    EXPECT_NE(once.err.find("this command takes one settings file"), std::string::npos);
}

// A path as a JSON string holds it: a Windows path's backslashes doubled.
std::string JsonPath(const std::filesystem::path& path) {
    std::string text;
    for (const char c : path.string()) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return text;
}

// With --json the output is one array, each site's own result in it.
TEST_F(ManySitesTest, AsJsonEachSitesResultStandsInOneArray) {
    const TRun run =
        Run({"upgrade", "--json", "--settings", FSiteA.string(), "--settings", FSiteB.string()});
    EXPECT_EQ(run.code, kExitUnreachable);
    EXPECT_EQ(run.err, "");
    for (const std::string& part :
         {"[\n  {\n    \"site\": 1,\n    \"settings\": \"" + JsonPath(FSiteA) + "\",\n",
          "    \"server\": \"" + ServerA() +
              "\",\n    \"exit_code\": 0,\n    \"errors\": [],\n"
              "    \"result\": {\n      \"command\": \"upgrade\",\n      \"dry_run\": true,",
          std::string("        \"action\": \"would_upgrade\","),
          "    \"site\": 2,\n    \"settings\": \"" + JsonPath(FSiteB) + "\",\n",
          std::string("    \"exit_code\": 2,\n    \"errors\": [\n      \"error: "),
          std::string("    \"result\": null\n  }\n]\n")}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\nin:\n" << run.out;
    }
}

TEST(SitesFile, ListsItsSettingsFiles) {
    const std::filesystem::path folder = std::filesystem::path("/srv") / "sites";
    const struct {
        const char* text;
        std::vector<std::filesystem::path> listed;
    } cases[] = {
        {"", {}},
        {"# only a comment\n\n   \n", {}},
        {"a.ini", {folder / "a.ini"}},
        {"\xEF\xBB\xBF a.ini \r\n\tsub/b.ini\r\n", {folder / "a.ini", folder / "sub/b.ini"}},
        {"/etc/iot/c.ini\n  # a.ini\n", {"/etc/iot/c.ini"}},
        {"دبستان/InitPrg.ini\n", {folder / std::filesystem::path(u8"دبستان/InitPrg.ini")}},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::ListedSettings(c.text, folder), c.listed) << c.text;
}

}  // namespace
}  // namespace iot
