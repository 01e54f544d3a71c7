// What the link, transfer and removal scripts do on a real SQL Server. The suite runs only when
// IOTORVISK_TEST_INI names a settings file (the program's format, [DataBase] section) for a
// disposable server: it drops and creates there the databases Meldane, Quilbet, BioStar, Orlest
// and Elmosanat, and their tables before every test. Without it every test reports itself skipped.
//
// A check is a batch that raises an error when its expectation fails, so that the failure shows
// what the server found.

#include "data/BatchRunner.h"
#include "data/Connection.h"
#include "data/SysUtil.h"
#include "data/TextUtil.h"
#include "data/Texts.h"
#include "links/CommandTexts.h"
#include "links/InstalledLinks.h"
#include "links/NeedsCheck.h"
#include "links/PersonIndex.h"
#include "links/RemovalCommand.h"
#include "links/ScriptCatalogue.h"
#include "links/Selectors.h"
#include "links/SetupCommand.h"
#include "links/TransferCommand.h"
#include "tests/support/EventLogGenerator.h"
#include "tests/support/ExpectedBatches.h"
#include "tests/support/HostileNames.h"
#include "tests/support/RealServerFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace iot {
namespace {

constexpr const char* kIniVariable = test::kRealServerIni;
constexpr int kTimeoutSeconds = 120;

TConnection& Conn() { return test::RealServer().connection; }

// The suite also runs on T-SQL engines other than SQL Server. Where such an engine really
// differs, the check that depends on the difference reports itself skipped there, with the
// difference named, and stays strict on SQL Server.
bool OnSqlServer() {
    static const bool onSqlServer = test::IsSqlServer(Conn());
    return onSqlServer;
}

#define SKIP_WHERE_THE_ENGINE_DIFFERS(difference) \
    if (!OnSqlServer()) GTEST_SKIP() << "not SQL Server, whose engine " << (difference)

const TScriptTemplates& Templates() {
    static const TScriptTemplates templates;
    return templates;
}

::testing::AssertionResult Check(const std::string& batch) {
    const TExecResult result = Conn().Execute(batch, kTimeoutSeconds);
    if (result.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error;
}

::testing::AssertionResult HasCount(std::string_view table, std::string_view where, int expected) {
    const std::string count = std::to_string(expected);
    const std::string filter = where.empty() ? "" : " WHERE " + std::string(where);
    return Check("DECLARE @n int\nSET @n = (SELECT COUNT(*) FROM " + std::string(table) + filter +
                 ")\nIF @n <> " + count + " RAISERROR(N'" + std::string(table) +
                 ": %d rows where " + count + " were expected', 16, 1, @n)");
}

// An attendance table of a product, as the checks list it.
struct TTarget {
    const char* table;
    const char* person;
    bool hasType;
};
constexpr TTarget kSmsIo{"Meldane.dbo.tbl_IO", "Member_Ref", true};
constexpr TTarget kSchoolIo{"Quilbet.dbo.Ans_IO", "Student_Ref", true};
constexpr TTarget kBuffet{"Quilbet.dbo.Ans_BoofeIO", "Student_Ref", false};

// The rows in the order they were written, each "person time type;" ("person time;" for the
// buffet), compared with `expected`.
::testing::AssertionResult HasRows(const TTarget& target, std::string_view expected,
                                   std::string_view where = "") {
    const std::string type = target.hasType ? " + ' ' + CONVERT(varchar(1), [Type])" : "";
    const std::string filter = where.empty() ? "" : " WHERE " + std::string(where);
    return Check("DECLARE @got nvarchar(4000)\nSET @got = ISNULL((SELECT CONVERT(varchar(10), " +
                 std::string(target.person) + ") + ' ' + xTime" + type + " + ';' FROM " +
                 target.table + filter + " ORDER BY IO_ID FOR XML PATH('')), N'')\nIF @got <> N'" +
                 std::string(expected) + "' RAISERROR(N'" + target.table +
                 " holds \"%s\"', 16, 1, @got)");
}

// A punch as a device writes it: card, time of day "HH:MM:SS" on a day of March 2024.
struct TPunch {
    int card;
    std::string time;
    int day = 1;
};

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string Moment(const TPunch& p) { return "'202403" + TwoDigits(p.day) + " " + p.time + "'"; }

// The date the stand-in of Str_MiladiToShamsiStr gives for the punch's day.
std::string DateText(const TPunch& p) { return "N'2024/03/" + TwoDigits(p.day) + "'"; }

int Minutes(const TPunch& p) {
    return std::stoi(p.time.substr(0, 2)) * 60 + std::stoi(p.time.substr(3, 2));
}

// A device software's table and how it writes one punch (reader or device 7).
struct TDevice {
    const char* table;
    const char* columns;
    std::string (*row)(const TPunch&);
};

const TDevice kSuprema{"BioStar.dbo.TB_EVENT_LOG", "nDateTime, nUserId, nReaderIdn",
                       [](const TPunch& p) {
                           return "SELECT DATEDIFF(ss, '19700101', " + Moment(p) + "), " +
                                  std::to_string(p.card) + ", 7";
                       }};
const TDevice kToosun{"Orlest.dbo.TblLogs", "[DateTime], UserId, DevID", [](const TPunch& p) {
                          return "SELECT CONVERT(datetime, " + Moment(p) + "), " +
                                 std::to_string(p.card) + ", 7";
                      }};
const TDevice kClock{"Meldane.dbo.tbl_ClockRecord",
                     "Clock_BarCode, Clock_BDate, Clock_BTime, Clock_BRdrCode, Clock_BRecState",
                     [](const TPunch& p) {
                         return "SELECT N'" + std::to_string(p.card) + "', " + DateText(p) + ", " +
                                std::to_string(Minutes(p)) + ", N'7', 0";
                     }};
const TDevice kElmoSanat{"Elmosanat.dbo.ClockRecord", "Device, Card, [Date], [Time]",
                         [](const TPunch& p) {
                             return "SELECT N'7', N'" + std::to_string(p.card) + "', " +
                                    DateText(p) + ", '" + p.time.substr(0, 5) + "'";
                         }};

// Writes the punches with one statement, as the device software does; that insert must succeed
// whatever the link makes of it.
::testing::AssertionResult Punch(const TDevice& device, const std::vector<TPunch>& punches) {
    std::string rows;
    for (const TPunch& punch : punches)
        rows += (rows.empty() ? "" : " UNION ALL ") + device.row(punch);
    return Check("INSERT INTO " + std::string(device.table) + " (" + device.columns + ") " + rows);
}

::testing::AssertionResult PunchEach(const TDevice& device, const std::vector<TPunch>& punches) {
    for (const TPunch& punch : punches) {
        if (auto done = Punch(device, {punch}); !done) return done;
    }
    return ::testing::AssertionSuccess();
}

// Installs a link the way the set-up command does: composed from its template, run batch by batch.
::testing::AssertionResult Install(TScriptId id, std::string_view database,
                                   std::optional<std::int32_t> interval = 60) {
    TBatchRunner runner(Conn());
    runner.RunBatches(ComposeLinkBatches(id, database, interval, Templates()));
    if (!runner.Failed()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ScriptName(id) << ": " << runner.ErrorLog();
}

class RealServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(kIniVariable) == nullptr) {
            GTEST_SKIP() << kIniVariable
                         << " is not set: name a settings file ([DataBase] section) of a "
                            "disposable SQL Server to run the real-server suite";
        }
        ASSERT_EQ(test::RealServer().failure, "");
        ASSERT_EQ(test::RunBatches(Conn(), test::kFreshTables), "");
    }
};

// ---- The seven links with a gate -------------------------------------------------------------

struct TLink {
    const char* name;
    TScriptId script;
    const char* database;
    const TDevice* device;
    TTarget target;
    bool testsDisable;  // a member or student whose Disable is set gets no rows
};

const TLink kGatedLinks[] = {
    {"BioStarToMeldane", TScriptId::qrBioStarToMeldane, "BioStar", &kSuprema, kSmsIo, true},
    {"ToosunToMeldane", TScriptId::qrToosunToMeldane, "Orlest", &kToosun, kSmsIo, true},
    {"ClockToTorvisk", TScriptId::qrClockToTorvisk, "Meldane", &kClock, kSmsIo, true},
    {"ElmosanatToMeldane", TScriptId::qrElmosanatToMeldane, "Elmosanat", &kElmoSanat, kSmsIo, true},
    {"BioStarToQuilbet", TScriptId::qrBioStarToQuilbet, "BioStar", &kSuprema, kSchoolIo, true},
    {"ToosunToQuilbet", TScriptId::qrToosunToQuilbet, "Orlest", &kToosun, kSchoolIo, false},
    {"ElmoSanatToQuilbet", TScriptId::qrElmoSanatToQuilbet, "Elmosanat", &kElmoSanat, kSchoolIo,
     false},
};

// Parameterised cases are named, in test names and in failures, by their `name`.
template <typename T>
requires requires(const T& t) { t.name; }
void PrintTo(const T& value, std::ostream* os) { *os << value.name; }

struct TCaseName {
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};

class GatedLink : public RealServer, public ::testing::WithParamInterface<TLink> {
protected:
    const TDevice& Device() const { return *GetParam().device; }
    const TTarget& Target() const { return GetParam().target; }
};

TEST_P(GatedLink, SameMinuteIsRefusedNextMinuteIsAnExitEarlierIsRefused) {
    ASSERT_TRUE(Install(GetParam().script, GetParam().database, 60));
    ASSERT_TRUE(PunchEach(
        Device(),
        {{1001, "08:05:00"}, {1001, "08:05:40"}, {1001, "08:06:10"}, {1001, "08:04:00"}}));
    EXPECT_TRUE(HasRows(Target(), "1 08:05 1;1 08:06 2;"));
}

TEST_P(GatedLink, IntervalZeroAlternatesEveryPunchNotEarlierThanTheLast) {
    ASSERT_TRUE(Install(GetParam().script, GetParam().database, 0));
    ASSERT_TRUE(PunchEach(
        Device(),
        {{1001, "08:05:00"}, {1001, "08:05:30"}, {1001, "08:06:00"}, {1001, "08:00:00"}}));
    EXPECT_TRUE(HasRows(Target(), "1 08:05 1;1 08:05 2;1 08:06 1;"));
}

TEST_P(GatedLink, RowCarriesThePunch) {
    ASSERT_TRUE(Install(GetParam().script, GetParam().database, 60));
    ASSERT_TRUE(Punch(Device(), {{1001, "08:05:00"}}));
    EXPECT_TRUE(HasCount(Target().table,
                         "Kart = N'1001' AND Device = 7 AND xDate = '2024/03/01' AND "
                         "xTime = '08:05' AND xDelete = 0 AND User_Ref = 100100 AND "
                         "ABS(DATEDIFF(mi, TransferDate, GETDATE())) < 10",
                         1));
}

// One statement with several punches, out of time order, one of them of an unknown card. The
// rows come person by person, each person's in time order.
TEST_P(GatedLink, MultiRowInsertGivesEachPunchItsOwnRow) {
    ASSERT_TRUE(Install(GetParam().script, GetParam().database, 60));
    ASSERT_TRUE(
        Punch(Device(),
              {{1001, "09:00:00"}, {9999, "08:45:00"}, {1002, "08:00:00"}, {1001, "08:30:00"}}));
    EXPECT_TRUE(HasRows(Target(), "1 08:30 1;1 09:00 2;2 08:00 1;"));
}

TEST_P(GatedLink, FirstPunchOfANewDateIsAnEntry) {
    ASSERT_TRUE(Install(GetParam().script, GetParam().database, 60));
    ASSERT_TRUE(PunchEach(Device(), {{1001, "08:00:00", 1},
                                     {1001, "12:00:00", 1},
                                     {1001, "13:00:00", 1},
                                     {1001, "07:00:00", 2}}));
    EXPECT_TRUE(HasRows(Target(), "1 08:00 1;1 12:00 2;1 13:00 1;", "xDate = '2024/03/01'"));
    EXPECT_TRUE(HasRows(Target(), "1 07:00 1;", "xDate = '2024/03/02'"));
}

TEST_P(GatedLink, OnlyActivePersonsGetRows) {
    ASSERT_TRUE(Install(GetParam().script, GetParam().database, 60));
    ASSERT_TRUE(
        Punch(Device(),
              {{1001, "08:01:00"}, {1002, "08:02:00"}, {1003, "08:03:00"}, {1004, "08:04:00"}}));
    // 1003 has Disable set; 1004 is no member, and a student who has left.
    EXPECT_TRUE(HasRows(Target(), GetParam().testsDisable ? "1 08:01 1;2 08:02 1;"
                                                          : "1 08:01 1;2 08:02 1;3 08:03 1;"));
}

INSTANTIATE_TEST_SUITE_P(Links, GatedLink, ::testing::ValuesIn(kGatedLinks), TCaseName());

// ---- The buffet, the Clock 6000 time, Elm-o-Sanat values and staging table ---------------------

TEST_F(RealServer, BuffetRecordsEveryPunchOfAStudentStillEnrolled) {
    ASSERT_TRUE(Install(TScriptId::qrToosunToQuilbetBoofe, "Orlest", 60));
    ASSERT_TRUE(PunchEach(
        kToosun, {{1001, "08:05:00"}, {1001, "08:05:20"}, {1003, "08:07:00"}, {1004, "08:08:00"}}));
    EXPECT_TRUE(HasRows(kBuffet, "1 08:05;1 08:05;3 08:07;"));
    EXPECT_TRUE(HasCount(kBuffet.table,
                         "Kart = N'1001' AND Device = 7 AND xDate = '2024/03/01' "
                         "AND xDelete = 0 AND User_Ref = 100100",
                         2));
    EXPECT_TRUE(HasCount(kSchoolIo.table, "", 0));
}

struct TClockTime {
    const char* name;
    int minutes;
    const char* rows;  // what the attendance table then holds
};

class ClockTime : public RealServer, public ::testing::WithParamInterface<TClockTime> {};

TEST_P(ClockTime, MinutesAfterMidnightBecomeTheShortTime) {
    ASSERT_TRUE(Install(TScriptId::qrClockToTorvisk, "Meldane", 60));
    ASSERT_TRUE(
        Check("INSERT INTO Meldane.dbo.tbl_ClockRecord (Clock_BarCode, Clock_BDate, "
              "Clock_BTime, Clock_BRdrCode, Clock_BRecState) VALUES (N'1001', "
              "N'2024/03/01', " +
              std::to_string(GetParam().minutes) + ", N'7', 0)"));
    EXPECT_TRUE(HasRows(kSmsIo, GetParam().rows));
    EXPECT_TRUE(HasCount("Meldane.dbo.tbl_ClockRecord", "", 1));
}

const TClockTime kClockTimes[] = {
    {"Minutes485", 485, "1 08:05 1;"},
    {"Midnight", 0, "1 00:00 1;"},
    {"LastMinute", 1439, "1 23:59 1;"},
    {"Minutes1440", 1440, ""},
    {"Negative", -1, ""},
};

INSTANTIATE_TEST_SUITE_P(Minutes, ClockTime, ::testing::ValuesIn(kClockTimes), TCaseName());

// A staged row whose device, card or time the link cannot read: the device software's insert
// succeeds, the row stays staged and gets no attendance row, while a sound row of the same
// statement gets its own.
struct TUnreadable {
    const char* name;
    TScriptId script;
    const char* device;
    const char* card;
    const char* time;
};

class ElmoSanatUnreadable : public RealServer, public ::testing::WithParamInterface<TUnreadable> {};

TEST_P(ElmoSanatUnreadable, PunchGetsNoRowAndTheDeviceKeepsIt) {
    const TUnreadable& bad = GetParam();
    const bool school = bad.script == TScriptId::qrElmoSanatToQuilbet;
    ASSERT_TRUE(Install(bad.script, "Elmosanat", 60));
    ASSERT_TRUE(Check(std::string("INSERT INTO Elmosanat.dbo.ClockRecord (Device, Card, [Date], "
                                  "[Time]) SELECT N'") +
                      bad.device + "', N'" + bad.card + "', N'2024/03/01', '" + bad.time +
                      "' UNION ALL SELECT N'7', N'1001', N'2024/03/01', '09:00'"));
    EXPECT_TRUE(HasCount("Elmosanat.dbo.ClockRecord", "", 2));
    EXPECT_TRUE(HasRows(school ? kSchoolIo : kSmsIo, "1 09:00 1;"));
}

const TUnreadable kUnreadable[] = {
    {"SchoolCardNotDigits", TScriptId::qrElmoSanatToQuilbet, "7", "12a4", "08:00"},
    {"SchoolCardExponent", TScriptId::qrElmoSanatToQuilbet, "7", "1e5", "08:00"},
    {"SchoolCardBeyondBigint", TScriptId::qrElmoSanatToQuilbet, "7", "99999999999999999999",
     "08:00"},
    {"SchoolDeviceNotDigits", TScriptId::qrElmoSanatToQuilbet, "x7", "1002", "08:00"},
    {"SchoolDeviceBeyondInt", TScriptId::qrElmoSanatToQuilbet, "2147483648", "1002", "08:00"},
    {"SchoolTimeWithoutLeadingZero", TScriptId::qrElmoSanatToQuilbet, "7", "1002", "8:00"},
    {"SchoolTimeHour24", TScriptId::qrElmoSanatToQuilbet, "7", "1002", "24:00"},
    {"SchoolTimeNotDigits", TScriptId::qrElmoSanatToQuilbet, "7", "1002", "ab:cd"},
    // Cut to its 20 characters, this card would be member 5's.
    {"SmsCardLongerThan20", TScriptId::qrElmosanatToMeldane, "7", "100100100100100100100", "08:00"},
    {"SmsDeviceCurrencySign", TScriptId::qrElmosanatToMeldane, "$7", "1002", "08:00"},
    {"SmsTimeNotDigits", TScriptId::qrElmosanatToMeldane, "7", "1002", "08:5x"},
};

INSTANTIATE_TEST_SUITE_P(Values, ElmoSanatUnreadable, ::testing::ValuesIn(kUnreadable),
                         TCaseName());

constexpr char kTriggers[] = "Elmosanat.sys.triggers";
constexpr char kOnClockRecord[] = "parent_id = OBJECT_ID(N'Elmosanat.dbo.ClockRecord')";

std::string OnClockRecordNamed(std::string_view name) {
    return std::string(kOnClockRecord) + " AND name = N'" + std::string(name) + "'";
}

TEST_F(RealServer, ElmoSanatRerunKeepsStagedPunchesAndOneLinkReplacesTheOther) {
    ASSERT_TRUE(Install(TScriptId::qrElmoSanatToQuilbet, "Elmosanat"));
    ASSERT_TRUE(Punch(kElmoSanat, {{1001, "08:00:00"}}));
    ASSERT_TRUE(Install(TScriptId::qrElmoSanatToQuilbet, "Elmosanat"));
    EXPECT_TRUE(HasCount("Elmosanat.dbo.ClockRecord", "", 1));

    ASSERT_TRUE(Install(TScriptId::qrElmosanatToMeldane, "Elmosanat"));
    EXPECT_TRUE(HasCount(kTriggers, kOnClockRecord, 1));
    EXPECT_TRUE(HasCount(kTriggers, OnClockRecordNamed("Eml_Insert"), 1));
    ASSERT_TRUE(Punch(kElmoSanat, {{1001, "09:00:00"}}));  // still takes its InsertDate default
    EXPECT_TRUE(HasRows(kSmsIo, "1 09:00 1;"));
    EXPECT_TRUE(HasRows(kSchoolIo, "1 08:00 1;"));

    ASSERT_TRUE(Install(TScriptId::qrElmoSanatToQuilbet, "Elmosanat"));
    EXPECT_TRUE(HasCount(kTriggers, kOnClockRecord, 1));
    EXPECT_TRUE(HasCount(kTriggers, OnClockRecordNamed("Elm_Insert"), 1));
    EXPECT_TRUE(HasCount("Elmosanat.dbo.ClockRecord", "", 2));
    EXPECT_TRUE(HasCount("Elmosanat.sys.key_constraints", "name = N'PK_ClockRecord'", 1));
}

TEST_F(RealServer, ElmoSanatSetUpRestoresAMissingInsertDateDefault) {
    SKIP_WHERE_THE_ENGINE_DIFFERS("does not keep the names of constraints");
    ASSERT_TRUE(Install(TScriptId::qrElmosanatToMeldane, "Elmosanat"));
    ASSERT_TRUE(
        Check("ALTER TABLE Elmosanat.dbo.ClockRecord DROP CONSTRAINT DF_ClockRecord_InsertDate"));
    ASSERT_TRUE(Install(TScriptId::qrElmosanatToMeldane, "Elmosanat"));
    EXPECT_TRUE(HasCount("Elmosanat.sys.default_constraints",
                         "name = N'DF_ClockRecord_InsertDate' AND "
                         "parent_object_id = OBJECT_ID(N'Elmosanat.dbo.ClockRecord')",
                         1));
    EXPECT_TRUE(Punch(kElmoSanat, {{1001, "08:00:00"}}));
}

// ---- Links that share a trigger name, and links that do not --------------------------------

// Every later command of the run inherits the connection's settings: the staging table's
// ANSI_PADDING must not outlive the set-up.
TEST_F(RealServer, ElmoSanatSetUpLeavesAnsiPaddingOn) {
    ASSERT_TRUE(Check("SET ANSI_PADDING OFF"));
    const bool honoured = Check("IF SESSIONPROPERTY('ANSI_PADDING') = 1 RAISERROR(N'on', 16, 1)");
    ASSERT_TRUE(Check("SET ANSI_PADDING ON"));
    if (!honoured) SKIP_WHERE_THE_ENGINE_DIFFERS("keeps ANSI_PADDING on whatever a SET says");
    for (const TScriptId id : {TScriptId::qrElmosanatToMeldane, TScriptId::qrElmoSanatToQuilbet}) {
        ASSERT_TRUE(Install(id, "Elmosanat"));
        EXPECT_TRUE(
            Check("IF SESSIONPROPERTY('ANSI_PADDING') <> 1 "
                  "RAISERROR(N'ANSI_PADDING is off after the set-up', 16, 1)"))
            << ScriptName(id);
    }
}

TEST_F(RealServer, SupremaLinksReplaceEachOther) {
    ASSERT_TRUE(Install(TScriptId::qrBioStarToMeldane, "BioStar"));
    ASSERT_TRUE(Install(TScriptId::qrBioStarToQuilbet, "BioStar"));
    ASSERT_TRUE(Punch(kSuprema, {{1001, "08:00:00"}}));
    EXPECT_TRUE(HasRows(kSchoolIo, "1 08:00 1;"));
    EXPECT_TRUE(HasCount(kSmsIo.table, "", 0));
}

TEST_F(RealServer, SchoolToosunLinksReplaceEachOther) {
    ASSERT_TRUE(Install(TScriptId::qrToosunToQuilbet, "Orlest"));
    ASSERT_TRUE(Install(TScriptId::qrToosunToQuilbetBoofe, "Orlest"));
    ASSERT_TRUE(Punch(kToosun, {{1001, "08:00:00"}}));
    EXPECT_TRUE(HasRows(kBuffet, "1 08:00;"));
    EXPECT_TRUE(HasCount(kSchoolIo.table, "", 0));
}

TEST_F(RealServer, ToosunSmsAndSchoolLinksCoexist) {
    ASSERT_TRUE(Install(TScriptId::qrToosunToMeldane, "Orlest"));
    ASSERT_TRUE(Install(TScriptId::qrToosunToQuilbet, "Orlest"));
    ASSERT_TRUE(Punch(kToosun, {{1001, "08:00:00"}}));
    EXPECT_TRUE(HasRows(kSmsIo, "1 08:00 1;"));
    EXPECT_TRUE(HasRows(kSchoolIo, "1 08:00 1;"));
}

// ---- Transfer of stored events -------------------------------------------------------------

struct TTransferCase {
    const char* name;
    TScriptId script;
    TTarget target;
    const char* rows;  // what the target holds after the transfer of kStoredEvents
    const test::TProductTables* tables;
    const char* cursor;  // the reference rule: the cursor the program once ran, as it was sent
};

// Stored out of time order: 1001 twice in one minute, 1003 has Disable set, 1004 is a student
// who has left (no member), 9999 is nobody's card.
const std::vector<TPunch> kStoredEvents = {
    {1001, "17:00:00"}, {1001, "08:00:00"}, {1003, "09:00:00"}, {1001, "08:00:30"},
    {1004, "09:30:00"}, {9999, "10:00:00"}, {1001, "12:00:00"},
};

const TTransferCase kTransfers[] = {
    {"Meldane", TScriptId::Transfer_BioStar_Meldane, kSmsIo, "1 08:00 1;1 12:00 2;1 17:00 1;",
     &test::kSmsTables, "cursor_BioStar_SMS"},
    {"Quilbet", TScriptId::Transfer_BioStar_Quilbet, kSchoolIo,
     "1 08:00 1;4 09:30 1;1 12:00 2;1 17:00 1;", &test::kSchoolTables, "cursor_BioStar_School"},
};

TTransferOutcome RunTransferOf(const TTransferCase& transfer, std::string_view database = "BioStar",
                               const TTransferObserver& observer = {}) {
    return RunTransfer(Conn(), ComposeTransfer(transfer.script, database, Templates()), observer);
}

::testing::AssertionResult Transferred(const TTransferCase& transfer) {
    const TTransferOutcome outcome = RunTransferOf(transfer);
    if (outcome.end == TTransferEnd::Succeeded) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the transfer did not succeed: " << outcome.error;
}

::testing::AssertionResult RunCursorOf(const TTransferCase& transfer) {
    return Check(test::ExpectedBatches(transfer.cursor).front());
}

::testing::AssertionResult CheckEach(const std::vector<std::string>& batches) {
    for (const std::string& batch : batches) {
        if (auto done = Check(batch); !done) return done;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StoreLog(const TTransferCase& transfer, const test::TEventLog& log) {
    if (auto done = CheckEach(test::StorePersons(log, *transfer.tables)); !done) return done;
    if (auto done = CheckEach(test::StoreEvents(log.events)); !done) return done;
    return CheckEach(test::StoreRows(log, *transfer.tables));
}

// Back to the rows the attendance table held before any transfer of `log`.
::testing::AssertionResult ResetRows(const TTransferCase& transfer, const test::TEventLog& log) {
    if (auto done = Check(std::string("DELETE FROM ") + transfer.target.table); !done) return done;
    return CheckEach(test::StoreRows(log, *transfer.tables));
}

// Every row of the target, sorted: "person date time type device card deleted user".
std::vector<std::string> RowsOf(const TTransferCase& transfer) {
    const TQueryResult result = Conn().Query(
        std::string("SELECT ") + transfer.target.person +
            ", xDate, xTime, [Type], Device, Kart, CONVERT(int, xDelete), User_Ref FROM " +
            transfer.target.table + " ORDER BY 1, 2, 3, 4, 5, 6",
        kTimeoutSeconds);
    EXPECT_TRUE(result.outcome.ok) << result.outcome.error;
    std::vector<std::string> rows;
    for (const TRow& row : result.rows) {
        std::string text;
        for (const auto& value : row) text += (text.empty() ? "" : " ") + value.value_or("NULL");
        rows.push_back(std::move(text));
    }
    return rows;
}

::testing::AssertionResult SameRows(const std::vector<std::string>& written,
                                    const std::vector<std::string>& byTheCursor) {
    if (written == byTheCursor) return ::testing::AssertionSuccess();
    const auto [mine, its] =
        std::mismatch(written.begin(), written.end(), byTheCursor.begin(), byTheCursor.end());
    return ::testing::AssertionFailure()
           << written.size() << " rows where the cursor has " << byTheCursor.size()
           << "; the first that differs: \"" << (mine == written.end() ? "none" : *mine)
           << "\" where the cursor has \"" << (its == byTheCursor.end() ? "none" : *its) << "\"";
}

class Transfer : public RealServer, public ::testing::WithParamInterface<TTransferCase> {
protected:
    bool RunIt(std::string_view database = "BioStar") {
        return RunTransferOf(GetParam(), database).end == TTransferEnd::Succeeded;
    }
};

TEST_P(Transfer, CopiesEachPunchOnceInTimeOrder) {
    ASSERT_TRUE(RunIt());  // an empty log is a transfer of nothing
    ASSERT_TRUE(PunchEach(kSuprema, kStoredEvents));
    ASSERT_TRUE(RunIt());
    EXPECT_TRUE(HasRows(GetParam().target, GetParam().rows));
    ASSERT_TRUE(RunIt());
    EXPECT_TRUE(HasRows(GetParam().target, GetParam().rows));
    EXPECT_TRUE(HasCount(GetParam().target.table,
                         "Kart = N'1001' AND Device = 7 AND xDate = '2024/03/01' AND "
                         "xDelete = 0 AND User_Ref = 100100",
                         3));
}

TEST_P(Transfer, FailureIsReportedAndKeepsTheStepsWrittenBeforeIt) {
    EXPECT_FALSE(RunIt("Orlest"));  // no TB_EVENT_LOG there

    ASSERT_TRUE(PunchEach(kSuprema, kStoredEvents));
    // Nobody's punches, one a second from 09:00:01 on: the first step ends before noon.
    std::vector<test::TLogEvent> unknown;
    for (int i = 0; i < 5000; ++i) unknown.push_back({test::LogMoment(1, 9, 0, 1) + i, 9999, 7});
    ASSERT_TRUE(CheckEach(test::StoreEvents(unknown)));
    // From the product's own database: an engine may let only the owner there alter the table.
    const std::string table = GetParam().target.table;
    ASSERT_TRUE(Check("use [" + table.substr(0, table.find('.')) + "]\r\nALTER TABLE " + table +
                      " ADD CONSTRAINT CK_RefusesNoon CHECK (xTime <> '12:00')"));
    EXPECT_FALSE(RunIt());
    EXPECT_TRUE(HasCount(GetParam().target.table, "xTime = '08:00'", 1));
    // The failing step wrote nothing of itself, its 17:00 included.
    EXPECT_TRUE(HasCount(GetParam().target.table, "xTime = '17:00'", 0));
}

// A link's trigger may write a punch while the transfer runs: a row the plan also holds is then
// not written twice.
TEST_P(Transfer, ARowWrittenSinceThePlanIsNotWrittenTwice) {
    ASSERT_TRUE(PunchEach(kSuprema, kStoredEvents));
    const TTarget& target = GetParam().target;
    const TTransferOutcome outcome =
        RunTransferOf(GetParam(), "BioStar", [&target](const TTransferProgress& done) {
            if (done.doneEvents == 0) {
                EXPECT_TRUE(Check("INSERT INTO " + std::string(target.table) + " (Device, Kart, " +
                                  target.person +
                                  ", xDate, xTime, [Type], TransferDate, xDelete, User_Ref) "
                                  "VALUES (7, N'1001', 1, '2024/03/01', '12:00', 2, GetDate(), 0, "
                                  "100100)"));
            }
            return true;
        });
    ASSERT_EQ(outcome.end, TTransferEnd::Succeeded) << outcome.error;
    EXPECT_TRUE(HasCount(target.table, "xTime = '12:00'", 1));
    EXPECT_TRUE(HasCount(target.table, "xTime = '08:00'", 1));
}

// A punch that the link writes while the transfer runs is counted when the transfer's next step
// is written, so that the day's entries and exits still alternate: the stored 08:00 comes after
// the live 13:15 entry as the exit it is by then.
TEST_P(Transfer, ALinksPunchDuringTheTransferGivesNoTwoEntriesInARow) {
    ASSERT_TRUE(PunchEach(kSuprema, {{1001, "08:00:00"}}));
    const TScriptId link = GetParam().script == TScriptId::Transfer_BioStar_Meldane
                               ? TScriptId::qrBioStarToMeldane
                               : TScriptId::qrBioStarToQuilbet;
    ASSERT_TRUE(Install(link, "BioStar", 60));
    const TTransferOutcome outcome =
        RunTransferOf(GetParam(), "BioStar", [](const TTransferProgress& done) {
            if (done.doneEvents == 0) {
                EXPECT_TRUE(PunchEach(kSuprema, {{1001, "13:15:00"}}));
            }
            return true;
        });
    ASSERT_EQ(outcome.end, TTransferEnd::Succeeded) << outcome.error;
    EXPECT_TRUE(HasRows(GetParam().target, "1 13:15 1;1 08:00 2;"));
}

// Stopped after its first step, the transfer holds what the cursor writes for the events up to
// the last punch time of that step.
TEST_P(Transfer, StoppedAfterAStepHoldsTheCursorsRowsUpToThatStep) {
    test::TEventLog log = test::GenerateEventLog({7, 40, 4, 900, 0.3});
    for (int i = 0; i < 6000; ++i)
        log.events.push_back({test::LogMoment(1, 5, 0) + i * 53, 9999, 1});
    ASSERT_TRUE(StoreLog(GetParam(), log));
    const TTransferOutcome stopped = RunTransferOf(
        GetParam(), "BioStar", [](const TTransferProgress& done) { return done.doneEvents == 0; });
    ASSERT_EQ(stopped.end, TTransferEnd::Stopped) << stopped.error;
    ASSERT_GT(stopped.progress.doneEvents, 0);
    ASSERT_LT(stopped.progress.doneEvents, stopped.progress.totalEvents);
    const std::vector<std::string> written = RowsOf(GetParam());

    std::vector<std::int32_t> moments;
    for (const test::TLogEvent& event : log.events) moments.push_back(event.moment);
    std::sort(moments.begin(), moments.end());
    const std::int32_t last = moments[std::size_t(stopped.progress.doneEvents) - 1];
    ASSERT_TRUE(
        Check("DELETE FROM BioStar.dbo.TB_EVENT_LOG WHERE nDateTime > " + std::to_string(last)));
    ASSERT_TRUE(ResetRows(GetParam(), log));
    ASSERT_TRUE(RunCursorOf(GetParam()));
    EXPECT_TRUE(SameRows(written, RowsOf(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Products, Transfer, ::testing::ValuesIn(kTransfers), TCaseName());

// Seeded random logs, transferred twice, row for row as the cursor writes them on the same log.
class TransferSameness : public RealServer,
                         public ::testing::WithParamInterface<std::tuple<TTransferCase, unsigned>> {
};

TEST_P(TransferSameness, WritesTheCursorsRowsAlsoOnASecondRun) {
    const TTransferCase& transfer = std::get<0>(GetParam());
    const test::TEventLog log = test::GenerateEventLog({std::get<1>(GetParam()), 40, 4, 900, 0.3});
    ASSERT_TRUE(StoreLog(transfer, log));
    ASSERT_TRUE(Transferred(transfer));
    const std::vector<std::string> first = RowsOf(transfer);
    ASSERT_TRUE(Transferred(transfer));
    const std::vector<std::string> second = RowsOf(transfer);
    EXPECT_GT(first.size(), log.rows.size() + 100);

    ASSERT_TRUE(ResetRows(transfer, log));
    ASSERT_TRUE(RunCursorOf(transfer));
    EXPECT_TRUE(SameRows(first, RowsOf(transfer)));
    ASSERT_TRUE(RunCursorOf(transfer));
    EXPECT_TRUE(SameRows(second, RowsOf(transfer)));
}

INSTANTIATE_TEST_SUITE_P(Logs, TransferSameness,
                         ::testing::Combine(::testing::ValuesIn(kTransfers),
                                            ::testing::Values(1u, 2u, 3u)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---- Removal of the device software's users ---------------------------------------------------

TEST_F(RealServer, RemovalEmptiesTheUsersOfTheChosenDatabaseOnly) {
    // What the question says it deletes; a database without the table has no count.
    EXPECT_EQ(CountDeviceUsers("BioStar", Templates(), Conn()), 2);
    EXPECT_EQ(CountDeviceUsers("Meldane", Templates(), Conn()), std::nullopt);
    TBatchRunner runner(Conn());
    const TStatus status = RunUserRemoval("BioStar", Templates(), runner);
    EXPECT_TRUE(status.success) << status.text;
    EXPECT_TRUE(HasCount("BioStar.dbo.TB_USER", "", 0));
    EXPECT_EQ(CountDeviceUsers("BioStar", Templates(), Conn()), 0);
    EXPECT_TRUE(HasCount("Orlest.dbo.TB_USER", "", 2));
    EXPECT_TRUE(HasCount("Elmosanat.dbo.TB_USER", "", 2));
}

// A trigger of the device software that refuses the delete with a message of blanks leaves the
// users where they were: that is no success.
TEST_F(RealServer, RemovalRefusedWithABlankMessageIsAFailure) {
    ASSERT_TRUE(Check("use [BioStar]"));
    ASSERT_TRUE(
        Check("CREATE TRIGGER dbo.KeepUsers ON dbo.TB_USER INSTEAD OF DELETE AS "
              "RAISERROR(' ', 16, 1)"));
    TBatchRunner runner(Conn());
    const TStatus status = RunUserRemoval("BioStar", Templates(), runner);
    EXPECT_FALSE(status.success);
    EXPECT_EQ(status.text,
              std::string(texts::kRemovalError) + "\r\n" + texts::kUnknownBatchError + "\r\n");
    EXPECT_TRUE(HasCount("BioStar.dbo.TB_USER", "", 2));
}

// ---- What a link uses, checked before it is installed -----------------------------------------

struct TNeedsCase {
    const char* name;
    TScriptId script;
    const char* database;
};

class NeedsOnServer : public RealServer, public ::testing::WithParamInterface<TNeedsCase> {};

// On the databases as the products and devices have them, no check refuses its link or transfer.
TEST_P(NeedsOnServer, EverythingThereIsNothingMissing) {
    const TStatus status = CheckNeeds(GetParam().script, GetParam().database, Templates(), Conn(),
                                      {"missing", "failed"});
    EXPECT_TRUE(status.success) << status.text;
}

// The saved file's check raises nothing there either, and where something is missing it names
// every missing object in one error, so that a tool that stops at an error installs nothing.
TEST_P(NeedsOnServer, TheSavedFilesCheckRaisesOnlyWhereSomethingIsMissing) {
    EXPECT_TRUE(Check(NeedsCheckOf(GetParam().script, GetParam().database, Templates(),
                                   TScriptId::qrMissingObjectsRaised)));
    const ::testing::AssertionResult missing = Check(NeedsCheckOf(
        GetParam().script, "Nowhere", Templates(), TScriptId::qrMissingObjectsRaised));
    ASSERT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("the server lacks database [Nowhere]"),
              std::string::npos)
        << missing.message();
}

const TNeedsCase kNeedsCases[] = {
    {"BioStarToMeldane", TScriptId::qrBioStarToMeldane, "BioStar"},
    {"ToosunToMeldane", TScriptId::qrToosunToMeldane, "Orlest"},
    {"ClockToTorvisk", TScriptId::qrClockToTorvisk, "Meldane"},
    {"ElmosanatToMeldane", TScriptId::qrElmosanatToMeldane, "Elmosanat"},
    {"BioStarToQuilbet", TScriptId::qrBioStarToQuilbet, "BioStar"},
    {"ToosunToQuilbet", TScriptId::qrToosunToQuilbet, "Orlest"},
    {"ElmoSanatToQuilbet", TScriptId::qrElmoSanatToQuilbet, "Elmosanat"},
    {"ToosunToQuilbetBoofe", TScriptId::qrToosunToQuilbetBoofe, "Orlest"},
    {"TransferToMeldane", TScriptId::Transfer_BioStar_Meldane, "BioStar"},
    {"TransferToQuilbet", TScriptId::Transfer_BioStar_Quilbet, "BioStar"},
    {"TransferToosunToMeldane", TScriptId::Transfer_Toosun_Meldane, "Orlest"},
    {"TransferToosunToQuilbet", TScriptId::Transfer_Toosun_Quilbet, "Orlest"},
    {"TransferToosunToQuilbetBoofe", TScriptId::Transfer_Toosun_QuilbetBoofe, "Orlest"},
    {"TransferClockToTorvisk", TScriptId::Transfer_Clock_Torvisk, "Meldane"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, NeedsOnServer, ::testing::ValuesIn(kNeedsCases), TCaseName());

// An Elm-o-Sanat link makes its staging table; its transfer copies what the table holds, so a
// database without it is refused with the table named, and one with it is not.
TEST_F(RealServer, ElmoSanatTransferNeedsTheStagingTable) {
    for (const TScriptId script :
         {TScriptId::Transfer_ElmoSanat_Meldane, TScriptId::Transfer_ElmoSanat_Quilbet}) {
        const TStatus missing =
            CheckNeeds(script, "Elmosanat", Templates(), Conn(), {"missing", "failed"});
        EXPECT_FALSE(missing.success);
        EXPECT_EQ(missing.text,
                  std::string("missing\r\n") + texts::kMissingTable + " Elmosanat.dbo.ClockRecord");
    }
    ASSERT_EQ(test::RunBatches(Conn(), test::kStagingTable), "");
    for (const TScriptId script :
         {TScriptId::Transfer_ElmoSanat_Meldane, TScriptId::Transfer_ElmoSanat_Quilbet}) {
        const TStatus status =
            CheckNeeds(script, "Elmosanat", Templates(), Conn(), {"missing", "failed"});
        EXPECT_TRUE(status.success) << status.text;
    }
}

struct TMissingCase {
    const char* name;
    const char* database;  // the device database chosen
    const char* removal;   // what takes the object away, in Meldane
    std::string line;      // what the status area then lists
};

// Puts the product functions back, whatever a case took away.
constexpr char kRestoredFunctions[] = R"(
use [Meldane]
GO
IF OBJECT_ID(N'dbo.str_GetShortTime') IS NOT NULL DROP FUNCTION dbo.str_GetShortTime
GO
IF OBJECT_ID(N'dbo.Str_MiladiToShamsiStr') IS NOT NULL DROP FUNCTION dbo.Str_MiladiToShamsiStr
GO
)";

class SetUpWithSomethingMissing : public RealServer,
                                  public ::testing::WithParamInterface<TMissingCase> {
protected:
    void TearDown() override {
        if (std::getenv(kIniVariable) != nullptr) {
            EXPECT_EQ(
                test::RunBatches(Conn(), std::string(kRestoredFunctions) + test::kProductFunctions),
                "");
        }
    }
};

TEST_P(SetUpWithSomethingMissing, InstallsNothingAndListsWhatIsMissing) {
    ASSERT_EQ(test::RunBatches(Conn(), std::string("use [Meldane]\nGO\n") + GetParam().removal),
              "");
    test::TTempDir dir;
    TSettingsFile settings(dir.Path() / "InitPrg.ini");
    TBatchRunner runner(Conn());
    const TStatus status =
        RunLinkSetup({GetParam().database, 0, 0, "60"}, settings, Templates(), runner);
    EXPECT_FALSE(status.success);
    EXPECT_EQ(status.text, std::string(texts::kSetupMissing) + "\r\n" + GetParam().line);
    EXPECT_TRUE(HasCount("BioStar.sys.triggers", "", 0));
}

const TMissingCase kMissingCases[] = {
    {"ProductFunction", "BioStar", "DROP FUNCTION dbo.str_GetShortTime",
     std::string(texts::kMissingFunction) + " Meldane.dbo.str_GetShortTime"},
    {"AttendanceColumn", "BioStar", "ALTER TABLE dbo.tbl_IO DROP COLUMN xDelete",
     std::string(texts::kMissingColumn) + " Meldane.dbo.tbl_IO.xDelete"},
    {"PersonTable", "BioStar", "DROP TABLE dbo.SMS_Member",
     std::string(texts::kMissingTable) + " Meldane.dbo.SMS_Member"},
    {"DeviceDatabase", "Nowhere", "SELECT 1", std::string(texts::kMissingDatabase) + " Nowhere"},
};

INSTANTIATE_TEST_SUITE_P(Objects, SetUpWithSomethingMissing, ::testing::ValuesIn(kMissingCases),
                         TCaseName());

// ---- The index that serves a punch's read of the product's attendance table --------------------

struct TIndexCase {
    const char* name;
    TAttendanceTable table;
    TTarget target;
    const char* useDatabase;  // where a site's own index is made
};

const TIndexCase kIndexCases[] = {
    {"Sms", {"Meldane", "tbl_IO", "Member_Ref"}, kSmsIo, "Meldane"},
    {"School", {"Quilbet", "Ans_IO", "Student_Ref"}, kSchoolIo, "Quilbet"},
};

class PersonIndexOnServer : public RealServer, public ::testing::WithParamInterface<TIndexCase> {
protected:
    TPersonIndexFact Fact() { return ReadPersonIndex(GetParam().table, Templates(), Conn()); }

    // `count` rows of one person on one date, written as the product writes them.
    ::testing::AssertionResult AddRows(int count) {
        const TIndexCase& c = GetParam();
        std::string rows;
        for (int i = 0; i < count; ++i)
            rows += std::string(rows.empty() ? "" : " UNION ALL ") +
                    "SELECT 7, N'1', 1, N'2024/03/01', '08:00', 1, GETDATE(), 0, 100100";
        return Check("INSERT INTO " + std::string(c.target.table) + " (Device, Kart, " +
                     c.table.personColumn +
                     ", xDate, xTime, [Type], TransferDate, xDelete, User_Ref) " + rows);
    }
};

// The fact before, after the making and after the dropping, each read from the catalog only. The
// making can be run again (the saved script may be); the dropping of an index that is not there
// says so.
TEST_P(PersonIndexOnServer, FoundMadeAndDropped) {
    TPersonIndexFact fact = Fact();
    ASSERT_FALSE(fact.unreadable) << *fact.unreadable;
    EXPECT_TRUE(fact.found);
    EXPECT_FALSE(IsServed(fact));
    EXPECT_TRUE(UnservedNote(fact));

    for (int run = 0; run < 2; ++run) {
        const TStatus made = CreatePersonIndex(GetParam().table, Templates(), Conn());
        EXPECT_TRUE(made.success) << made.text;
        fact = Fact();
        EXPECT_EQ(fact.indexes.size(), 1u);
        EXPECT_FALSE(UnservedNote(fact));
    }

    const TStatus dropped = DropPersonIndex(GetParam().table, Templates(), Conn());
    EXPECT_TRUE(dropped.success) << dropped.text;
    EXPECT_FALSE(IsServed(Fact()));
    EXPECT_FALSE(DropPersonIndex(GetParam().table, Templates(), Conn()).success);
}

TEST_P(PersonIndexOnServer, TheProgramsIndexIsKnownByItsName) {
    SKIP_WHERE_THE_ENGINE_DIFFERS(
        "does not keep index names: its catalog shows them with the table's name and a hash "
        "appended");
    ASSERT_TRUE(CreatePersonIndex(GetParam().table, Templates(), Conn()).success);
    const TPersonIndexFact fact = Fact();
    EXPECT_EQ(fact.indexes, std::vector<std::string>{PersonIndexName(Templates())});
    EXPECT_TRUE(HasOwnIndex(fact, Templates()));
}

TEST_P(PersonIndexOnServer, TheCatalogCountsTheRows) {
    SKIP_WHERE_THE_ENGINE_DIFFERS(
        "counts a table's rows in its catalog only when it gathers the table's statistics");
    ASSERT_TRUE(AddRows(3));
    EXPECT_EQ(Fact().rows, 3);
}

// A site's index that leads with the person serves the read: the program makes no second one, and
// its drop takes nothing of the site's.
TEST_P(PersonIndexOnServer, ASitesOwnIndexServesAndStays) {
    const TIndexCase& c = GetParam();
    // Beside it an index that does not lead with the person, which serves nothing.
    ASSERT_TRUE(Check("use [" + std::string(c.useDatabase) + "]\nCREATE INDEX IX_Site ON dbo." +
                      c.table.table + " (" + c.table.personColumn +
                      ")\nCREATE INDEX IX_Day ON dbo." + c.table.table + " (xDate, " +
                      c.table.personColumn + ")"));
    EXPECT_EQ(Fact().indexes.size(), 1u);
    EXPECT_TRUE(CreatePersonIndex(c.table, Templates(), Conn()).success);
    EXPECT_EQ(Fact().indexes.size(), 1u);
    EXPECT_FALSE(DropPersonIndex(c.table, Templates(), Conn()).success);
    EXPECT_EQ(Fact().indexes.size(), 1u);
}

TEST_P(PersonIndexOnServer, ATableThatIsNotThereIsNoFact) {
    const TPersonIndexFact fact = ReadPersonIndex(
        {GetParam().table.database, "NoSuchTable", "Member_Ref"}, Templates(), Conn());
    EXPECT_FALSE(fact.unreadable);
    EXPECT_FALSE(fact.found);
    EXPECT_FALSE(UnservedNote(fact));
}

INSTANTIATE_TEST_SUITE_P(Tables, PersonIndexOnServer, ::testing::ValuesIn(kIndexCases),
                         TCaseName());

// The link is installed either way; its success says what each punch reads until the index is
// there, and the link writes its rows as before once it is.
TEST_F(RealServer, SetUpSaysWhenNoIndexServesThePunchesAndTheLinkWorksWithIt) {
    test::TTempDir dir;
    TSettingsFile settings(dir.Path() / "InitPrg.ini");
    TBatchRunner runner(Conn());
    const TLinkChoice choice{"BioStar", 0, 0, "60"};
    const TStatus bare = RunLinkSetup(choice, settings, Templates(), runner);
    EXPECT_TRUE(bare.success) << bare.text;
    EXPECT_EQ(bare.text, std::string(texts::kSetupDone) + "\r\n" +
                             WithArguments(texts::kSetupUnservedTable,
                                           {"Meldane.dbo.tbl_IO", "Member_Ref", "0"}));

    const TAttendanceTable smsIo{"Meldane", "tbl_IO", "Member_Ref"};
    ASSERT_TRUE(CreatePersonIndex(smsIo, Templates(), Conn()).success);
    const TStatus served = RunLinkSetup(choice, settings, Templates(), runner);
    EXPECT_TRUE(served.success) << served.text;
    EXPECT_EQ(served.text, texts::kSetupDone);
    ASSERT_TRUE(PunchEach(kSuprema, {{1001, "08:00:00"}, {1001, "08:05:00"}}));
    EXPECT_TRUE(HasRows(kSmsIo, "1 08:00 1;1 08:05 2;"));
}

// ---- The installed links, as the window lists and removes them ---------------------------------

struct TListedCase {
    const char* name;
    const char* database;
    int target;
    int kind;
    const char* table;
};

class InstalledLink : public RealServer, public ::testing::WithParamInterface<TListedCase> {};

TEST_P(InstalledLink, ListedOnceSetUpAndGoneOnceRemoved) {
    const TListedCase& link = GetParam();
    test::TTempDir dir;
    TSettingsFile settings(dir.Path() / "InitPrg.ini");
    TBatchRunner runner(Conn());
    const TStatus setUp =
        RunLinkSetup({link.database, link.target, link.kind, "60"}, settings, Templates(), runner);
    ASSERT_TRUE(setUp.success) << setUp.text;

    const TDatabaseLinks listed = ListInstalledLinks(link.database, Templates(), Conn());
    ASSERT_FALSE(listed.unreadable) << *listed.unreadable;
    ASSERT_EQ(listed.links.size(), 1u);
    const TInstalledLink& found = listed.links.front();
    EXPECT_EQ(found.schema, "dbo");
    EXPECT_EQ(UpperAscii(found.table), UpperAscii(link.table));
    EXPECT_EQ(found.target, link.target);
    EXPECT_TRUE(found.enabled);
    EXPECT_EQ(found.created.size(), 19u) << found.created;
    EXPECT_TRUE(ListInstalledLinks("BioStar" == std::string(link.database) ? "Orlest" : "BioStar",
                                   Templates(), Conn())
                    .links.empty());

    const TStatus removed = RemoveInstalledLink(found, Templates(), runner);
    EXPECT_TRUE(removed.success) << removed.text;
    EXPECT_TRUE(ListInstalledLinks(link.database, Templates(), Conn()).links.empty());
    EXPECT_TRUE(HasCount(std::string(link.database) + ".sys.triggers", "", 0));
}

const TListedCase kListedCases[] = {
    {"SupremaSms", "BioStar", 0, 0, "TB_EVENT_LOG"},
    {"ClockSms", "Meldane", 0, 2, "tbl_ClockRecord"},
    {"ElmoSanatSchool", "Elmosanat", 1, 3, "ClockRecord"},
    {"ToosunBuffet", "Orlest", 2, 1, "TblLogs"},
};

INSTANTIATE_TEST_SUITE_P(Links, InstalledLink, ::testing::ValuesIn(kListedCases), TCaseName());

// A link in a schema, or a trigger, that the device software's login named to run SQL of its own
// once it escapes its batch or its brackets: listed, removed, and nothing of the name runs.
class HostileNameOnServer : public RealServer,
                            public ::testing::WithParamInterface<test::THostileName> {
protected:
    std::string Schema() const { return QuoteName(GetParam().text); }

    void TearDown() override {
        if (std::getenv(kIniVariable) == nullptr) return;
        EXPECT_TRUE(Check("use [BioStar]"));
        const std::string table = Schema() + ".TB_EVENT_LOG";
        EXPECT_TRUE(
            Check("IF OBJECT_ID(" + QuoteString(table) + ") IS NOT NULL DROP TABLE " + table));
        EXPECT_TRUE(Check("IF SCHEMA_ID(" + QuoteString(GetParam().text) +
                          ") IS NOT NULL DROP SCHEMA " + Schema()));
        EXPECT_TRUE(Check("use [master]"));
    }
};

TEST_P(HostileNameOnServer, AsSchemaOrTriggerIsRemovedAndNothingElseRuns) {
    const std::string& name = GetParam().text;
    if (name.find(']') != std::string::npos)
        SKIP_WHERE_THE_ENGINE_DIFFERS("does not read \"]]\" inside a bracketed name as \"]\"");
    // Each batch sent whole: these are the device software's own statements.
    ASSERT_TRUE(Check("use [BioStar]"));
    ASSERT_TRUE(Check("CREATE SCHEMA " + Schema()));
    ASSERT_TRUE(Check("CREATE TABLE " + Schema() + ".TB_EVENT_LOG (nDateTime int)"));
    ASSERT_TRUE(Check("CREATE TRIGGER " + Schema() + ".Clock_Insert ON " + Schema() +
                      ".TB_EVENT_LOG FOR INSERT AS SET NOCOUNT ON"));
    ASSERT_TRUE(Check("CREATE TRIGGER dbo." + QuoteName(name) +
                      " ON dbo.TB_EVENT_LOG FOR INSERT AS SET NOCOUNT ON"));

    const TDatabaseLinks listed = ListInstalledLinks("BioStar", Templates(), Conn());
    ASSERT_EQ(listed.links.size(), 1u);
    EXPECT_EQ(listed.links[0].schema, name);
    TBatchRunner runner(Conn());
    for (const TInstalledLink& link :
         {listed.links[0], TInstalledLink{"BioStar", "dbo", "TB_EVENT_LOG", name, 0, true, ""}}) {
        const TStatus removed = RemoveInstalledLink(link, Templates(), runner);
        EXPECT_TRUE(removed.success) << removed.text;
    }
    EXPECT_TRUE(HasCount("BioStar.sys.triggers", "", 0));
    for (const char* database : {"BioStar", "master"})
        EXPECT_TRUE(HasCount(std::string(database) + ".sys.tables", "name = N'Canary'", 0));
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNameOnServer, ::testing::ValuesIn(test::kHostileNames),
                         TCaseName());

TEST_F(RealServer, ADatabaseThatIsNotThereIsListedAsUnreadable) {
    const TDatabaseLinks listed = ListInstalledLinks("Nowhere", Templates(), Conn());
    EXPECT_TRUE(listed.unreadable);
    EXPECT_TRUE(listed.absent);  // and so no failure of the site's health
    EXPECT_TRUE(listed.links.empty());
}

}  // namespace
}  // namespace iot
