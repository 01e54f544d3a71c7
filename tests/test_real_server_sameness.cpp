// Every link as the set-up command installs it now, against the link it replaced: the texts that
// read the attendance table three times for each punch, kept in tests/reference/links. On seeded
// random punch logs, written as a device software writes them (one punch or many in one insert,
// odd values among them, over rows the product already held), both must write the very same
// attendance rows, each person's in the same order. (One insert's rows are now written person by
// person rather than interleaved by time.) Runs only on the disposable server that
// IOTORVISK_TEST_INI names, as the real-server suite does.

#include "data/BatchRunner.h"
#include "data/Connection.h"
#include "links/ScriptCatalogue.h"
#include "tests/support/LinkScripts.h"
#include "tests/support/RealServerFixture.h"
#include "tests/support/RealServerSuite.h"
#include "tests/support/SeededPunches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace iot {
namespace {

using namespace test;  // the seeded logs

constexpr int kTimeoutSeconds = 120;

TConnection& Conn() { return test::RealServer().connection; }

struct TLink {
    const char* name;
    TScriptId script;
    const char* database;
    const TDevice* device;
    const TTarget* target;
};

const TLink kLinks[] = {
    {"BioStarToMeldane", TScriptId::qrBioStarToMeldane, "BioStar", &kSuprema, &kSmsIo},
    {"ToosunToMeldane", TScriptId::qrToosunToMeldane, "Orlest", &kToosun, &kSmsIo},
    {"ClockToTorvisk", TScriptId::qrClockToTorvisk, "Meldane", &kClock, &kSmsIo},
    {"ElmosanatToMeldane", TScriptId::qrElmosanatToMeldane, "Elmosanat", &kElmoSanat, &kSmsIo},
    {"BioStarToQuilbet", TScriptId::qrBioStarToQuilbet, "BioStar", &kSuprema, &kSchoolIo},
    {"ToosunToQuilbet", TScriptId::qrToosunToQuilbet, "Orlest", &kToosun, &kSchoolIo},
    {"ElmoSanatToQuilbet", TScriptId::qrElmoSanatToQuilbet, "Elmosanat", &kElmoSanat, &kSchoolIo},
    {"ToosunToQuilbetBoofe", TScriptId::qrToosunToQuilbetBoofe, "Orlest", &kToosun, &kBuffet},
};

::testing::AssertionResult Check(const std::string& batch) {
    return CheckBatch(batch, kTimeoutSeconds);
}

::testing::AssertionResult Install(const std::string& script) {
    TBatchRunner runner(Conn());
    runner.RunScriptBatches(script);
    if (runner.ErrorLog().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << runner.ErrorLog();
}

// What the target holds after the link saw the log: each row's values, person by person in the
// order written.
std::vector<TRow> RowsAfter(const TLink& link, const std::string& script,
                            const std::vector<std::vector<TEvent>>& log) {
    std::vector<TRow> none;
    EXPECT_EQ(test::RunBatches(Conn(), test::kFreshTables), "");
    EXPECT_EQ(test::RunBatches(Conn(), kMorePersons), "");
    EXPECT_TRUE(Check(HeldRows(*link.target)));
    if (!Install(script)) {
        ADD_FAILURE() << "cannot install " << link.name << ": " << Install(script).message();
        return none;
    }
    // The device software's insert must succeed whatever the link makes of it.
    for (const std::vector<TEvent>& punches : log)
        EXPECT_TRUE(Check(test::InsertOf(*link.device, punches)));
    const TTarget& target = *link.target;
    const TQueryResult held =
        Conn().Query("SELECT " + std::string(target.person) + ", Device, Kart, xDate, xTime, " +
                         (target.hasType ? "[Type]" : "NULL") + ", xDelete, User_Ref FROM " +
                         target.table + " ORDER BY " + target.person + ", xDate, IO_ID",
                     kTimeoutSeconds);
    EXPECT_TRUE(held.outcome.ok) << held.outcome.error;
    return held.rows;
}

std::string Listed(const std::vector<TRow>& rows) {
    std::string text;
    for (const TRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? " " : "") + TextAt(row, i);
        text += "\n";
    }
    return text;
}

class LinkSameness : public TRealServerTest, public ::testing::WithParamInterface<TLink> {};

TEST_P(LinkSameness, WritesTheRowsOfTheLinkItReplaced) {
    const TLink& link = GetParam();
    for (const std::int32_t interval : {0, 60, 120}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("interval " + std::to_string(interval) + ", seed " + std::to_string(seed));
            const auto log = RandomLog(seed * 7919u + static_cast<unsigned>(interval));
            const std::vector<TRow> before = RowsAfter(
                link, test::ReferenceLinkScript(link.script, link.database, interval), log);
            const std::vector<TRow> now = RowsAfter(
                link, test::LinkScript(link.script, link.database, interval, SuiteTemplates()),
                log);
            ASSERT_GT(before.size(), 6u) << "the log wrote too little to compare";
            EXPECT_EQ(Listed(now), Listed(before));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLink, LinkSameness, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// The one difference meant: a reader code that does not fit the product's int Device failed the
// clock software's own insert, and the punches in it were lost. Now such a punch alone gets no
// row.
TEST_F(TRealServerTest, ClockReaderCodeThatIsNoIntGetsNoRowInsteadOfFailingTheInsert) {
    const TLink& clock = kLinks[2];
    const std::string insert =
        "INSERT INTO Meldane.dbo.tbl_ClockRecord (Clock_BarCode, Clock_BDate, Clock_BTime, "
        "Clock_BRdrCode, Clock_BRecState) SELECT N'1001', N'2024/03/01', 485, N'R7', 0 "
        "UNION ALL SELECT N'1002', N'2024/03/01', 486, N'12345678901234567890', 0 "
        "UNION ALL SELECT N'2001', N'2024/03/01', 487, N' 7', 0";
    for (const bool reference : {true, false}) {
        ASSERT_EQ(test::RunBatches(Conn(), test::kFreshTables), "");
        ASSERT_EQ(test::RunBatches(Conn(), kMorePersons), "");
        ASSERT_TRUE(Install(
            reference ? test::ReferenceLinkScript(clock.script, clock.database, 60)
                      : test::LinkScript(clock.script, clock.database, 60, SuiteTemplates())));
        EXPECT_EQ(static_cast<bool>(Check(insert)), !reference);
    }
    const TQueryResult rows = Conn().Query(
        "SELECT Member_Ref, Device, xTime FROM Meldane.dbo.tbl_IO ORDER BY IO_ID", kTimeoutSeconds);
    EXPECT_EQ(Listed(rows.rows), "6 7 08:07\n");
}

// Where the table holds a time of another shape, the last time before a punch need not be the
// latest of the day's: an insert of such a day goes through the loop, and must.
TEST_F(TRealServerTest, AHeldTimeOfAnotherShapeSendsManyPunchesThroughTheLoop) {
    const TLink& link = kLinks[0];
    // Card 1001 on the day whose held time is " 8:10": before it, a minute before, after it.
    const std::vector<std::vector<TEvent>> log = {{{0, 5, 8 * 3600 + 5 * 60, 0},
                                                   {0, 5, 8 * 3600 + 9 * 60, 0},
                                                   {0, 5, 8 * 3600 + 11 * 60, 0}}};
    const std::string now = test::LinkScript(link.script, link.database, 60, SuiteTemplates());
    std::string unguarded = now;
    const std::string guard = "WHERE Days.Held COLLATE Latin1_General_BIN2 LIKE '1%'";
    const std::size_t at = unguarded.find(guard);
    ASSERT_NE(at, std::string::npos);
    unguarded.replace(at, guard.size(), "WHERE 1 = 0");

    const std::string before =
        Listed(RowsAfter(link, test::ReferenceLinkScript(link.script, link.database, 60), log));
    EXPECT_EQ(Listed(RowsAfter(link, now, log)), before);
    EXPECT_NE(Listed(RowsAfter(link, unguarded, log)), before);
}

// The comparison is worth something only if it sees a fault: each of these breaks of the rule
// must change the rows of some log. An interval of 120 seconds sends every insert of many punches
// through the loop; one of 60, those of whole-minute times through the statement that writes them
// at once.
struct TBreak {
    const char* name;
    const char* from;
    const char* to;
    std::int32_t interval;
};

const TBreak kBreaks[] = {
    {"DirectionTurned", "CASE WHEN @Lead > 0 THEN 2", "CASE WHEN @Lead < 0 THEN 2", 120},
    {"LastTimeNotKept", "@LastTime < @Time THEN @Time", "@LastTime > @Time THEN @Time", 120},
    {"PunchesInReverse", "ORDER BY Known.Person, Known.xDate, Known.Moment\r\n",
     "ORDER BY Known.Person, Known.xDate, Known.Moment DESC\r\n", 120},
    {"HeldRowsOfManyNotRead", "ON Rows.Member_Ref = Days.Person",
     "ON Rows.Member_Ref = -Days.Person", 120},
    {"HeldRowsOfOneNotRead", "WHERE Rows.Member_Ref = @Person", "WHERE Rows.Member_Ref = -@Person",
     120},
    {"DayCarriedOverADateChange", "PARTITION BY Known.Person, Known.xDate",
     "PARTITION BY Known.Person", 120},
    {"ExitsNotCounted", "@Lead + CASE WHEN @Lead > 0 THEN -1 ELSE 1 END", "@Lead + 1", 120},
    {"AtOnceBeyondAMinute", "IF @Interval <= 60", "IF @Interval <= 120", 120},
    {"AtOnceDirectionTurned", "THEN CASE WHEN HeldLead > 0 THEN 2",
     "THEN CASE WHEN HeldLead < 0 THEN 2", 60},
    {"AtOnceNoTurns", "(Nth - ABS(HeldLead)) % 2 = 1", "(Nth - ABS(HeldLead)) % 2 >= 0", 60},
    {"AtOnceEarlierPunchesNotSeen", "AND Prior.Moment < Later.Moment",
     "AND Prior.Moment < -Later.Moment", 60},
    {"AtOnceHeldTimeNotSeen", "THEN SUBSTRING(Days.Held, 2, 5)\r\n", "THEN NULL\r\n", 60},
    {"AtOnceDayCarriedOverADateChange", "PARTITION BY Person, xDate ORDER BY Moment",
     "PARTITION BY Person ORDER BY Moment", 60},
    {"HeldRowsOfManyNotReadAtOnce", "ON Rows.Member_Ref = Days.Person",
     "ON Rows.Member_Ref = -Days.Person", 60},
    {"EveryMinuteOfTheDayJoined",
     "\r\n                    AND Minutes.Minute\r\n"
     "                        = DATEPART(hh, Punched.PunchedAt) * 60 + DATEPART(mi, "
     "Punched.PunchedAt)",
     "", 120},
};

void PrintTo(const TBreak& value, std::ostream* os) { *os << value.name; }
void PrintTo(const TLink& value, std::ostream* os) { *os << value.name; }

class BrokenRule : public TRealServerTest, public ::testing::WithParamInterface<TBreak> {};

TEST_P(BrokenRule, IsSeenAsADifference) {
    const TLink& link = kLinks[0];
    const std::int32_t interval = GetParam().interval;
    std::string broken = test::LinkScript(link.script, link.database, interval, SuiteTemplates());
    const std::size_t at = broken.find(GetParam().from);
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    broken.replace(at, std::string_view(GetParam().from).size(), GetParam().to);
    bool seen = false;
    for (const unsigned seed : {1u, 2u, 3u}) {
        const auto log = RandomLog(seed * 7919u + static_cast<unsigned>(interval));
        seen = seen ||
               Listed(RowsAfter(link, broken, log)) !=
                   Listed(RowsAfter(
                       link, test::ReferenceLinkScript(link.script, link.database, interval), log));
    }
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(OfBioStarToMeldane, BrokenRule, ::testing::ValuesIn(kBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iot
