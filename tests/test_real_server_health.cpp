// The health reads and the test punch of every link on a real server (or another engine that
// speaks TDS and runs T-SQL). Like test_real_server, it runs only when IOTORVISK_TEST_INI names a
// settings file of a disposable server, where it drops and creates the suite's databases.

#include "cli/CommandLine.h"
#include "data/BatchRunner.h"
#include "data/Connection.h"
#include "data/ShamsiDate.h"
#include "data/SysUtil.h"
#include "data/TextUtil.h"
#include "links/Health.h"
#include "links/InstalledLinks.h"
#include "links/ScriptCatalogue.h"
#include "links/SetupCommand.h"
#include "links/TryCard.h"
#include "tests/support/RealServerFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace iot {
namespace {

// Checks what the health reads and the test punch report against punches the tests themselves
// store on a real server. Each test starts from fresh tables, installs one or more links, inserts
// punches in the form of the device software so that the link's trigger fires, and then compares
// the report with the rows. Dates come from the server's own clock, so the test machine's clock
// and time zone play no part. Most work shares one connection, so a test that changes its current
// database puts it back to master; the tests of a slow or cut test punch use a second connection
// for the punch.
constexpr const char* kIniVariable = test::kRealServerIni;
constexpr int kTimeoutSeconds = 120;

// Built on first use and then shared, so installing, listing and trying work from the same
// templates.
const TScriptTemplates& Templates() {
    static const TScriptTemplates templates;
    return templates;
}

// Must be called only once SetUp has found the variable set, since getenv gives null otherwise.
// The path is made absolute so that it no longer depends on the current directory.
std::filesystem::path Ini() { return std::filesystem::absolute(std::getenv(kIniVariable)); }

TConnection& Conn() { return test::RealServer().connection; }

// Gives the first column of the first row, or an empty string when there is none. It uses EXPECT
// because a function that returns a value cannot use ASSERT, so a failed query is recorded and the
// test goes on.
std::string Value(const std::string& query) {
    const TQueryResult answer = Conn().Query(query, kTimeoutSeconds);
    EXPECT_TRUE(answer.outcome.ok) << answer.outcome.error;
    return answer.rows.empty() ? "" : TextAt(answer.rows[0], 0);
}

// An empty answer makes std::stoi throw, so a count that could not be read ends the test instead
// of passing as 0.
int Count(const std::string& table) { return std::stoi(Value("SELECT COUNT(*) FROM " + table)); }

// The date the products' stand-in functions give for today, "yyyy/mm/dd".
std::string Today() { return Value("SELECT CONVERT(varchar(10), GETDATE(), 111)"); }
// Style 111 gives yyyy/mm/dd, the form in which the reports show a last punch.
std::string DaysAgo(int days) {
    return Value("SELECT CONVERT(varchar(10), DATEADD(dd, -" + std::to_string(days) +
                 ", GETDATE()), 111)");
}

// The date of `days` days back as the day-by-day reads show it: Shamsi, by the calendar.
std::string ShamsiDaysAgo(int days) {
    // Style 120 begins with yyyy-mm-dd, and varchar(10) cuts the time off before the date is
    // turned into Shamsi.
    return WithShamsiDate(Value("SELECT CONVERT(varchar(10), DATEADD(dd, -" + std::to_string(days) +
                                ", GETDATE()), 120)"));
}

// A moment of today at `minutes` after midnight, `days` days back.
std::string At(int minutes, int days = 0) {
    // Returns a T-SQL expression, not a value; the server works it out when the statement runs.
    // Counting whole days from day 0 and adding them back to 0 drops the time, which leaves
    // midnight: At(8 * 60, 12) is 08:00 twelve days ago.
    return "DATEADD(mi, " + std::to_string(minutes) +
           ", DATEADD(dd, DATEDIFF(dd, 0, GETDATE()) - " + std::to_string(days) + ", 0))";
}

// A device software's table and how it stores a punch of `card` at the moment `m`.
struct TDevice {
    const char* table;
    // A plain function pointer is enough because the lambdas below capture nothing. The moment is
    // a T-SQL expression such as At() or GETDATE(), not a quoted literal.
    std::string (*insert)(int card, const std::string& m);
};

// This table keeps whole seconds since 1970, counted from the server's local time with no shift of
// time zone.
const TDevice kSuprema{"BioStar.dbo.TB_EVENT_LOG", [](int card, const std::string& m) {
                           return "INSERT INTO BioStar.dbo.TB_EVENT_LOG (nDateTime, nUserId, "
                                  "nReaderIdn) SELECT DATEDIFF(ss, '19700101', " +
                                  m + "), " + std::to_string(card) + ", 7";
                       }};
const TDevice kToosun{"Orlest.dbo.TblLogs", [](int card, const std::string& m) {
                          return "INSERT INTO Orlest.dbo.TblLogs ([DateTime], UserId, DevID) "
                                 "SELECT " +
                                 m + ", " + std::to_string(card) + ", 7";
                      }};
// The date is kept as text and the time as minutes since that day's midnight, so 07:30 is stored
// as 450. The moment is pasted in several times because both columns and the midnight are derived
// from it.
const TDevice kClock{"Meldane.dbo.tbl_ClockRecord", [](int card, const std::string& m) {
                         return "INSERT INTO Meldane.dbo.tbl_ClockRecord (Clock_BarCode, "
                                "Clock_BDate, Clock_BTime, Clock_BRdrCode, Clock_BRecState) "
                                "SELECT N'" +
                                std::to_string(card) + "', CONVERT(varchar(10), " + m +
                                ", 111), DATEDIFF(mi, DATEADD(dd, DATEDIFF(dd, 0, " + m +
                                "), 0), " + m + "), N'7', 0";
                     }};
// Date and time are separate texts here; style 108 cut to five characters gives hh:mm. InsertDate
// gets the full moment, so a punch dated back looks as if it had also been stored on that day.
const TDevice kElmoSanat{"Elmosanat.dbo.ClockRecord", [](int card, const std::string& m) {
                             return "INSERT INTO Elmosanat.dbo.ClockRecord (Device, Card, [Date], "
                                    "[Time], InsertDate) SELECT N'7', N'" +
                                    std::to_string(card) + "', CONVERT(varchar(10), " + m +
                                    ", 111), CONVERT(char(5), " + m + ", 108), " + m;
                         }};

::testing::AssertionResult Send(const std::string& batch) {
    const TExecResult result = Conn().Execute(batch, kTimeoutSeconds);
    if (result.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error << "\nin: " << batch;
}

::testing::AssertionResult Punch(const TDevice& device, int card, const std::string& moment) {
    return Send(device.insert(card, moment));
}

// One link with what the same three punches must lead to. Rows written and cards unmatched add up
// to 3 in each entry, so a changed expectation on one side needs the other changed too.
struct TLink {
    const char* name;
    TScriptId script;
    const char* database;
    const TDevice* device;
    const char* target;     // the attendance table
    int written;            // rows of the punches 1003 07:00, 1004 07:30 and 1001 08:00
    const char* unmatched;  // "card reason;" of the same punches, the most recent first
    // False for a target whose rows carry no direction; the test punch must then answer none
    // rather than a default.
    bool hasDirection;
};

// The outcome depends on the link, not just on the product: BioStarToQuilbet leaves out card 1003
// as disabled, while the other two links into Quilbet write it, which is why they expect 2 rows
// and only 1004 unmatched.
const TLink kLinks[] = {
    {"BioStarToMeldane", TScriptId::qrBioStarToMeldane, "BioStar", &kSuprema, "Meldane.dbo.tbl_IO",
     1, "1004 N;1003 D;", true},
    {"ToosunToMeldane", TScriptId::qrToosunToMeldane, "Orlest", &kToosun, "Meldane.dbo.tbl_IO", 1,
     "1004 N;1003 D;", true},
    {"ClockToTorvisk", TScriptId::qrClockToTorvisk, "Meldane", &kClock, "Meldane.dbo.tbl_IO", 1,
     "1004 N;1003 D;", true},
    {"ElmosanatToMeldane", TScriptId::qrElmosanatToMeldane, "Elmosanat", &kElmoSanat,
     "Meldane.dbo.tbl_IO", 1, "1004 N;1003 D;", true},
    {"BioStarToQuilbet", TScriptId::qrBioStarToQuilbet, "BioStar", &kSuprema, "Quilbet.dbo.Ans_IO",
     1, "1004 L;1003 D;", true},
    {"ToosunToQuilbet", TScriptId::qrToosunToQuilbet, "Orlest", &kToosun, "Quilbet.dbo.Ans_IO", 2,
     "1004 L;", true},
    {"ElmoSanatToQuilbet", TScriptId::qrElmoSanatToQuilbet, "Elmosanat", &kElmoSanat,
     "Quilbet.dbo.Ans_IO", 2, "1004 L;", true},
    {"ToosunToQuilbetBoofe", TScriptId::qrToosunToQuilbetBoofe, "Orlest", &kToosun,
     "Quilbet.dbo.Ans_BoofeIO", 2, "1004 L;", false},
};

::testing::AssertionResult Install(TScriptId id, std::string_view database) {
    // The interval is 60 seconds, so punches made minutes apart all pass the link's gate, and two
    // within the same minute are what the gap test relies on.
    TBatchRunner runner(Conn());
    runner.RunBatches(ComposeLinkBatches(id, database, 60, Templates()));
    if (runner.ErrorLog().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ScriptName(id) << ": " << runner.ErrorLog();
}

std::vector<TInstalledLink> Listed(const std::string& database) {
    return ListInstalledLinks(database, Templates(), Conn()).links;
}

THealthReport Health(const THealthOptions& options = {}) {
    // Nowhere is a database that does not exist; it gives each report one unreadable entry.
    // Databases without a link add nothing to the links, so tests can expect exactly the links
    // they installed.
    return ReadHealth({"BioStar", "Meldane", "Quilbet", "Elmosanat", "Orlest", "Nowhere"},
                      Templates(), Conn(), options);
}

// Spells the cards in the order of the report, for example "1004 N;1003 D;", so one comparison
// checks cards, reasons and order. The reason's number picks the letter from "NDL", so a new or
// reordered reason needs this string changed with it.
std::string Reasons(const TUnmatchedCards& unmatched) {
    std::string text;
    for (const TUnmatchedCard& card : unmatched.cards)
        text += card.card + " " + "NDL"[static_cast<int>(card.reason)] + ";";
    return text;
}

class RealServerHealth : public ::testing::Test {
protected:
    // GTEST_SKIP leaves only this function. A derived SetUp that calls it must look at IsSkipped()
    // before it uses the server.
    void SetUp() override {
        if (std::getenv(kIniVariable) == nullptr)
            GTEST_SKIP() << kIniVariable
                         << " is not set: name a settings file of a disposable "
                            "SQL Server to run the real-server suite";
        ASSERT_EQ(test::RealServer().failure, "");
        ASSERT_EQ(test::RunBatches(Conn(), test::kFreshTables), "");
    }
};

class LinkHealth : public RealServerHealth, public ::testing::WithParamInterface<TLink> {};

// Lets the test framework show a parameter by its name; without it a TLink would be printed as raw
// bytes. The constraint keeps the template from taking over types that have no name member.
template <typename T>
requires requires(const T& t) { t.name; }
void PrintTo(const T& value, std::ostream* os) { *os << value.name; }

// The punches are stored oldest first, at 07:00, 07:30 and 08:00, and the unmatched cards are
// expected the other way round.
TEST_P(LinkHealth, ReadsTheDaysPunchesRowsAndUnmatchedCardsOfEveryLink) {
    const TLink& link = GetParam();
    ASSERT_TRUE(Install(link.script, link.database));
    ASSERT_TRUE(Punch(*link.device, 1003, At(7 * 60)));
    ASSERT_TRUE(Punch(*link.device, 1004, At(7 * 60 + 30)));
    ASSERT_TRUE(Punch(*link.device, 1001, At(8 * 60)));

    const THealthReport report = Health();
    ASSERT_EQ(report.links.size(), 1u);
    ASSERT_EQ(report.unreadable.size(), 1u);  // Nowhere
    EXPECT_TRUE(report.unreadable[0].absent);
    const TLinkHealth& health = report.links[0];
    EXPECT_EQ(health.state, TLinkState::kEnabled);
    ASSERT_TRUE(health.device.answer) << health.device.failure.message;
    // The device count takes in every stored punch, matched or not, whereas the written count
    // below holds only those the link turned into rows.
    EXPECT_EQ(health.device.answer->today, 3);
    EXPECT_EQ(health.device.answer->lastPunch, Today() + " 08:00");
    ASSERT_TRUE(health.written.answer) << health.written.failure.message;
    EXPECT_EQ(health.written.answer->today, link.written);
    EXPECT_EQ(health.written.answer->last, Today() + " 08:00");
    ASSERT_TRUE(health.unmatched.answer) << health.unmatched.failure.message;
    EXPECT_EQ(Reasons(*health.unmatched.answer), link.unmatched);
    // Unmatched cards alone do not make a link count as not working.
    EXPECT_TRUE(AllLinksWorking(report));
}

// The test punch of an active card is answered as the link wrote it, and nothing of it stays.
TEST_P(LinkHealth, TryingACardShowsTheRowAndLeavesNothing) {
    const TLink& link = GetParam();
    ASSERT_TRUE(Install(link.script, link.database));
    const std::vector<TInstalledLink> listed = Listed(link.database);
    ASSERT_EQ(listed.size(), 1u);
    const TTryOutcome tried = TryCard(listed[0], "1001", Templates(), Conn(), 30);
    ASSERT_EQ(tried.end, TTryEnd::kWritten) << tried.message;
    ASSERT_EQ(tried.rows.size(), 1u);
    EXPECT_EQ(tried.rows[0].person, "1");
    EXPECT_EQ(tried.rows[0].date, Today());
    EXPECT_EQ(tried.rows[0].direction, link.hasDirection ? std::optional<int>(1) : std::nullopt);
    // Both tables must be empty: the punch and the row that the trigger wrote for it have to be
    // undone together.
    EXPECT_EQ(Count(link.device->table), 0);
    EXPECT_EQ(Count(link.target), 0);
    // The connection is shared, so a transaction left open here would swallow the work of whatever
    // runs next on it.
    EXPECT_EQ(Value("SELECT @@TRANCOUNT"), "0");
}

// Punches of three days of the last 30, one of them of cards that nobody has, and the rows the
// link wrote for them, one of them as if on the day of its punch: each day shows its own, every
// other day nothing.
TEST_P(LinkHealth, ShowsEachOfTheLastThirtyDays) {
    const TLink& link = GetParam();
    ASSERT_TRUE(Install(link.script, link.database));
    ASSERT_TRUE(Punch(*link.device, 1001, At(8 * 60, 12)));
    // The UPDATE has no WHERE, so it must run while the punch of twelve days ago has the only row.
    // Later rows keep today as their transfer date, and that date decides on which day a row
    // counts as written.
    ASSERT_TRUE(
        Send("UPDATE " + std::string(link.target) + " SET TransferDate = " + At(8 * 60, 12)));
    ASSERT_TRUE(Punch(*link.device, 2001, At(9 * 60, 3)));
    ASSERT_TRUE(Punch(*link.device, 2002, At(9 * 60 + 10, 3)));
    ASSERT_TRUE(Punch(*link.device, 1001, At(7 * 60)));
    ASSERT_TRUE(Punch(*link.device, 1001, At(8 * 60)));
    // Forty days back is outside the thirty days, so this punch must not appear on any of them,
    // nor be added to the first.
    ASSERT_TRUE(Punch(*link.device, 2001, At(9 * 60, 40)));  // before the days read

    const THealthReport report = Health();
    ASSERT_EQ(report.links.size(), 1u);
    const THealthRead<std::vector<THealthDay>>& read = report.links[0].days;
    ASSERT_TRUE(read.answer) << read.failure.message;
    const std::vector<THealthDay>& days = *read.answer;
    ASSERT_EQ(days.size(), 30u);
    for (int daysAgo = 29; daysAgo >= 0; --daysAgo) {
        // The days run from the oldest to today: 29 days ago is at index 0 and today at index 29.
        const THealthDay& day = days[static_cast<std::size_t>(29 - daysAgo)];
        // Expected punches, unmatched and written. Twelve days ago has one of each but no
        // unmatched, three days ago two punches of cards nobody has, and today two punches with
        // their two rows.
        const auto [punches, unmatched, written] = daysAgo == 12  ? std::array{1, 0, 1}
                                                   : daysAgo == 3 ? std::array{2, 2, 0}
                                                   : daysAgo == 0 ? std::array{2, 0, 2}
                                                                  : std::array{0, 0, 0};
        EXPECT_EQ(day.date, ShamsiDaysAgo(daysAgo));
        EXPECT_EQ(day.punches, punches) << day.date;
        EXPECT_EQ(day.unmatched, unmatched) << day.date;
        EXPECT_EQ(day.written, written) << day.date;
    }
    EXPECT_TRUE(AllLinksWorking(report));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkHealth, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// Card 2004, ten days back, falls out of the unmatched cards although the day-by-day list reaches
// back thirty days: the two reads have different spans.
TEST_F(RealServerHealth, ReadsAreBoundedByTheDaysShownAndShowTheMostRecentFirst) {
    ASSERT_TRUE(Install(TScriptId::qrBioStarToMeldane, "BioStar"));
    ASSERT_TRUE(Punch(kSuprema, 1001, At(8 * 60)));
    ASSERT_TRUE(Punch(kSuprema, 2003, At(9 * 60, 3)));
    ASSERT_TRUE(Punch(kSuprema, 2003, At(9 * 60 + 5, 3)));
    ASSERT_TRUE(Punch(kSuprema, 2004, At(9 * 60, 10)));  // before the days shown
    ASSERT_TRUE(Punch(kSuprema, 2001, At(8 * 60 + 10)));

    const THealthReport report = Health();
    ASSERT_EQ(report.links.size(), 1u);
    const TUnmatchedCards& unmatched = *report.links[0].unmatched.answer;
    // Cards are grouped, so the two punches of 2003 make one entry with a count of 2, and total
    // counts cards, not punches. Card 2001 comes first because its last punch is today's.
    EXPECT_EQ(Reasons(unmatched), "2001 N;2003 N;");
    EXPECT_EQ(unmatched.total, 2);
    ASSERT_EQ(unmatched.cards.size(), 2u);
    EXPECT_EQ(unmatched.cards[1].punches, 2);
    EXPECT_EQ(unmatched.cards[1].lastPunch, DaysAgo(3) + " 09:05");
    EXPECT_EQ(report.links[0].device.answer->today, 2);
}

// A Clock 6000 device stores the minutes of the day as it got them: a card's last punch is the
// latest of the texts its times show as, past the end of a day too ("25:00"; 6000 minutes show as
// "00:00"), not the text of its largest time.
TEST_F(RealServerHealth, AClockCardsLastPunchIsTheLatestTextItsTimesShowAs) {
    ASSERT_TRUE(Install(TScriptId::qrClockToTorvisk, "Meldane"));
    // Written out as an INSERT because kClock works the minutes out from a moment and so cannot go
    // past the end of a day. 1500 minutes show as 25:00, which sorts after 08:00; 6000 show as
    // 00:00, which sorts before it.
    for (const auto& [card, minutes] :
         {std::pair{2001, 480}, {2001, 6000}, {2002, 480}, {2002, 1500}})
        ASSERT_TRUE(
            Send("INSERT INTO Meldane.dbo.tbl_ClockRecord (Clock_BarCode, Clock_BDate, "
                 "Clock_BTime, Clock_BRdrCode, Clock_BRecState) SELECT N'" +
                 std::to_string(card) + "', CONVERT(varchar(10), GETDATE(), 111), " +
                 std::to_string(minutes) + ", N'7', 0"));

    const THealthReport report = Health();
    ASSERT_EQ(report.links.size(), 1u);
    ASSERT_TRUE(report.links[0].unmatched.answer) << report.links[0].unmatched.failure.message;
    const TUnmatchedCards& unmatched = *report.links[0].unmatched.answer;
    // Card 2002 leads with 25:00. Card 2001 keeps 08:00 as its last punch, although its other
    // time, 6000, is the larger number.
    EXPECT_EQ(Reasons(unmatched), "2002 N;2001 N;");
    ASSERT_EQ(unmatched.cards.size(), 2u);
    EXPECT_EQ(unmatched.cards[0].lastPunch, Today() + " 25:00");
    EXPECT_EQ(unmatched.cards[1].lastPunch, Today() + " 08:00");
    EXPECT_EQ(unmatched.cards[1].punches, 2);
    // Punches are counted by their stored date, so the two with times past midnight still belong
    // to today.
    EXPECT_EQ(report.links[0].device.answer->today, 4);
}

// The command line's report of the same days, and its span.
TEST_F(RealServerHealth, HealthAsJsonGivesEachDayAndDaysChangesTheSpan) {
    ASSERT_TRUE(Install(TScriptId::qrBioStarToMeldane, "BioStar"));
    ASSERT_TRUE(Punch(kSuprema, 2001, At(9 * 60, 3)));
    ASSERT_TRUE(Punch(kSuprema, 1001, At(8 * 60)));
    test::TTempDir dir;
    std::ifstream ini(Ini(), std::ios::binary);
    std::ostringstream settings;
    settings << ini.rdbuf();
    dir.Write("InitPrg.ini", settings.str());
    // Runs in a directory that holds a copy of the settings, expects exit code 0 and returns only
    // the standard output; the error text is shown if the code differs.
    const auto run = [&](std::vector<std::string> arguments) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(cli::RunCommandLine(arguments, dir.Path(), out, err), 0) << err.str();
        return out.str();
    };
    // One day's fields exactly as the JSON lays them out, line breaks and indentation included, so
    // a change of layout fails these checks as well as a wrong number does.
    const auto day = [](const std::string& date, int punches, int unmatched, int written) {
        return "\"date\": \"" + date + "\",\n          \"punches\": " + std::to_string(punches) +
               ",\n          \"unmatched\": " + std::to_string(unmatched) +
               ",\n          \"written\": " + std::to_string(written) + "\n";
    };
    const std::string json = run({"health", "--json"});
    // Tying the first entry to the opening bracket shows that the list begins 29 days ago; the
    // check of today's entry below includes the closing bracket, so nothing follows it.
    EXPECT_NE(json.find("\"days\": [\n        {\n          " + day(ShamsiDaysAgo(29), 0, 0, 0)),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(day(ShamsiDaysAgo(3), 1, 1, 0)), std::string::npos) << json;
    EXPECT_NE(json.find(day(ShamsiDaysAgo(0), 1, 0, 1) + "        }\n      ]"), std::string::npos)
        << json;
    // Four days include today, so the list must begin three days ago, right under its heading. The
    // texts also cover "1 punch" beside "0 punches".
    const std::string text = run({"health", "--days", "4"});
    EXPECT_NE(text.find("  each day:\n    " + ShamsiDaysAgo(3) +
                        ": 1 punch, 1 unmatched, 0 written\n"
                        "    " +
                        ShamsiDaysAgo(2) + ": 0 punches, 0 unmatched, 0 written\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(ShamsiDaysAgo(0) + ": 1 punch, 0 unmatched, 1 written\nresult:"),
              std::string::npos)
        << text;
}

TEST_F(RealServerHealth, ADisabledADroppedAndAMissingLinkAreNotWorking) {
    ASSERT_TRUE(Install(TScriptId::qrBioStarToMeldane, "BioStar"));
    ASSERT_TRUE(Install(TScriptId::qrToosunToMeldane, "Orlest"));
    // Read before the trigger is dropped: this earlier list is what lets the report name a link
    // that the server no longer has.
    const std::vector<TInstalledLink> before = Listed("BioStar");
    ASSERT_TRUE(Send("use [Orlest]\nDISABLE TRIGGER [dbo].[ToosunTriger] ON [dbo].[TblLogs]"));
    ASSERT_TRUE(Send("use [BioStar]\nDROP TRIGGER [dbo].[Clock_Insert]"));
    // Each "use" stays in force on the shared connection, so it is set back before anything else
    // runs on it.
    ASSERT_TRUE(Send("use [master]"));

    const THealthReport report = Health({15, before, 1});
    ASSERT_EQ(report.links.size(), 2u);
    // Links still found on the server come first and the vanished ones after them.
    EXPECT_TRUE(SameIgnoringCase(report.links[0].link.trigger, "ToosunTriger"));
    EXPECT_EQ(report.links[0].state, TLinkState::kDisabled);
    EXPECT_TRUE(report.links[0].device.answer);  // a disabled link is still read
    EXPECT_TRUE(SameIgnoringCase(report.links[1].link.trigger, "Clock_Insert"));
    EXPECT_EQ(report.links[1].state, TLinkState::kGone);
    EXPECT_EQ(report.missingTarget, 1);
    EXPECT_FALSE(AllLinksWorking(report));
}

TEST_F(RealServerHealth, TryingACardSaysWhyNothingWasWritten) {
    ASSERT_TRUE(Install(TScriptId::qrBioStarToMeldane, "BioStar"));
    const TInstalledLink link = Listed("BioStar").at(0);
    // A disabled member's card and a card nobody has end the same way, while a blank card is
    // turned down as invalid.
    EXPECT_EQ(TryCard(link, "1003", Templates(), Conn(), 30).end, TTryEnd::kNoActivePerson);
    EXPECT_EQ(TryCard(link, "2001", Templates(), Conn(), 30).end, TTryEnd::kNoActivePerson);
    EXPECT_EQ(TryCard(link, " ", Templates(), Conn(), 30).end, TTryEnd::kInvalidCard);

    // A card the device cannot store fails the punch, which takes everything with it.
    const TTryOutcome refused = TryCard(link, "12a", Templates(), Conn(), 30);
    EXPECT_EQ(refused.end, TTryEnd::kFailed);
    EXPECT_FALSE(refused.message.empty());
    EXPECT_EQ(Value("SELECT @@TRANCOUNT"), "0");
    EXPECT_EQ(Value("SELECT @@OPTIONS & 16384"), "0");  // XACT_ABORT is off again

    // A real punch of this moment puts a row into the attendance table, so a test punch right
    // after it falls inside the link's 60 seconds. The counts of 1 are this real punch and its
    // row, with nothing added by the test.
    ASSERT_TRUE(Punch(kSuprema, 1001, "GETDATE()"));
    EXPECT_EQ(TryCard(link, "1001", Templates(), Conn(), 30).end, TTryEnd::kWithinGap);
    EXPECT_EQ(Count("BioStar.dbo.TB_EVENT_LOG"), 1);
    EXPECT_EQ(Count("Meldane.dbo.tbl_IO"), 1);

    ASSERT_TRUE(
        Send("use [BioStar]\nDISABLE TRIGGER [dbo].[Clock_Insert] ON [dbo].[TB_EVENT_LOG]"));
    ASSERT_TRUE(Send("use [master]"));
    // The link was listed while it was still enabled, so this result shows that the trigger's
    // state at the time of the test punch is what counts.
    EXPECT_EQ(TryCard(link, "1001", Templates(), Conn(), 30).end, TTryEnd::kNoLink);
    EXPECT_EQ(Count("BioStar.dbo.TB_EVENT_LOG"), 1);
}

// Another trigger of the site's own on the device table answers rows of its own: the test punch
// reads only its own answer.
TEST_F(RealServerHealth, TryingACardBesideASiteTriggerThatAnswersRows) {
    ASSERT_TRUE(Install(TScriptId::qrBioStarToMeldane, "BioStar"));
    // Sent as a batch of its own, because CREATE TRIGGER must be the first statement of its batch
    // and takes no database name in front of the trigger's.
    ASSERT_TRUE(Send("use [BioStar]"));
    ASSERT_TRUE(
        Send("CREATE TRIGGER dbo.SiteAudit ON dbo.TB_EVENT_LOG FOR INSERT AS "
             "SELECT COUNT(*) AS Audited FROM inserted"));
    ASSERT_TRUE(Send("use [master]"));
    const TInstalledLink link = Listed("BioStar").at(0);
    const TTryOutcome tried = TryCard(link, "1001", Templates(), Conn(), 30);
    ASSERT_EQ(tried.end, TTryEnd::kWritten) << tried.message;
    ASSERT_EQ(tried.rows.size(), 1u);
    EXPECT_EQ(tried.rows[0].person, "1");
    // With no row written, the audit trigger's answer is still there and must not be mistaken for
    // one.
    EXPECT_EQ(TryCard(link, "2001", Templates(), Conn(), 30).end, TTryEnd::kNoActivePerson);
    EXPECT_EQ(Count("BioStar.dbo.TB_EVENT_LOG"), 0);
    EXPECT_EQ(Value("SELECT @@TRANCOUNT"), "0");
}

// A test punch that outlives its time, or whose connection is cut, leaves nothing either.
class SlowTry : public RealServerHealth {
protected:
    void SetUp() override {
        RealServerHealth::SetUp();
        // The skip in the base SetUp returned only from there, so without this check the
        // installation would go on with no server.
        if (IsSkipped()) return;
        ASSERT_TRUE(Install(TScriptId::qrBioStarToMeldane, "BioStar"));
        ASSERT_TRUE(Send("use [BioStar]"));
        // Busy for four seconds: the engines do not all know WAITFOR.
        ASSERT_TRUE(
            Send("CREATE TRIGGER dbo.SlowDevice ON dbo.TB_EVENT_LOG FOR INSERT AS\n"
                 "DECLARE @Until datetime\nSET @Until = DATEADD(ss, 4, GETDATE())\n"
                 "WHILE GETDATE() < @Until SET @Until = @Until"));
        ASSERT_TRUE(Send("use [master]"));
        FLink = Listed("BioStar").at(0);
        // The test punch gets its own connection, so that losing it leaves the shared one able to
        // count what stayed behind.
        ASSERT_TRUE(ConnectFromIni(FTrying, "DataBase", TSettingsFile(Ini())));
    }

    void ExpectNothingStays() {
        EXPECT_EQ(Count("BioStar.dbo.TB_EVENT_LOG"), 0);
        EXPECT_EQ(Count("Meldane.dbo.tbl_IO"), 0);
    }

    TInstalledLink FLink;
    TConnection FTrying;
};

TEST_F(SlowTry, ATimeOutRollsBack) {
    // One second is allowed while the slow trigger needs four, so the time must run out with the
    // punch already under way.
    const TTryOutcome tried = TryCard(FLink, "1001", Templates(), FTrying, 1);
    // Either end is accepted, since a time-out may cost the connection or only the statement;
    // timedOut must be set in both cases.
    EXPECT_TRUE(tried.end == TTryEnd::kFailed || tried.end == TTryEnd::kConnectionLost)
        << tried.message;
    EXPECT_TRUE(tried.timedOut) << tried.message;
    ExpectNothingStays();
    // If the connection survived, it must also be free of an open transaction; if not, there is
    // nothing left to ask.
    if (FTrying.Connected()) {
        const TQueryResult open = FTrying.Query("SELECT @@TRANCOUNT", 30);
        ASSERT_TRUE(open.outcome.ok) << open.outcome.error;
        EXPECT_EQ(TextAt(open.rows.at(0), 0), "0");
    }
}

TEST_F(SlowTry, ALostConnectionRollsBack) {
    // The session's number has to be read beforehand, because this connection is busy with the
    // test punch when the number is needed.
    const TQueryResult session = FTrying.Query("SELECT @@SPID", 30);
    ASSERT_TRUE(session.outcome.ok) << session.outcome.error;
    const std::string spid = TextAt(session.rows.at(0), 0);
    std::string killed;
    // The wait of one second lets the punch reach the slow trigger, and KILL is sent from a third
    // connection because a session cannot end itself.
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        TConnection other;
        ConnectFromIni(other, "DataBase", TSettingsFile(Ini()));
        killed = other.Execute("KILL " + spid, 30).error;
    });
    const TTryOutcome tried = TryCard(FLink, "1001", Templates(), FTrying, 30);
    killer.join();
    // Read only after the join, since the other thread writes it. A text here means that the KILL
    // failed, so the test has nothing to judge and is skipped.
    if (!killed.empty()) GTEST_SKIP() << "this server cannot end a session: " << killed;
    EXPECT_NE(tried.end, TTryEnd::kWritten);
    std::this_thread::sleep_for(std::chrono::seconds(4));  // until the slow trigger would be done
    ExpectNothingStays();
}

}  // namespace
}  // namespace iot
