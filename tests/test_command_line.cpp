// The command line against the test server: its output, JSON and exit codes, without a window.
#include "cli/CommandLine.h"

#include "cli/ExitCodes.h"
#include "cli/Json.h"
#include "tests/support/CommandRun.h"
#include "tests/support/LinkScripts.h"
#include "tests/support/ReadOnlyCheck.h"
#include "tests/support/TdsTestServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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

// The catalog of one device database: table, schema, trigger, target, enabled, created and the
// trigger's text, which a row may leave out.
test::TResultSet Triggers(const std::string& database, Rows rows) {
    // A row written with six cells gets an empty optional as its seventh, so its width matches the
    // seven column names below. The Orlest row of the disabled-link test ends at its created cell
    // "x" and so has a NULL Definition.
    for (auto& row : rows) row.resize(7);
    return {
        "[" + database + "].sys.triggers",
        {"TableName", "SchemaName", "TriggerName", "Target", "Enabled", "Created", "Definition"},
        std::move(rows)};
}

// GoogleTest builds a new fixture for each test, so the server's answers, its recorded batches and
// the settings folder of one test do not reach the next. Within a test they do add up: several
// runs share one server, and a test that counts batches per run has to clear them between runs.
class CommandLineTest : public testing::Test {
protected:
    // The server part has to come from FServer, as the port is known only once that object exists.
    // SoftwareType=0 is the saved product: a bare `check` then answers for SMS, and SoftwareType=1
    // makes the school product the expected one. Tests that need another product, or none, write
    // the file again.
    void SetUp() override { WriteSettings(FServer.SettingsIni() + "[IO]\r\nSoftwareType=0\r\n"); }

    void WriteSettings(const std::string& text) { FDir.Write("InitPrg.ini", text); }

    // The arguments go in without a program name. The folder passed along is where the command
    // finds InitPrg.ini when no --settings is given, which is why most tests name no settings
    // file.
    TRun Run(const std::vector<std::string>& arguments) {
        return test::RunCommandLine(arguments, FDir.Path());
    }

    // A Suprema link to the SMS product in BioStar, and the answers of its reads: its last three
    // days to 2026-03-07 (1404/12/16) day by day.
    void AnswerHealthyLink() {
        // Each answer is keyed by a piece of the batch text, followed by its column names and
        // rows. The trigger's text is made from the templates with an interval of 60, and that is
        // what lets `health` report "current text, interval 60 seconds"; a text written by hand
        // here would stop matching as soon as a template changes.
        FServer.AnswerWhen(Triggers(
            "BioStar", {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "2026-03-01 08:00:00",
                         test::TriggerText(TScriptId::qrBioStarToMeldane, "BioStar", 60,
                                           TScriptTemplates())}}));
        // LastShown is NULL, so the moment has no display text of its own here. The output still
        // says 1404/12/16 08:05 because the "AS Moments" answer below pairs the same moment with
        // that text.
        FServer.AnswerWhen({"ISNULL(SUM(CASE WHEN Cards.IsToday",
                            {"LastMoment", "LastShown", "Today"},
                            {{"2026-03-07 08:05:00", std::nullopt, "12"}}});
        FServer.AnswerWhen(
            {"AS LastWritten", {"Written", "LastWritten"}, {{"10", "1404/12/16 08:05"}}});
        // The total of 2 is repeated on both rows, as a window count gives it, and is what the
        // "unmatched cards" line prints. Reason D comes out as "the person is disabled" and N as
        // "no person has this card".
        FServer.AnswerWhen({"COUNT(*) OVER () AS Unmatched",
                            {"Card", "Punches", "LastMoment", "LastShown", "Reason", "Unmatched"},
                            {{"1003", "2", "2026-03-07 07:55:00", std::nullopt, "D", "2"},
                             {"2001", "1", "2026-03-06 07:40:00", std::nullopt, "N", "2"}}});
        // Two moments have a display text here, and 2026-03-06 07:40:00 of card 2001 has none.
        // That card therefore shows the server's own form of the moment, while card 1003 shows
        // 1404/12/16 07:55.
        FServer.AnswerWhen({"AS Moments",
                            {"Moment", "Shown"},
                            {{"2026-03-07 08:05:00", "1404/12/16 08:05"},
                             {"2026-03-07 07:55:00", "1404/12/16 07:55"}}});
        // The last day repeats the 12 punches and 2 unmatched cards of the answers above, so the
        // day table agrees with the summary lines. Rows run from the oldest day to the newest, the
        // order in which they are printed.
        FServer.AnswerWhen(
            {"Cards.DayIndex",
             {"DayDate", "Punches", "Unmatched"},
             {{"2026-03-05", "0", "0"}, {"2026-03-06", "1", "1"}, {"2026-03-07", "12", "2"}}});
        // The written rows come from a read of their own and meet the punches by date: 2026-03-07
        // has 12 punches in the answer above and 10 written here, which gives the line "12
        // punches, 2 unmatched, 10 written".
        FServer.AnswerWhen({"Daily.Written",
                            {"DayDate", "Written"},
                            {{"2026-03-05", "0"}, {"2026-03-06", "0"}, {"2026-03-07", "10"}}});
    }

    // The batch sent that holds `part`, or an empty text.
    std::string SentWith(const std::string& part) const {
        // The first match wins, so after two runs that send the same kind of batch the older one
        // is returned. Clear the server's batches before a run whose batch is to be looked up.
        for (const std::string& batch : test::Texts(FServer.Batches()))
            if (batch.find(part) != std::string::npos) return batch;
        return {};
    }

    test::TTdsTestServer FServer;
    test::TTempDir FDir;
};

TEST_F(CommandLineTest, HelpAndMistakesNeedNoServer) {
    // The `out` and `err` texts are parts to be found somewhere in their stream, not the whole of
    // it, so help texts can grow without touching this table.
    struct TCase {
        std::vector<std::string> arguments;
        int code;
        const char* out;
        const char* err;
    };
    // A mistake in the arguments gives kExitProblem, unlike a settings or connection problem,
    // which gives kExitUnreachable. The day counts 0 and 91 lie just outside the accepted range of
    // 1 to 90. IOT_VERSION has to be a string literal, since it is joined to its neighbours by the
    // preprocessor's literal concatenation.
    const TCase cases[] = {
        {{}, kExitOk, "Commands:\n  health", ""},
        {{"--help"}, kExitOk, "  check", ""},
        {{"health", "--help"}, kExitOk, "  --json", ""},
        {{"check", "--help"}, kExitOk, "  --device suprema|toosun|clock6000|elmosanat", ""},
        {{"--help"}, kExitOk, "  remove-users  empty the device software's user table", ""},
        {{"remove-link", "--help"}, kExitOk, "  --trigger NAME", ""},
        {{"setup", "--help"}, kExitOk, "  --yes", ""},
        {{"repair"}, kExitProblem, "", "unknown command \"repair\""},
        {{"links", "--jsn"}, kExitProblem, "", "unknown option \"--jsn\""},
        {{"health", "--timeout"}, kExitProblem, "", "needs a value (SECONDS)"},
        {{"health", "--timeout", "soon"}, kExitProblem, "", "--timeout needs a whole number"},
        {{"health", "--days", "0"}, kExitProblem, "", "--days needs a whole number of days from 1"},
        {{"health", "--days", "91"}, kExitProblem, "", "of days from 1 to 90"},
        {{"health", "--days", "a week"}, kExitProblem, "", "of days from 1 to 90"},
        {{"links", "extra"}, kExitProblem, "", "unexpected argument \"extra\""},
        {{"--version"}, kExitOk, "IOTorvisk " IOT_VERSION "\n", ""},
        {{"-V"}, kExitOk, "IOTorvisk " IOT_VERSION "\n", ""},
        {{"--help"}, kExitOk, "IOTorvisk --version (or -V) prints the program's version.", ""},
    };
    for (const TCase& c : cases) {
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    // The count covers all the runs of the loop, because the server is never cleared in between:
    // one batch from any case would show here.
    EXPECT_EQ(FServer.Batches().size(), 0u);
}

// An argument that is no UTF-8 is refused before anything is read, sent or printed.
TEST_F(CommandLineTest, AnArgumentThatIsNotUtf8IsRefused) {
    // The first element spells out its type because the element type of the braced list is deduced
    // from it; the plain braces after it could not supply one. 0xD3 opens a two-byte UTF-8
    // sequence and "S" cannot continue it, while 0xFF occurs nowhere in UTF-8. Both hex escapes
    // end where they should, as neither "S" nor "." is a hex digit.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"remove-users", "--database", "Bio\xD3Star", "--any-database",
                                   "--json"},
          {"remove-users", "--database", "Bio\xD3Star", "--any-database", "--yes"},
          {"health", "--settings", "\xFF.ini"}}) {
        const TRun run = Run(arguments);
        // The code is that of an unusable setup, not the kExitProblem of a mistyped option.
        // Standard output stays empty even for the run with --json, so a reader of the JSON gets
        // nothing to parse and has to look at the exit code.
        EXPECT_EQ(run.code, kExitUnreachable);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("takes UTF-8 text only"), std::string::npos) << run.err;
    }
    EXPECT_EQ(FServer.Connections(), 0);
}

TEST(JsonWriter, WritesValidUtf8Always) {
    std::ostringstream out;
    {
        // The inner block ends the writer's life before the text is compared, so the comparison
        // sees the output whole, with its closing line break.
        cli::TJsonWriter json(out);
        json.String("Bio\xD3Star \"\xD8\xB3\"");
    }
    EXPECT_EQ(out.str(), "\"Bio\xEF\xBF\xBDStar \\\"\xD8\xB3\\\"\"\n");
}

TEST_F(CommandLineTest, AMissingSettingsFileOrServerIsExitCodeTwoAndThePasswordStaysUnsaid) {
    // The path given with --settings replaces the default file: InitPrg.ini from SetUp is present
    // and good, yet the run fails and names Other.ini.
    const TRun missing = Run({"health", "--settings", (FDir.Path() / "Other.ini").string()});
    EXPECT_EQ(missing.code, kExitUnreachable);
    EXPECT_NE(
        missing.err.find("settings file was not found: " + (FDir.Path() / "Other.ini").string()),
        std::string::npos)
        << missing.err;

    std::string wrongPassword = FServer.SettingsIni();
    // Four characters of the password are swapped for four others and the rest stays, so the
    // settings keep their form and only the login fails. Should the password not be in the text,
    // find gives npos and replace throws, which ends the test instead of letting it run on with a
    // good login.
    wrongPassword.replace(wrongPassword.find(test::TTdsTestServer::kPassword), 4, "Nope");
    WriteSettings(wrongPassword);
    for (const char* command : {"health", "links", "check"}) {
        const TRun refused = Run({command});
        EXPECT_EQ(refused.code, kExitUnreachable) << command;
        EXPECT_NE(refused.err.find("cannot connect to the server"), std::string::npos)
            << refused.err;
        // Both streams are joined before the search, so the password that was tried may show up
        // neither in the normal output nor in the error text.
        EXPECT_EQ((refused.out + refused.err).find("Nope;Pass1"), std::string::npos);
    }
}

bool IsAscii(const std::string& text) {
    // The cast matters where char is signed: the byte 0xD8 would be -40 there, which is less than
    // 0x80, and every non-ASCII text would pass as ASCII.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A failed connection names the server, the login and the database, then says why in plain words
// and what the driver said, in English.
TEST_F(CommandLineTest, AConnectionThatFailsSaysWhereAndWhy) {
    // The name given here becomes the database of the settings, and it has to come back in the
    // "database:" line of the message.
    std::string wrongPassword = FServer.SettingsIni("Meldane");
    wrongPassword.replace(wrongPassword.find(test::TTdsTestServer::kPassword), 4, "Nope");
    WriteSettings(wrongPassword);
    const TRun run = Run({"links"});
    EXPECT_EQ(run.code, kExitUnreachable);
    // The comparison is anchored at the start, so the order of the lines is fixed: place, login,
    // database, reason, then the driver's words. What follows the driver's sentence is left open.
    // The port changes with the server object and is put in at run time.
    EXPECT_TRUE(run.err.starts_with(
        "error: cannot connect to the server\n"
        "  server: 127.0.0.1," +
        std::to_string(FServer.Port()) +
        "\n"
        "  login: SQL Server login sa\n"
        "  database: Meldane\n"
        "  reason: the server refused the login: the user name or the password is wrong, or the "
        "server does not take this kind of login\n"
        "  the driver said: Login failed for user 'sa'."))
        << run.err;
    EXPECT_TRUE(IsAscii(run.err)) << run.err;
}

// What keeps the settings from saying how to connect has its own message, before any connection
// is tried; a dry run that the command would stop there stops too.
TEST_F(CommandLineTest, ASettingsProblemSaysWhatItIs) {
    const std::string path = (FDir.Path() / "InitPrg.ini").string();
    // The line holds the address and port of the running server, so the case with the bad Type
    // could reach it if the command went on. The zero connections at the end would then fail.
    const std::string server = "Server=127.0.0.1," + std::to_string(FServer.Port()) + "\r\n";
    struct TCase {
        std::string file;  // empty: none
        std::string err;
    };
    // The files get one step further each time: no file, no [DataBase] section, a section without
    // a Server, and a Server with a Type that is not accepted. Each stops at its own message.
    const TCase cases[] = {
        {"", "error: the settings file was not found: " + path + "\n"},
        {"[IO]\r\nSoftwareType=0\r\n",
         "error: the settings file " + path +
             " has no [DataBase] section, which names the server to connect to\n"},
        {"[DataBase]\r\nType=SQL\r\n[IO]\r\nSoftwareType=0\r\n",
         "error: the [DataBase] section of the settings file " + path + " names no Server\n"},
        {"[DataBase]\r\n" + server + "Type=SQLAuth\r\n",
         "error: the [DataBase] section of the settings file " + path +
             " has Type=SQLAuth; it takes WIN (a Windows login) or SQL (a SQL Server login)\n"},
    };
    // Reads, changes with and without --yes, an explicit dry run and --json are all in the list.
    // Commands without --yes matter as much as the others: they would send nothing anyway, but
    // still have to report the settings problem instead of listing batches.
    const std::vector<std::vector<std::string>> commands = {
        {"health"},
        {"links", "--json"},
        {"check"},
        {"setup", "--database", "BioStar", "--product", "sms", "--device", "suprema"},
        {"setup", "--database", "BioStar", "--product", "sms", "--device", "suprema", "--yes"},
        {"transfer", "--database", "BioStar", "--product", "sms", "--device", "suprema",
         "--dry-run"},
        {"remove-users", "--database", "BioStar"},
        {"remove-link", "--database", "BioStar", "--trigger", "Clock_Insert", "--json"},
    };
    for (const TCase& c : cases) {
        // The file is removed before each case so that the case without a file does not find the
        // one from SetUp or from the case before. Four files and eight commands make 32 runs.
        std::filesystem::remove(FDir.Path() / "InitPrg.ini");
        if (!c.file.empty()) WriteSettings(c.file);
        for (const std::vector<std::string>& command : commands) {
            const TRun run = Run(command);
            EXPECT_EQ(run.code, kExitUnreachable) << command.front() << ": " << run.err;
            // The whole error text is compared, so a second message or a connection error after
            // the first one fails the test too.
            EXPECT_EQ(run.err, c.err) << command.front();
            EXPECT_EQ(run.out, "") << command.front();
        }
    }
    EXPECT_EQ(FServer.Connections(), 0);
}

TEST_F(CommandLineTest, HealthShowsEveryReadAndReadsOnly) {
    AnswerHealthyLink();
    const TRun run = Run({"health"});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    // The full output is fixed here, order and plurals included: card 1003 has "2 punches" and
    // card 2001 "1 punch". No "each day" part appears although the day answers are there, since
    // the run has no --days and no day read failed.
    EXPECT_EQ(
        run.out,
        "BioStar.dbo.Clock_Insert on dbo.TB_EVENT_LOG, writes to SMS: enabled, created "
        "2026-03-01 08:00:00, current text, interval 60 seconds\n"
        "  device table: last punch 1404/12/16 08:05, 12 punches today\n"
        "  attendance rows: 10 written by links or transfers today, the latest 1404/12/16 08:05\n"
        "  unmatched cards of the last 7 days: 2\n"
        "    1003  2 punches, last 1404/12/16 07:55: the person is disabled\n"
        "    2001  1 punch, last 2026-03-06 07:40:00: no person has this card\n"
        "result: every link is enabled and working\n");
    // ChangeIn has to give an empty text for each recorded batch, so a statement that changes
    // something fails the test even if the report comes out right.
    for (const test::TRecordedBatch& batch : FServer.Batches())
        EXPECT_EQ(test::ChangeIn(batch.text), "") << batch.text;
    // The texts are kept in a local because `device` is an iterator into them and is still used in
    // the last check.
    const auto batches = test::Texts(FServer.Batches());
    const auto device = std::find_if(batches.begin(), batches.end(), [](const std::string& b) {
        return b.find("AS IsToday") != std::string::npos;
    });
    // An ASSERT rather than an EXPECT: the next check dereferences the iterator, which must not
    // happen at the end of the list.
    ASSERT_NE(device, batches.end());
    EXPECT_NE(device->find("FROM [BioStar].[dbo].[TB_EVENT_LOG] AS Log\r\n"
                           "    WHERE Log.nDateTime >= @SinceSecond"),
              std::string::npos)
        << *device;
}

TEST_F(CommandLineTest, HealthAsJson) {
    AnswerHealthyLink();
    const TRun run = Run({"health", "--json"});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    // The parts include their indentation, so they also fix the nesting. Reasons are given as the
    // codes "disabled" and "no_person" instead of the sentences of the text output, and
    // "all_working" is followed by the closing brace in the first column, which makes it the last
    // member of the outer object.
    for (const char* part :
         {"\"links\": [\n    {\n      \"database\": \"BioStar\",\n      \"schema\": \"dbo\",",
          "\"product\": \"SMS\",", "\"state\": \"enabled\",",
          "\"device\": {\n        \"last_punch\": \"1404/12/16 08:05\",\n        "
          "\"punches_today\": 12\n      },",
          "\"attendance\": {\n        \"written_today\": 10,", "\"total\": 2,",
          "\"reason\": \"disabled\"", "\"reason\": \"no_person\"", "\"unreadable_databases\": [],",
          "\"missing_product\": null,", "\"all_working\": true\n}\n"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\nin:\n" << run.out;
    }
}

// The days are in the JSON always, in the text only with --days; either way the reads are one
// of the device table and one of the product's, bounded by their own time columns.
TEST_F(CommandLineTest, HealthShowsEachDayWithDaysAndInTheJson) {
    AnswerHealthyLink();
    // Three days are asked for because the fixture answers three. Their dates come out in the
    // Shamsi calendar: 2026-03-05 is shown as 1404/12/14 and 2026-03-07 as 1404/12/16.
    const TRun text = Run({"health", "--days", "3"});
    EXPECT_EQ(text.code, kExitOk) << text.err;
    EXPECT_NE(text.out.find("unmatched cards of the last 7 days: 2\n"), std::string::npos);
    EXPECT_NE(text.out.find("  each day:\n"
                            "    1404/12/14: 0 punches, 0 unmatched, 0 written\n"
                            "    1404/12/15: 1 punch, 1 unmatched, 0 written\n"
                            "    1404/12/16: 12 punches, 2 unmatched, 10 written\n"
                            "result: every link is enabled and working\n"),
              std::string::npos)
        << text.out;
    const std::string punches = SentWith("Cards.DayIndex");
    // The span counts today as one of its days: for --days 3 the start is today plus 1 - 3, so two
    // days back, which gives 5, 6 and 7 March when today is the 7th.
    for (const char* part : {"SET @SpanSince = DATEADD(dd, 1 - 3, @Today)",
                             "FROM [BioStar].[dbo].[TB_EVENT_LOG] AS Log\r\n"
                             "    WHERE Log.nDateTime >= @SinceSecond",
                             "FROM [Meldane].[dbo].[SMS_Member] AS Member"})
        EXPECT_NE(punches.find(part), std::string::npos) << part << "\nin:\n" << punches;
    // The product's read has to use the same start of the span as the device read above. With
    // different starts the two halves of a day's line would cover different days.
    const std::string written = SentWith("Daily.Written");
    for (const char* part :
         {"SET @SpanSince = DATEADD(dd, 1 - 3, @Today)", "FROM [Meldane].[dbo].[tbl_IO] AS Io",
          "Io.User_Ref = 100100 AND Io.TransferDate >= @SpanSince"})
        EXPECT_NE(written.find(part), std::string::npos) << part << "\nin:\n" << written;

    // Without this the lookup of "Cards.DayIndex" further down would return the batch of the
    // --days 3 run, as SentWith gives the first match.
    FServer.ClearBatches();
    const TRun json = Run({"health", "--json"});
    EXPECT_EQ(json.code, kExitOk) << json.err;
    EXPECT_NE(json.out.find("\"days\": [\n"
                            "        {\n"
                            "          \"date\": \"1404/12/14\",\n"
                            "          \"punches\": 0,\n"
                            "          \"unmatched\": 0,\n"
                            "          \"written\": 0\n"
                            "        },"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"date\": \"1404/12/16\",\n          \"punches\": 12,\n"
                            "          \"unmatched\": 2,\n          \"written\": 10\n"
                            "        }\n      ]\n    }"),
              std::string::npos)
        << json.out;
    // With no --days the JSON run asks for 30 days, so the span starts 29 days back. The three
    // rows answered are printed as they come.
    EXPECT_NE(SentWith("Cards.DayIndex").find("SET @SpanSince = DATEADD(dd, 1 - 30, @Today)"),
              std::string::npos);
    const TRun plain = Run({"health"});
    EXPECT_EQ(plain.out.find("each day"), std::string::npos) << plain.out;
}

// Without --days too: otherwise the result would say "not working" and nothing would say why.
TEST_F(CommandLineTest, ADayByDayReadThatRunsOutSaysSo) {
    AnswerHealthyLink();
    // Four seconds against a time limit of one leaves a clear margin, so the read runs out on a
    // slow machine too. The delay also hits the second run below, which sends the same read.
    FServer.DelayWhen("Daily.Written", std::chrono::seconds(4));
    const TRun text = Run({"health", "--timeout", "1"});
    EXPECT_EQ(text.code, kExitProblem);
    EXPECT_NE(text.out.find("  unmatched cards of the last 7 days: 2\n"), std::string::npos);
    EXPECT_NE(text.out.find("  each day: the read ran out of time\nresult: a link is missing"),
              std::string::npos)
        << text.out;
    const TRun json = Run({"health", "--timeout", "1", "--json"});
    EXPECT_EQ(json.code, kExitProblem);
    // Under "days" there is now an object with "error" and "timed_out" in place of the usual
    // array, so a reader of the JSON has to look at the kind of value before walking through it.
    EXPECT_NE(json.out.find("\"days\": {\n        \"error\": "), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"timed_out\": true\n      }\n    }"), std::string::npos) << json.out;
}

// A read that runs out of time says so in each place it answers; the other read still shows.
struct TOutOfTimeCase {
    // The name becomes part of the test's name, where GoogleTest takes letters, digits and
    // underscores but no spaces.
    const char* name;
    const char* held;  // a part of the read held
    std::vector<const char*> shown;
    // These are the labels of the report lines that depend on the held read; the test adds " the
    // read ran out of time" and a line break to each.
    std::vector<const char*> outOfTime;
};

class ReadOutOfTimeTest : public CommandLineTest,
                          public testing::WithParamInterface<TOutOfTimeCase> {};

TEST_P(ReadOutOfTimeTest, AReadThatRunsOutSaysSoAndTheRestShows) {
    const TOutOfTimeCase& c = GetParam();
    AnswerHealthyLink();
    FServer.HoldWhen(c.held);  // until the time-out's attention ends it
    const TRun run = Run({"health", "--timeout", "1"});
    EXPECT_EQ(run.code, kExitProblem);
    for (const char* part : c.shown)
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\nin:\n" << run.out;
    for (const char* part : c.outOfTime) {
        EXPECT_NE(run.out.find(std::string(part) + " the read ran out of time\n"),
                  std::string::npos)
            << part << "\nin:\n"
            << run.out;
    }
    // An attention is the TDS message by which a client cancels a running request. At least one
    // shows that the read was ended at the server and not just given up on this side.
    EXPECT_GE(FServer.Attentions(), 1);
}

// Holding the device table's read takes down three places at once, as punches, unmatched cards and
// the day table all need it. Holding the product's read leaves the punches and cards standing but
// still costs the day table, whose lines need both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOutOfTimeTest,
    testing::Values(TOutOfTimeCase{"DeviceTable",
                                   "COUNT(*) OVER () AS Unmatched",
                                   {"10 written by links or transfers today"},
                                   {"device table:", "unmatched cards of the last 7 days:",
                                    "each day:"}},
                    TOutOfTimeCase{"Product",
                                   "AS LastWritten",
                                   {"12 punches today", "unmatched cards of the last 7 days: 2\n"},
                                   {"attendance rows:", "each day:"}}),
    [](const testing::TestParamInfo<TOutOfTimeCase>& info) { return info.param.name; });

// The time limit is every read's, the catalog's too.
TEST_F(CommandLineTest, ACatalogReadThatRunsOutSaysSo) {
    AnswerHealthyLink();
    FServer.DelayWhen("[BioStar].sys.triggers", std::chrono::seconds(4));
    const TRun run = Run({"health", "--timeout", "1"});
    EXPECT_EQ(run.code, kExitProblem);
    EXPECT_NE(run.out.find("BioStar: the catalog cannot be read: the read ran out of time\n"),
              std::string::npos)
        << run.out;
    // With its catalog unread, BioStar shows no link at all: the answer with Clock_Insert arrives
    // too late and must not be reported from a read that was cut off.
    EXPECT_EQ(run.out.find("Clock_Insert"), std::string::npos) << run.out;
    EXPECT_GE(FServer.Attentions(), 1);
}

TEST_F(CommandLineTest, ADisabledOrMissingLinkIsExitCodeOne) {
    // The fifth cell, "0", is the Enabled column and makes the link count as disabled. A link that
    // is listed but switched off fails `links` just as a missing one does.
    FServer.AnswerWhen(Triggers("Orlest", {{"TblLogs", "dbo", "ToosunTriger", "0", "0", "x"}}));
    const TRun links = Run({"links"});
    EXPECT_EQ(links.code, kExitProblem);
    EXPECT_NE(links.out.find("Orlest.dbo.ToosunTriger on dbo.TblLogs, writes to SMS: disabled"),
              std::string::npos)
        << links.out;
    // No catalog answer was set for BioStar, and that counts as a database without links, not as
    // one that cannot be read.
    EXPECT_NE(links.out.find("BioStar: no links installed\n"), std::string::npos);

    // The one link found writes to SMS. With SoftwareType=1 the product looked for is the school
    // one, so the run reports both a disabled link and a missing product.
    WriteSettings(FServer.SettingsIni() + "[IO]\r\nSoftwareType=1\r\n");
    const TRun health = Run({"health", "--json"});
    EXPECT_EQ(health.code, kExitProblem);
    EXPECT_NE(health.out.find("\"state\": \"disabled\""), std::string::npos) << health.out;
    EXPECT_NE(health.out.find("\"missing_product\": \"school\""), std::string::npos);
}

// A catalog that cannot be read, or no link anywhere, is never "all working"; a database that
// the server does not have is no part of the site and says so.
struct THealthTruthCase {
    const char* name;
    bool healthyLink;
    const char* failing;  // a database whose catalog read fails
    const char* absent;   // a database the server does not have
    int code;
    std::vector<std::string> health;  // parts of `health`
    std::vector<std::string> json;    // parts of `health --json`
    const char* linksErr;             // part of what `links` says on the error stream
};

class HealthTruthTest : public CommandLineTest,
                        public testing::WithParamInterface<THealthTruthCase> {};

TEST_P(HealthTruthTest, HealthAndLinksSayWhatTheyCouldNotReadAndThatNoLinkIsInstalled) {
    const THealthTruthCase& c = GetParam();
    WriteSettings(FServer.SettingsIni());  // no saved product
    if (c.healthyLink) AnswerHealthyLink();
    if (c.failing) {
        // 1222 is SQL Server's own lock time-out. It arrives as an error message from the server,
        // not through the command's time limit, which is why the expected JSON says "timed_out":
        // false.
        FServer.FailWhen(test::Failure("[" + std::string(c.failing) + "].sys.triggers", 1222,
                                       "Lock request time out period exceeded."));
    }
    if (c.absent) {
        const std::string database = c.absent;
        // Two answers describe an absent database: DB_ID gives NULL, and the catalog read fails
        // with error 208 for an unknown object. The NULL is what separates this case from a
        // failing catalog, so the database goes under "absent_databases" and leaves the exit code
        // at 0.
        FServer.AnswerWhen({"DB_ID(N'" + database + "')", {"DatabaseId"}, {{std::nullopt}}});
        FServer.FailWhen(test::Failure("[" + database + "].sys.triggers", 208,
                                       "Invalid object name '" + database + ".sys.triggers'."));
    }
    const TRun health = Run({"health"});
    EXPECT_EQ(health.code, c.code) << health.err;
    for (const std::string& part : c.health)
        EXPECT_NE(health.out.find(part), std::string::npos) << part << "\nin:\n" << health.out;
    const TRun json = Run({"health", "--json"});
    EXPECT_EQ(json.code, c.code) << json.err;
    for (const std::string& part : c.json)
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\nin:\n" << json.out;
    const TRun links = Run({"links"});
    EXPECT_EQ(links.code, c.code) << links.err;
    // `links` is run for its exit code and its error stream. It has to agree with `health` on the
    // code in each case, though the two commands word their results differently.
    EXPECT_NE(links.err.find(c.linksErr), std::string::npos) << links.err;
}

// The first and last cases both have a working link beside one database that gives no catalog. An
// unreadable one makes the result a problem, as a link there could be broken unseen; an absent one
// does not. With no link anywhere the result is a problem too, though every catalog was read.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthTruthTest,
    testing::Values(
        THealthTruthCase{
            "AFailingCatalogBesideAWorkingLink",
            true,
            "Orlest",
            nullptr,
            kExitProblem,
            {"Orlest: the catalog cannot be read: Lock request time out period exceeded.\n",
             "result: a link is missing, disabled or not answering, or a catalog cannot be read\n"},
            {"\"unreadable_databases\": [\n    {\n      \"database\": \"Orlest\",\n      "
             "\"error\": \"Lock request time out period exceeded.\",\n      \"timed_out\": "
             "false\n    }\n  ],",
             "\"all_working\": false"},
            ""},
        THealthTruthCase{
            "NothingSavedAndTheOnlyLinksCatalogFailing",
            false,
            "BioStar",
            nullptr,
            kExitProblem,
            {"BioStar: the catalog cannot be read: Lock request time out period exceeded.\n",
             "result: a link is missing, disabled or not answering, or a catalog cannot be read\n"},
            {"\"links\": [],", "\"all_working\": false"},
            ""},
        THealthTruthCase{
            "NoLinkAnywhere",
            false,
            nullptr,
            nullptr,
            kExitProblem,
            {"result: no link is installed\n"},
            {"\"links\": [],", "\"unreadable_databases\": [],", "\"all_working\": false"},
            "missing: no link is installed in any database listed\n"},
        THealthTruthCase{
            "ADatabaseThatIsNotThereBesideAWorkingLink",
            true,
            nullptr,
            "Quilbet",
            kExitOk,
            {"Quilbet: no such database on this server\n",
             "result: every link is enabled and working\n"},
            {"\"unreadable_databases\": [],", "\"absent_databases\": [\n    \"Quilbet\"\n  ],",
             "\"all_working\": true"},
            ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, CheckListsWhatTheServerLacks) {
    // No answer is set for the "Need.Kind" batch yet, and getting no rows back means that nothing
    // is missing.
    const TRun clean = Run({"check", "--database", "Orlest", "--device", "toosun"});
    EXPECT_EQ(clean.code, kExitOk) << clean.err;
    EXPECT_EQ(clean.out, "the link of Toosun in Orlest to SMS: everything it uses is there\n");
    // The last batch is the check itself. It has to ask for the names of the chosen device, here
    // the UserId column of TblLogs in Orlest, and not for those of the default link.
    const std::string sent = FServer.Batches().back().text;
    EXPECT_NE(sent.find("N'Orlest', N'TblLogs', N'UserId'"), std::string::npos) << sent;

    // The rows name what is missing: T is printed as a table and F as a function, each with its
    // database and the dbo schema. Col stays NULL for both, since the object as a whole is absent.
    FServer.AnswerWhen({"Need.Kind",
                        {"Kind", "Db", "Obj", "Col"},
                        {{"T", "BioStar", "TB_EVENT_LOG", std::nullopt},
                         {"F", "Meldane", "str_GetShortTime", std::nullopt}}});
    // Without options the check takes Suprema in BioStar, and SMS from the saved SoftwareType=0.
    const TRun missing = Run({"check"});
    EXPECT_EQ(missing.code, kExitProblem);
    EXPECT_EQ(missing.out,
              "the link of Suprema in BioStar to SMS: the server lacks\n"
              "  table BioStar.dbo.TB_EVENT_LOG\n"
              "  function Meldane.dbo.str_GetShortTime\n");
}

TEST_F(CommandLineTest, CheckRefusesAChoiceWithoutALinkBeforeItAsks) {
    struct TCase {
        std::vector<std::string> arguments;
        const char* err;
    };
    // "fp7000" appears in the device's display name but is not one of the four words that --device
    // takes. A known device and a known product can still be refused together when no script joins
    // them.
    const TCase cases[] = {
        {{"check", "--device", "clock6000", "--product", "school"},
         "no link script joins Clock 6000- FP7000 to school"},
        {{"check", "--device", "fp7000"}, "--device takes suprema|toosun|clock6000|elmosanat"},
        {{"check", "--interval", "a minute"}, "the interval \"a minute\" is not a whole number"},
    };
    for (const TCase& c : cases) {
        // Clearing before each run makes the count below belong to that case alone.
        FServer.ClearBatches();
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.code, kExitProblem);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(FServer.Batches().size(), 0u);
    }
}

}  // namespace
}  // namespace iot
