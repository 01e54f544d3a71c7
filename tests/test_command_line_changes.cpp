// The command line's commands that change the server, against the test server: the batches the
// window's buttons send, byte for byte; nothing sent without --yes; refused choices; exit codes.
#include "cli/CommandLine.h"

#include "cli/ExitCodes.h"
#include "cli/StopRequest.h"
#include "data/SysUtil.h"
#include "links/InstalledLinks.h"
#include "links/IoSettings.h"
#include "links/RemovalCommand.h"
#include "links/ReviewScript.h"
#include "links/SetupCommand.h"
#include "links/TransferCommand.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TdsTestServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace iot {
namespace {

using cli::kExitOk;
using cli::kExitProblem;
using cli::kExitUnreachable;
using TRows = std::vector<std::vector<std::optional<std::string>>>;
using TTexts = std::vector<std::string>;

// The two texts pick out the batches of a transfer: this one the plan, which cuts the events into
// steps, and the next one a single step. The tests use them both to set answers and to recognise
// batches that were sent.
constexpr char kPlanAnswer[] = "FromEvent, ToEvent, Events FROM #TransferStep";
constexpr char kStepAnswer[] = "@Events AS Events, @Rows AS Rows";
// Three steps of 4000 events make the 12000 that the progress lines count against. With 3000 rows
// written per step, a full transfer ends at 9000 rows.
const TRows kThreeSteps = {
    {"0", "100", "199", "4000"}, {"1", "200", "299", "4000"}, {"2", "300", "399", "4000"}};

using test::TRun;

// What the window's button does for the same choice, on a connection of its own.
using TWindowAction = std::function<void(TConnection&, TSettingsFile&, const TScriptTemplates&)>;

// One row ties a command line to the window's action for the same choice. The window's batches are
// the standard: the command has to send the same ones, and its dry run has to list the stretch
// given by listedFrom and listedCount.
struct TCommandCase {
    const char* name;
    std::vector<std::string> arguments;  // without --yes
    TWindowAction window;
    // It is 0 when the first batch the window sends is already one to list, and 1 when the window
    // first reads the catalog to find the link.
    std::size_t listedFrom;  // the window's batches from here on are those the dry run lists
    std::size_t listedCount;
    // A switch names the link's table, which only the catalog knows: its dry run reads that.
    bool dryRunReads = false;
};

// The window's switch of the one link the catalog lists.
TWindowAction Switch(TLinkChange change) {
    // The change is captured by value because the returned function is called long after Switch
    // has ended.
    return [change](TConnection& connection, TSettingsFile&, const TScriptTemplates& templates) {
        const TDatabaseLinks listed = ListInstalledLinks("BioStar", templates, connection);
        // A failed ASSERT returns from this lambda only, not from the test. It is needed because
        // front() on an empty list is undefined.
        ASSERT_EQ(listed.links.size(), 1u);
        TBatchRunner runner(connection);
        EXPECT_TRUE(ChangeInstalledLink(listed.links.front(), change, templates, runner).success);
    };
}

// This is the same choice as the arguments of the "setup" row: Orlest, sms, toosun and 120
// seconds. The script test at the end uses it as well, so a change here has to be made in both
// argument lists.
const TLinkChoice kToosunToSms{"Orlest", 0, 1, "120"};

// The "setup" row has to stay first, as the JSON dry run picks it by index. Some names are typed
// in lower case, "biostar" and "clock_insert", while the window's side uses the catalog's
// spelling; since batches are compared byte for byte, the command has to turn what was typed into
// the proper spelling.
const TCommandCase kCommands[] = {
    {"setup",
     {"setup", "--database", "Orlest", "--product", "sms", "--device", "toosun", "--interval",
      "120"},
     [](TConnection& connection, TSettingsFile& settings, const TScriptTemplates& templates) {
         TBatchRunner runner(connection);
         EXPECT_TRUE(RunLinkSetup(kToosunToSms, settings, templates, runner).success);
     },
     0,
     7},
    {"remove-users",
     {"remove-users", "--database", "biostar"},
     [](TConnection& connection, TSettingsFile&, const TScriptTemplates& templates) {
         TBatchRunner runner(connection);
         EXPECT_TRUE(RunUserRemoval("BioStar", templates, runner).success);
     },
     0,
     1},
    {"remove-link",
     {"remove-link", "--database", "BioStar", "--trigger", "Clock_Insert"},
     [](TConnection& connection, TSettingsFile&, const TScriptTemplates& templates) {
         // The window has to list the links before it can remove one, so its first batch is a read
         // and the listing starts at 1. The command's dry run can do without that read, as the
         // trigger's name is enough to write the batch, and so dryRunReads stays false.
         const TDatabaseLinks listed = ListInstalledLinks("BioStar", templates, connection);
         ASSERT_EQ(listed.links.size(), 1u);
         TBatchRunner runner(connection);
         EXPECT_TRUE(RemoveInstalledLink(listed.links.front(), templates, runner).success);
     },
     1,
     1},
    {"disable-link",
     {"disable-link", "--database", "BioStar", "--trigger", "Clock_Insert"},
     Switch(TLinkChange::kDisable),
     1,
     1,
     true},
    {"enable-link",
     {"enable-link", "--database", "BioStar", "--trigger", "clock_insert"},
     Switch(TLinkChange::kEnable),
     1,
     1,
     true},
    {"transfer",
     {"transfer", "--database", "BioStar", "--product", "school", "--device", "suprema"},
     [](TConnection& connection, TSettingsFile&, const TScriptTemplates& templates) {
         // The window sends more than is listed here: the dry run stops after three batches, since
         // the steps that follow depend on the plan the server would answer.
         EXPECT_EQ(RunCheckedTransfer(TScriptId::Transfer_BioStar_Quilbet, "BioStar", templates,
                                      connection)
                       .end,
                   TTransferEnd::Succeeded);
     },
     0,
     3},
    {"transfer from a date",
     {"transfer", "--database", "Orlest", "--product", "buffet", "--device", "toosun", "--from",
      "1403/7/1"},
     [](TConnection& connection, TSettingsFile&, const TScriptTemplates& templates) {
         // The date is the typed 1403/7/1, with month and day of one digit. The empty braces leave
         // the parameter before the date at its default value.
         EXPECT_EQ(RunCheckedTransfer(TScriptId::Transfer_Toosun_QuilbetBoofe, "Orlest", templates,
                                      connection, {}, TShamsiDate{1403, 7, 1})
                       .end,
                   TTransferEnd::Succeeded);
     },
     0,
     3},
};

// What a dry run lists: each batch with a "GO" line after it.
std::string Listed(const TTexts& batches) {
    std::string text;
    // A line break is added only where a batch does not end in one, so "GO" always stands on a
    // line of its own and no empty line slips in before it.
    for (const std::string& batch : batches)
        text += batch + (batch.ends_with('\n') ? "" : "\n") + "GO\n";
    return text;
}

std::vector<std::string> With(std::vector<std::string> arguments,
                              std::initializer_list<const char*> more) {
    // The list was taken by value, so the row in kCommands keeps its arguments and can be extended
    // differently by the next run.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

class CommandLineChangesTest : public testing::Test {
protected:
    void SetUp() override {
        // Site2 is not among the databases the command accepts by default, and serves the
        // --any-database case.
        for (const char* database : {"BioStar", "Meldane", "Quilbet", "Orlest", "Site2"})
            FServer.AddDatabase(database);
        // The row has six columns and no trigger text. The enabled flag is 1, yet the same answer
        // serves the disable and enable rows alike.
        FServer.AnswerWhen(
            {"[BioStar].sys.triggers",
             {"TableName", "SchemaName", "TriggerName", "Target", "Enabled", "Created"},
             {{"TB_EVENT_LOG", "dbo", "Clock_Insert", "0", "1", "2026-03-01"}}});
        FServer.AnswerWhen({kPlanAnswer, {"Step", "FromEvent", "ToEvent", "Events"}, kThreeSteps});
        // One answer serves each step, because the key is text that the step batches share: 4000
        // events and 3000 rows every time.
        FServer.AnswerWhen({kStepAnswer, {"Events", "Rows", "Present"}, {{"4000", "3000", "500"}}});
        WriteSettings("[IO]\r\nSoftwareType=1\r\nBetween2Cart=0\r\n");
    }

    void WriteSettings(const std::string& io) {
        FDir.Write("InitPrg.ini", FServer.SettingsIni() + io);
    }

    // The file is read anew on each call, so the result reflects what a test or a command last
    // wrote to it.
    TSettingsFile Settings() const { return TSettingsFile(SettingsFilePath(FDir.Path())); }

    TRun Run(const std::vector<std::string>& arguments) {
        return test::RunCommandLine(arguments, FDir.Path());
    }

    // The batches the window sends for `action`, after its login.
    TTexts WindowBatches(const TWindowAction& action) {
        // The window's side runs on its own connection, which is closed when this function
        // returns, before the command under test starts.
        TSettingsFile settings = Settings();
        TConnection connection;
        EXPECT_TRUE(ConnectFromIni(connection, "DataBase", settings));
        // What connecting alone sends is set aside and cleared, so the returned list holds only
        // the action's batches. A command that connects for itself is later expected to send
        // FLogin first and then this list.
        FLogin = test::Texts(FServer.Batches());
        FServer.ClearBatches();
        action(connection, settings, FTemplates);
        const TTexts sent = test::Texts(FServer.Batches());
        FServer.ClearBatches();
        return sent;
    }

    test::TTdsTestServer FServer;
    test::TTempDir FDir;
    TScriptTemplates FTemplates;
    TTexts FLogin;
};

TEST_F(CommandLineChangesTest, EachCommandSendsTheWindowsBatchesAndItsDryRunListsThem) {
    for (const TCommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        const TTexts window = WindowBatches(c.window);
        // The window's action had a settings object to write to. The file is put back so that the
        // command starts from the same settings as the window did.
        WriteSettings("[IO]\r\nSoftwareType=1\r\nBetween2Cart=0\r\n");

        const TRun run = Run(With(c.arguments, {"--yes"}));
        EXPECT_EQ(run.code, kExitOk) << run.err;
        EXPECT_NE(run.out.find(c.arguments.front() + ": done"), std::string::npos) << run.out;
        // Login and action together have to match exactly, in order and number, so an extra read
        // by the command fails as surely as a changed batch.
        TTexts expected = FLogin;
        expected.insert(expected.end(), window.begin(), window.end());
        EXPECT_EQ(test::Texts(FServer.Batches()), expected);
        FServer.ClearBatches();

        // Both switches are given at once, and --dry-run has to win.
        const TRun dry = Run(With(c.arguments, {"--yes", "--dry-run"}));
        EXPECT_EQ(dry.code, kExitOk) << dry.err;
        // The stretch is checked before the iterators are made, since moving one past the end of
        // the list is undefined behaviour.
        ASSERT_LE(c.listedFrom + c.listedCount, window.size());
        const auto first = window.begin() + static_cast<std::ptrdiff_t>(c.listedFrom);
        const std::string listed =
            Listed(TTexts(first, first + static_cast<std::ptrdiff_t>(c.listedCount)));
        // The listing is compared at the end of the output, because a note about the choice and
        // the count line come before it.
        EXPECT_TRUE(dry.out.ends_with(listed)) << dry.out;
        const std::string count =
            c.listedCount == 1 ? std::string("sends this batch:\n")
                               : "sends these " + std::to_string(c.listedCount) + " batches:\n";
        EXPECT_NE(dry.out.find(count), std::string::npos) << dry.out;
        // For a switch the batches before the listed stretch are still sent, here the one catalog
        // read that tells the link's table. The other commands send nothing at all.
        EXPECT_EQ(test::Texts(FServer.Batches()),
                  c.dryRunReads ? TTexts(window.begin(), first) : TTexts{});
        FServer.ClearBatches();
    }
}

TEST_F(CommandLineChangesTest, WithoutYesOrWithDryRunNothingIsSentOrSaved) {
    const std::string before = FDir.Read("InitPrg.ini");
    for (const TCommandCase& c : kCommands) {
        if (c.dryRunReads) continue;  // the case above holds what such a dry run reads
        // Leaving out --yes, asking for --dry-run, and giving both have to come to the same thing:
        // success, and a list instead of a change.
        for (const auto& arguments : {c.arguments, With(c.arguments, {"--dry-run"}),
                                      With(c.arguments, {"--dry-run", "--yes"})}) {
            const TRun run = Run(arguments);
            EXPECT_EQ(run.code, kExitOk) << c.name << run.err;
            EXPECT_NE(run.out.find("dry run: nothing was sent; with --yes the command sends"),
                      std::string::npos)
                << run.out;
        }
    }
    const TRun json = Run(With(kCommands[0].arguments, {"--json"}));
    EXPECT_EQ(json.code, kExitOk) << json.err;
    EXPECT_TRUE(
        json.out.starts_with("{\n  \"dry_run\": true,\n  \"note\": \"the link of Toosun in "
                             "Orlest to SMS; the settings file "))
        << json.out;
    EXPECT_NE(json.out.find("\"batches\": [\n    \"-- What a link"), std::string::npos) << json.out;
    // The connection count covers every run above, so these dry runs do not even log in. The file
    // is then compared with its text from before, as a setup that is really run works with the
    // settings too.
    EXPECT_EQ(FServer.Connections(), 0);
    EXPECT_EQ(FDir.Read("InitPrg.ini"), before);
}

TEST_F(CommandLineChangesTest, ChoicesTheWindowCannotMakeAreRefusedBeforeAnythingIsSent) {
    struct TCase {
        std::vector<std::string> arguments;
        const char* err;
    };
    // The cases reach from missing options to values that are well formed but not allowed, such as
    // an interval of 30, which lies between 0 and the minimum of 60. The --from date is refused
    // for the quote after its last digit.
    const TCase cases[] = {
        {{"setup", "--database", "Orlest", "--product", "school", "--device", "clock6000"},
         "no link script joins Clock 6000- FP7000 to school"},
        {{"setup", "--database", "Orlest", "--product", "sms", "--device", "toosun", "--interval",
          "a minute"},
         "the interval \"a minute\" is not a whole number"},
        {{"script", "--database", "Orlest", "--product", "sms", "--device", "toosun", "--interval",
          "30", "--output", "x.sql"},
         "the interval is 0 (no gap) or 60 seconds or more, not 30"},
        {{"setup", "--database", "master", "--product", "sms", "--device", "toosun"},
         "the device database \"master\" is not one of the list (BioStar, Meldane, Quilbet, "
         "Elmosanat, Orlest); --any-database takes it all the same"},
        {{"setup", "--product", "sms", "--device", "toosun"}, "--database is needed"},
        {{"setup", "--database", "Orlest", "--device", "toosun"}, "--product is needed"},
        {{"transfer", "--database", "Orlest", "--product", "school", "--device", "clock6000"},
         "there is no transfer for the link of Clock 6000- FP7000 in Orlest to school"},
        {{"transfer", "--database", "Orlest", "--product", "sms", "--device", "toosun", "--from",
          "1403/12/30'"},
         "--from takes a date of the Shamsi calendar as yyyy/mm/dd, not \"1403/12/30'\""},
        {{"remove-link", "--database", "BioStar"}, "--trigger is needed"},
        {{"remove-users", "--database", "Nowhere"}, "is not one of the list"},
        {{"script", "--database", "Orlest", "--product", "sms", "--device", "toosun"},
         "--output is needed"},
    };
    for (const TCase& c : cases) {
        // The script command sends nothing whatever it is told, and takes no --yes.
        const bool sends = c.arguments.front() != "script";
        // With --yes added, a refusal has to come from the choice itself. Without it the command
        // would have sent nothing in any case, and the zero connections below would prove little.
        const TRun run = Run(sends ? With(c.arguments, {"--yes"}) : c.arguments);
        EXPECT_EQ(run.code, kExitProblem) << c.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(FServer.Connections(), 0);

    // A link the catalog does not list is not dropped: only the catalog is read.
    const TRun gone = Run({"remove-link", "--database", "BioStar", "--trigger", "Other", "--yes"});
    EXPECT_EQ(gone.code, kExitProblem);
    EXPECT_NE(gone.err.find("BioStar.dbo.Other is no link installed there"), std::string::npos)
        << gone.err;
    // The catalog had to be read to learn that the link is not there, so batches are expected
    // here. What may not be among them is a DROP.
    for (const std::string& batch : test::Texts(FServer.Batches()))
        EXPECT_EQ(batch.find("DROP"), std::string::npos) << batch;

    // A database outside the list goes when asked for.
    const TRun any = Run({"remove-users", "--database", "Site2", "--any-database"});
    EXPECT_EQ(any.code, kExitOk) << any.err;
    EXPECT_NE(any.out.find("use [Site2]"), std::string::npos) << any.out;
}

TEST_F(CommandLineChangesTest, AFailureIsExitCodeOneWithTheServersMessageAndALostServerTwo) {
    // The failure stays set on the server, so the text run and the JSON run below both meet it.
    FServer.FailWhen(test::Failure("CREATE TRIGGER", 2714, "There is already an object named it."));
    const std::vector<std::string> setup = {"setup", "--database", "Orlest", "--product",
                                            "sms",   "--device",   "toosun", "--yes"};
    const TRun failed = Run(setup);
    EXPECT_EQ(failed.code, kExitProblem);
    EXPECT_NE(failed.err.find("error: setup failed\n"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("There is already an object named it."), std::string::npos);

    const TRun json = Run(With(setup, {"--json"}));
    EXPECT_EQ(json.code, kExitProblem);
    // With --json the failure is reported on standard output as a result with "success": false,
    // beside the exit code, so a script can read it there.
    EXPECT_NE(json.out.find("\"command\": \"setup\",\n  \"success\": false,"), std::string::npos)
        << json.out;

    // The plan itself fails, so the total is not known and no step has run: the message says "0 of
    // 0 events" where a transfer stopped later would name 12000.
    FServer.FailWhen(test::Failure(kPlanAnswer, 1205, "Chosen as the deadlock victim."));
    const TRun transfer = Run(
        {"transfer", "--database", "BioStar", "--product", "sms", "--device", "suprema", "--yes"});
    EXPECT_EQ(transfer.code, kExitProblem);
    EXPECT_NE(transfer.err.find("error: transfer failed, 0 of 0 events, 0 rows written; the steps "
                                "written before stay\n"),
              std::string::npos)
        << transfer.err;
    EXPECT_NE(transfer.err.find("  Chosen as the deadlock victim."), std::string::npos);

    std::string wrongPassword = FServer.SettingsIni();
    wrongPassword.replace(wrongPassword.find(test::TTdsTestServer::kPassword), 4, "Nope");
    FDir.Write("InitPrg.ini", wrongPassword);
    // Each command of the table is tried, the switches and transfers included. The login is
    // refused before any of them gets to its own work, so the answers set in SetUp play no part.
    for (const TCommandCase& c : kCommands) {
        const TRun refused = Run(With(c.arguments, {"--yes"}));
        EXPECT_EQ(refused.code, kExitUnreachable) << c.name;
        EXPECT_NE(refused.err.find("cannot connect to the server"), std::string::npos);
        EXPECT_EQ((refused.out + refused.err).find("Nope;Pass1"), std::string::npos);
    }
}

bool IsAscii(const std::string& text) {
    // As the window's texts are Persian, a single untranslated one brings bytes of 0x80 and above.
    // The cast keeps those from turning negative where char is signed.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The console speaks English, with --json too: the window's Persian status texts come out as
// their English equivalents, names and the server's words as they are.
TEST_F(CommandLineChangesTest, WhatACommandReportsIsEnglish) {
    const std::vector<std::string> setup = {"setup", "--database", "Orlest", "--product",
                                            "sms",   "--device",   "toosun", "--yes"};
    // A NULL index name beside 5000 rows means that no index leads with the column. The setup
    // still succeeds, and the row count goes into the hint printed under "done".
    FServer.AnswerWhen(
        {"[Meldane].sys.index_columns", {"IndexName", "TableRows"}, {{std::nullopt, "5000"}}});
    const TRun done = Run(setup);
    EXPECT_EQ(done.code, kExitOk) << done.err;
    EXPECT_EQ(done.out,
              "setup: done\n  every punch reads all 5000 rows of Meldane.dbo.tbl_IO, as no index "
              "leads with its column Member_Ref; the installed links window can make that "
              "index\n");
    const TRun json = Run(With(setup, {"--json"}));
    EXPECT_NE(json.out.find("\"messages\": [\n    \"every punch reads all 5000 rows"),
              std::string::npos)
        << json.out;
    EXPECT_TRUE(IsAscii(json.out)) << json.out;

    FServer.FailWhen(test::Failure("CREATE TRIGGER", 2714, "There is already an object named it."));
    const TRun stopped = Run(setup);
    EXPECT_EQ(stopped.code, kExitProblem);
    // The expected part begins with a line break, so the server's sentence has a line of its own,
    // in its own words, and the English line about where the run stopped comes after it.
    EXPECT_NE(stopped.err.find("\n  There is already an object named it.\n  the run stopped at its "
                               "batch "),
              std::string::npos)
        << stopped.err;

    // The list of missing objects is read before the setup starts its work. That is why the CREATE
    // TRIGGER failure, still set from above, does not show in the message expected next.
    FServer.AnswerWhen(
        {"Need.Kind",
         {"Kind", "Db", "Obj", "Col"},
         {{"T", "Orlest", "TblLogs", std::nullopt}, {"C", "Meldane", "tbl_IO", "xTime"}}});
    const TRun missing = Run(setup);
    EXPECT_EQ(missing.code, kExitProblem);
    EXPECT_EQ(missing.err,
              "error: setup failed\n  the link was not installed; the server lacks:\n"
              "  table Orlest.dbo.TblLogs\n  column Meldane.dbo.tbl_IO.xTime\n");
    // The same answer about missing objects serves the transfer, which has its own first sentence
    // but prints the list in the same form.
    const TRun transfer = Run(
        {"transfer", "--database", "Orlest", "--product", "sms", "--device", "toosun", "--yes"});
    EXPECT_EQ(transfer.code, kExitProblem);
    EXPECT_NE(transfer.err.find("  the transfer did not start; the server lacks:\n"
                                "  table Orlest.dbo.TblLogs\n"),
              std::string::npos)
        << transfer.err;
    for (const TRun& run : {stopped, missing, transfer}) EXPECT_TRUE(IsAscii(run.err)) << run.err;
}

TEST_F(CommandLineChangesTest, ATransferReportsItsProgressAndCtrlCStopsItAfterTheCurrentStep) {
    const std::vector<std::string> transfer = {"transfer", "--database", "BioStar", "--product",
                                               "sms",      "--device",   "suprema", "--yes"};
    const TRun done = Run(transfer);
    EXPECT_EQ(done.code, kExitOk) << done.err;
    EXPECT_EQ(done.out, "transfer: done, 12000 of 12000 events, 9000 rows written\n");
    // Progress goes to the error stream and the result to standard output, so the output of a
    // finished transfer stays a single line. The first progress line comes before any step, at 0
    // of 12000.
    EXPECT_NE(done.err.find("transfer: 0 of 12000 events, 0 rows written\n"
                            "transfer: 4000 of 12000 events, 3000 rows written\n"),
              std::string::npos)
        << done.err;

    // The finished transfer above sent three steps, and these would be counted at the end if they
    // stayed recorded.
    FServer.ClearBatches();
    FServer.HoldWhen(kStepAnswer);
    // Run does not return until the transfer ends, so the interrupt has to come from a second
    // thread. It waits until the server holds a step, which puts the request in the middle of the
    // first one.
    std::thread interrupt([this] {
        // While the first step is under way, held by the server.
        while (FServer.Held() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
#ifdef _WIN32
        // Under Wine no console's Ctrl+C reaches a test run: the handler's own request.
        cli::TStopRequest::Request();
#else
        // By default SIGINT ends the process, test program included. Raising it only once a step
        // is under way means that the command is already running and able to take it as a request
        // to stop.
        std::raise(SIGINT);
#endif
        FServer.Release(2);  // the step under way, and the next one should it be sent
    });
    const TRun stopped = Run(transfer);
    // The join comes before the checks, as destroying a thread that was not joined ends the
    // program.
    interrupt.join();
    EXPECT_EQ(stopped.code, kExitProblem);
    EXPECT_EQ(stopped.out,
              "transfer: stopped, 4000 of 12000 events, 3000 rows written; the steps written "
              "before stay\n");
    int steps = 0;
    for (const std::string& batch : test::Texts(FServer.Batches()))
        steps += batch.find(kStepAnswer) != std::string::npos;
    // One step was under way and is allowed to finish, hence 4000 events and 3000 rows. A second
    // step batch would mean that the request was noticed too late.
    EXPECT_EQ(steps, 1);
}

#ifndef _WIN32
// Runs the program's own entry with standard error on a pipe whose reader is gone, and gives its
// exit code and what reached standard output.
TRun RunWithClosedErrorPipe(const std::vector<std::string>& arguments) {
    // Index 0 of a pipe is its reading end and index 1 its writing end.
    int out[2];
    int closed[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(closed), 0);
    // With its only reader closed, a write to this pipe fails instead of waiting, as it does when
    // the program at the other end has gone.
    close(closed[0]);
    // Text still in the buffer of std::cout would otherwise go into the pipe and be taken for the
    // command's output.
    std::cout.flush();
    // The copies keep the real streams reachable while dup2 puts the pipes in their place; without
    // them the test program could not print afterwards.
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(closed[1], STDERR_FILENO);
    std::vector<std::string> argv{"IOTorvisk"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    // The pointers are taken after the list is complete. Adding an argument later could move the
    // strings and leave these pointing at freed memory.
    for (std::string& argument : argv) pointers.push_back(argument.data());
    const int code = cli::RunFromConsole(static_cast<int>(pointers.size()), pointers.data());
    // The command's last output has to leave the buffer while standard output is still the pipe,
    // or it would land on the real one.
    std::cout.flush();
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    // Closing out[1] is what lets the loop below end: read reports the end of the data only when
    // no writing end is open any more.
    for (const int fd : {savedOut, savedErr, out[1], closed[1]}) close(fd);
    // A failed write leaves a stream in an error state in which it drops all further output, so
    // both are reset for the tests that follow.
    std::cout.clear();
    std::cerr.clear();
    std::string shown;
    char buffer[4096];
    // The pipe is read only after the command has ended, so its output has to fit into the pipe's
    // buffer. That suits the one-line results used here; a longer output would block the command.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) shown.append(buffer, got);
    close(out[0]);
    return {code, shown, {}};
}

// Nobody reads the progress any more: the transfer stops before its next step, and says so where
// it still can, with the exit code of a stopped transfer.
TEST_F(CommandLineChangesTest, AClosedProgressPipeStopsTheTransferAfterTheCurrentStep) {
    // The program's own entry is not told the test's folder, so the settings file has to be named
    // in the arguments.
    const std::string settings = (FDir.Path() / "InitPrg.ini").string();
    const TRun run =
        RunWithClosedErrorPipe({"transfer", "--settings", settings, "--database", "BioStar",
                                "--product", "sms", "--device", "suprema", "--yes"});
    EXPECT_EQ(run.code, kExitProblem);
    // The plan was read, so the total of 12000 is known. The first progress line, at 0 events, is
    // the write that fails, and the transfer stops there before it sends a step.
    EXPECT_EQ(run.out,
              "transfer: stopped, 0 of 12000 events, 0 rows written; the steps written before "
              "stay\n");
    for (const std::string& batch : test::Texts(FServer.Batches()))
        EXPECT_EQ(batch.find(kStepAnswer), std::string::npos);
}
#endif

TEST_F(CommandLineChangesTest, TheScriptIsTheLinksWindowsWithTheChoiceAtItsTopAndNothingIsSent) {
    // The last argument asks for the index and matches --with-index below; the rest of the choice
    // matches the command's other arguments.
    const TReviewScript window = ComposeReviewScript(kToosunToSms, {}, FTemplates, true);
    const std::string path = (FDir.Path() / "site.sql").string();
    const TRun run = Run({"script", "--database", "Orlest", "--product", "sms", "--device",
                          "toosun", "--interval", "120", "--with-index", "--output", path});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    const std::string written = FDir.Read("site.sql");
    // The three bytes EF BB BF are the UTF-8 byte order mark and have to come first in the file,
    // so the header goes in behind them and not before.
    EXPECT_TRUE(
        written.starts_with("\xEF\xBB\xBF-- device database: Orlest\r\n-- product: SMS\r\n"
                            "-- device: Toosun\r\n-- minimum gap: 120 seconds\r\n-- made: "))
        << written.substr(0, 200);
    // The "made" line holds a changing value, so it is skipped: the body begins after the two
    // characters of the line break that ends it.
    const std::size_t body = written.find("\r\n", written.find("-- made: ")) + 2;
    // The window's text begins with the byte order mark as well. Its three bytes are left out
    // because the file has its mark above the header, and the rest has to be the same byte for
    // byte.
    EXPECT_EQ(written.substr(body), window.text.substr(3));
    EXPECT_EQ(FServer.Connections(), 0);
}

}  // namespace
}  // namespace iot
